// The report of a file fault. It looks like the system's own message after a program has
// stopped: plain light grey on black at the top of a cleared screen.
#include "game/fault.h"

#include <string>

#include "console/console.h"
#include "input/input.h"

void fatal_file_fault(std::string_view file_name, std::string_view fault)
{
    std::string message;
    message.reserve(file_name.size() + 2 + fault.size());
    message.append(file_name).append(": ").append(fault);
    report_fault(message);

    clear_screen(0);
    set_colors(7, 0);
    set_cursor(1, 1);
    // The system's text of a failed write is not ours to measure: it is kept on the screen.
    print_text(std::string_view(message).substr(0, 80));
    set_cursor(1, 3);
    print_text("Hit any key to return to system");
    wait_key();
    end_program(1);
}
