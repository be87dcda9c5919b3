#pragma once
// The terminal host: the console's cells drawn as text in the terminal the program was
// started from, its keys, the real clock. A module of its own (quadh-terminal.so, Linux
// only) with its own copy of the game, loaded only by quadh --terminal.
#include "host/common/command_line.h"

// The module's one entry: takes the terminal (and opens the recording, if asked for) and
// plays the game in it, ending the process through end_program. Returns only if the game
// cannot start, with the exit status after telling why on standard error: 2 for a
// recording that cannot be written, 1 where the locale's codeset is not UTF-8 (told in
// Korean and English, before the terminal is touched) or standard input or output is no
// terminal.
extern "C" int quadh_terminal_main(const CommandLine& line);
inline constexpr char terminal_main_name[] = "quadh_terminal_main";

// Loads the terminal module and enters it (host/window/window_loader_posix.cpp, which loads
// the window's too). Returns what the entry returns, or 1 after telling why the module
// could not be loaded.
int open_terminal(const CommandLine& line);
