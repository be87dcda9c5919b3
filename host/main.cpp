// The program: reads its command line and becomes either the scripted run, which it holds
// itself, or the window or the terminal host, which it loads as a module
// (host/window/window.h, host/terminal/terminal.h) only now. Either way
// the game ends the process through end_program.
#include "host/main.h"

#include <cstdio>
#include <string>

#include "game/flow.h"
#include "host/common/command_line.h"
#include "host/common/process_start.h"
#include "host/common/report.h"
#include "host/headless/headless.h"
#include "host/terminal/terminal.h"
#include "host/window/window.h"

int quadh_main(int argc, const char* const* argv)
{
    prepare_process();
    CommandLine line{};
    std::string fault = parse_command_line(argc, argv, line);
    if (!fault.empty()) {
        std::fprintf(stderr, "quadh: %s\n%s", fault.c_str(), usage_text);
        return 2;
    }
    if (line.help) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (line.terminal) return open_terminal(line);
    if (!line.headless) return open_window(line);
    fault = headless_start(line);
    if (!fault.empty()) {
        print_report(fault);
        return 2;
    }
    start_program();
    return 0; // not reached: the game ends the process
}
