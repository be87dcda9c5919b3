#pragma once
// The trace of a scripted run: JSON Lines, one compact object per event, written and
// flushed as the event happens. Field order is fixed; readers compare the lines as they are.
#include <cstdio>
#include <string>
#include <string_view>

struct TraceState {
    std::FILE* file; // nullptr: no trace file
    bool owns_file;  // false for standard output
    std::string path; // as given, for the message when it cannot be written
    bool capturing;  // lines go to `captured` (tests)
    std::string captured;
};

extern TraceState trace;

// Opens the trace file ("-" is standard output). Returns "" or the system's fault.
std::string trace_open(const std::string& path);
// Writes one line of the trace and flushes it. A trace that cannot be written to the end
// stops the run at once: the message names the file and the fault, exit status 2, and a
// regular trace file is removed (a cut-off trace would pass for a whole one).
void write_trace_line(std::string_view line);
bool trace_active();

void trace_read_line(int column, int row, int max_length);
void trace_line(std::string_view johab_text);
void trace_wait_key();
void trace_tone(int hz, int ms);
void trace_keys_exhausted();
void trace_exit(int status);

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped.
std::string json_string(std::string_view utf8);
// The game's state and the generator as the trace's `state` object.
std::string state_json();
