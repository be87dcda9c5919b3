#pragma once
// The program's command line:
//   quadh [--record FILE] [--scale N] [--fullscreen]          a window
//   quadh --headless --keys FILE [--trace FILE] [--shots DIR] a scripted run
//   quadh --terminal [--record FILE]                          in the terminal it is started from
//   quadh --show-fault TEXT                                   a launcher's fault in the window
#include <string>

struct CommandLine {
    bool help;
    bool headless;
    std::string keys;   // key script, "-" for standard input
    std::string trace;  // trace file, "-" for standard output; "" none
    std::string shots;  // folder for shot:NAME pictures; "" none
    std::string record; // window: file the played keys are appended to, "-" standard output; "" none
    int scale;          // window: pixels per picture pixel; 0 lets the window choose
    bool fullscreen;    // window: start on the whole desktop
    std::string show_fault; // window: this text (UTF-8) on the fault report screen, no game; "" none
    bool terminal;          // play in the terminal the program was started from
};

extern const char usage_text[];

// Returns "" or what is wrong with the command line.
std::string parse_command_line(int argc, const char* const* argv, CommandLine& line);
