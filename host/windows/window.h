#pragma once
// The Windows window host: the picture in a window, the real keyboard, clock and sound
// (Win32, GDI, waveOut). It is a module of its own (quadh-window.dll, beside quadh.exe)
// with its own copy of the game, loaded only when a window is opened.
#include "host/common/command_line.h"

// The module's one entry: opens the window (and the recording, if asked for) and plays the
// game in it, ending the process through end_program. Returns only if the window cannot
// start, with the exit status after telling why on standard error: 2 for a recording that
// cannot be written, 1 for a window that cannot be opened.
extern "C" int quadh_window_main(const CommandLine& line);
using WindowMain = int (*)(const CommandLine& line);
inline constexpr char window_main_name[] = "quadh_window_main";
inline constexpr wchar_t window_module_name[] = L"quadh-window.dll";

// Loads the window module from the program's own folder and enters it
// (host/windows/window_loader.cpp). Returns what the entry returns, or 1 after telling why
// the module could not be loaded.
int open_window(const CommandLine& line);
