// The program: reads its command line, sets up the window or the scripted run, and hands
// over to the game, which ends the process through end_program.
#include <cstdio>
#include <string>

#include "game/flow.h"
#include "host/command_line.h"
#include "host/window.h"

int main(int argc, char** argv)
{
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
    if (line.headless) {
        fault = headless_start(line);
        if (!fault.empty()) {
            std::fprintf(stderr, "quadh: %s\n", fault.c_str());
            return 2;
        }
    } else if (const int status = window_start(line); status != 0) {
        return status;
    }
    start_program();
}
