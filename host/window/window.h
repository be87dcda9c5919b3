#pragma once
// The window host: the picture in a window, the real keyboard, clock and sound (SDL).
// It is a module of its own (quadh-window.so) with its own copy of the game, loaded only
// when a window is opened, so that a scripted run never maps SDL or the libraries it brings.
#include "host/common/command_line.h"

// The module's one entry: opens the window (and the recording, if asked for) and plays the
// game in it, ending the process through end_program. Returns only if the window cannot
// start, with the exit status after telling why on standard error: 2 for a recording that
// cannot be written, 1 for a window that cannot be opened.
extern "C" int quadh_window_main(const CommandLine& line);
using WindowMain = int (*)(const CommandLine& line);
inline constexpr char window_main_name[] = "quadh_window_main";

// Loads the window module and enters it: quadh-window.so on Linux (window_loader_posix.cpp),
// quadh-window.dll beside quadh.exe on Windows (window_loader_win32.cpp). Returns what the entry
// returns, or 1 after telling why the module could not be loaded.
int open_window(const CommandLine& line);
