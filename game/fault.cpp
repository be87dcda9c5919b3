// The report of a file fault. It looks like the system's own message after a program has
// stopped: plain light grey on black at the top of a cleared screen.
#include "game/fault.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/vocabulary.h"
#include "input/input.h"

std::string_view fault_name(ReadFault fault)
{
    switch (fault) {
    case ReadFault::none: return "";
    case ReadFault::not_found: return "File not found";
    case ReadFault::no_access: return "Permission denied";
    case ReadFault::not_a_file: return "Path/File access error";
    case ReadFault::too_large: return "File too large";
    case ReadFault::device_error: return "Device I/O error";
    }
    return "";
}

namespace {

// The report on the screen and on standard error, and the key that ends it.
void show_report(std::string_view file_name, std::string_view fault, std::string_view cause,
                 std::string_view last_line)
{
    std::string message;
    message.reserve(file_name.size() + 2 + fault.size());
    message.append(file_name).append(": ").append(fault);
    std::string report = message;
    if (!cause.empty()) report.append(" (").append(cause).append(")");
    report_fault(report);

    clear_screen(0);
    set_colors(7, 0);
    set_cursor(1, 1);
    // The system's text of a failed write is not ours to measure: it is kept to one line of
    // the screen.
    print_text(std::string_view(message).substr(0, screen_columns));
    set_cursor(1, 3);
    print_text(last_line);
    wait_key();
}

} // namespace

void fatal_file_fault(std::string_view file_name, std::string_view fault, std::string_view cause)
{
    show_report(file_name, fault, cause, "Hit any key to return to system");
    end_program(1);
}

void show_fault_text(std::string_view text)
{
    clear_screen(0);
    set_colors(7, 0);
    // A line longer than the screen goes on in the next row, never parting a syllable's
    // two bytes; the rows leave room for the last line below them.
    constexpr std::size_t width = 80;
    constexpr int16_t last_text_row = 27;
    int16_t row = 1;
    while (!text.empty() && row <= last_text_row) {
        const std::string_view line = text.substr(0, text.find('\n'));
        std::size_t cut = 0;
        while (cut < line.size()) {
            const std::size_t step = static_cast<unsigned char>(line[cut]) >= 0x80 ? 2 : 1;
            if (cut + step > width) break;
            cut += step;
        }
        // A lone lead byte at the end is taken as it is.
        cut = std::min(cut, line.size());
        set_cursor(1, row++);
        print_text(line.substr(0, cut));
        // The line end itself is taken with the line's last piece.
        text.remove_prefix(cut < line.size() ? cut : std::min(text.size(), line.size() + 1));
    }
    set_cursor(1, static_cast<int16_t>(row + 1));
    print_text("Hit any key to return to system");
    wait_key();
    end_program(1);
}

void report_failed_save(std::string_view file_name, std::string_view fault)
{
    // Nothing of the game is lost: the player can free the disk and save again.
    show_report(file_name, fault, {}, "Hit any key to return to the game");
}
