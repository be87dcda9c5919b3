#pragma once
// The trace of a run: JSON Lines, one compact object per event, composed here as the event
// happens. Field order is fixed; readers compare the lines as they are. Every host uses
// these events and supplies the sink below, which only carries finished lines.
#include <string>
#include <string_view>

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

// The sink, carried out by the host: the scripted run's file (trace_file.cpp), the web
// page (web_platform.cpp). Whether anyone takes lines now (events are composed only then).
bool trace_sink_open();
// Takes one finished line, without its newline.
void trace_sink_write(const std::string& line);
