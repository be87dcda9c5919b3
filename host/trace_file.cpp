// The scripted run's trace sink: each line written to the trace file and flushed as it
// comes, or collected in memory for tests.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/headless.h"
#include "host/trace.h"

// Sends trace lines to two independent sinks held in one global state, a stdio stream and a string
// in memory: a line goes to both when both are on and is dropped when neither is.
TraceState trace{nullptr, false, false, {}};

void trace_sink_write(const std::string& line)
{
    if (trace.capturing) {
        trace.captured += line;
        trace.captured += '\n';
    }
    if (trace.file != nullptr) {
        std::fputs(line.c_str(), trace.file);
        std::fputc('\n', trace.file);
        std::fflush(trace.file);
    }
}

bool trace_sink_open()
{
    return trace.file != nullptr || trace.capturing;
}

std::string trace_open(const std::string& path)
{
    if (path == "-") {
        trace.file = stdout;
        trace.owns_file = false;
        return "";
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    // A failed open returns before the state is touched, so the earlier sink stays as it was.
    if (file == nullptr) return std::strerror(errno);
    trace.file = file;
    trace.owns_file = true;
    return "";
}

void trace_capture_begin()
{
    trace.capturing = true;
    trace.captured.clear();
}

std::string trace_capture_take()
{
    std::string lines;
    // Swapping empties the buffer but leaves capturing on, so the next take returns only later
    // lines.
    lines.swap(trace.captured);
    return lines;
}

void trace_stop()
{
    if (trace.file != nullptr) {
        std::fflush(trace.file);
        if (trace.owns_file) std::fclose(trace.file);
    }
    // Clearing the pointer keeps a second call from closing the file twice.
    trace.file = nullptr;
    trace.owns_file = false;
    trace.capturing = false;
    trace.captured.clear();
}
