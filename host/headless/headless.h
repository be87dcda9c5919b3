#pragma once
// The scripted run: keys come from a key script, the clock is virtual (36000.00 s at the
// start, one hundredth more at every keyboard poll), tones and run events go to the trace.
// The program's own command line starts it through headless_start; tests call headless_begin
// and then drive read_line, wait_key or poll_keyboard themselves.
#include <string>
#include <string_view>
#include <vector>

// Parses the key script and, if it is well formed, makes it the source of keys and shift
// flags, with the clock at 36000.00 s and Caps Lock off; returns "". The trace is left as
// it is: none until a file is opened or capture begins.
// A malformed script leaves the run as it was and returns the message (token and line).
// `shot:` tokens are malformed here: there is no folder for the pictures.
std::string headless_begin(std::string_view script);
// The same with a folder for `shot:NAME` pictures ("" rejects `shot:` as above).
std::string headless_begin(std::string_view script, std::string_view shots_dir);

// The trace file of the scripted run (host/headless/trace_file.cpp, the sink of host/common/trace.h).
// Opens the trace file ("-" is standard output). Returns "" or the system's fault. Each
// line is flushed as it is written; a trace that cannot be written to the end stops the
// run at once: the message names the file and the fault, exit status 2, and a regular
// trace file is removed (a cut-off trace would pass for a whole one).
std::string trace_open(const std::string& path);

// Stops the run at once for a file that cannot be written (a shot): the message on
// standard error, a regular trace file removed, exit status 2.
[[noreturn]] void stop_run_at_fault(const std::string& message);

// Trace lines (one JSON object each, with its newline) collected in memory instead of a
// file, for tests: capture starts empty; take hands over what was written and starts again.
void trace_capture_begin();
std::string trace_capture_take();
// Ends trace capture and trace writing alike: no trace from here on.
void trace_stop();

// The files the script's shots write, DIR/NAME.png, once each.
std::vector<std::string> headless_shot_files();

// Steps of the script not yet used up (keys, Caps Lock toggles, waits, shots).
int headless_steps_left();

struct CommandLine;
// Sets up the scripted run: reads and checks the key script, makes sure the shots folder
// can be written, opens the trace. Returns "" or the fault (the run then ends with status 2
// before anything has run, and no trace file is left behind).
std::string headless_start(const CommandLine& line);
