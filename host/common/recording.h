#pragma once
// The recording of a window's keys (--record): a key script appended to and flushed key by
// key, so that it outlives a crash, with a line for each key wait and each editor call.
// Played with --headless --keys it gives the same game. The first write that fails ends it:
// what was written stays a script that plays up to there, and the game plays on.
#include <cstdint>
#include <cstdio>
#include <string>

#include "input/platform.h"

struct Recording {
    std::FILE* file;  // nullptr: no recording, or it stopped at a failed write
    std::string path; // the file's full path (or "standard output"), for the report
    bool caps_lock;   // Caps Lock as the recording has it so far
    bool line_open;   // the current line holds a token
};

// Starts the recording on `file`, opened for appending, with a comment line naming when
// (the local time). Each of these returns "" or the note for the title bar that the
// recording has just stopped (its fault is on standard error). host/disk's
// open_recording opens the file and starts it.
std::string recording_start(Recording& recording, std::FILE* file, std::string path);
// The key as the game received it, with its shift-state byte.
std::string recording_key(Recording& recording, const Key& key, uint8_t flags);
// Ends the current line: a key wait or an editor call begins.
std::string recording_end_line(Recording& recording);
// Ends the line and closes the file (the program's end).
void recording_close(Recording& recording);
