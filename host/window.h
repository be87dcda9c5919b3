#pragma once
// The window host: the picture in a window, the real keyboard, clock and sound (SDL).
#include "host/command_line.h"

// Opens the window (and the recording, if asked for) and makes it the side of the run in
// force. Returns 0, or the exit status after telling why on standard error: 2 for a
// recording that cannot be written, 1 for a window that cannot be opened.
int window_start(const CommandLine& line);
