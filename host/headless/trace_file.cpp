// The scripted run's trace sink: each line written to the trace file and flushed as it
// comes, or collected in memory for tests. A line that cannot be written ends the run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/headless/headless.h"
#include "host/common/key_script.h"
#include "host/common/report.h"
#include "host/common/trace.h"
#include "host/disk/disk.h"

namespace {

struct TraceState {
    std::FILE* file;  // nullptr: no trace file
    bool owns_file;   // false for standard output
    std::string path; // as given, for the message when it cannot be written
    bool capturing;   // lines go to `captured` (tests)
    std::string captured;
};

TraceState trace{nullptr, false, {}, false, {}};

// Whether the trace goes to a regular file of its own: one that is cut off must go, as
// it would pass for a whole trace. Asked while the file is still open.
bool trace_in_regular_file()
{
    return trace.owns_file && is_regular_file(trace.file);
}

[[noreturn]] void trace_cannot_be_written(int fault, bool regular)
{
    if (regular) remove_file(trace.path);
    print_report((trace.path == "-" ? std::string("standard output") : shown_bytes(trace.path)) +
                 ": the trace cannot be written: " + std::strerror(fault));
    // Nothing more is run, and nothing more is written: not even the buffers of the trace.
    std::_Exit(2);
}

} // namespace

void trace_sink_write(const std::string& line)
{
    if (trace.capturing) {
        trace.captured += line;
        trace.captured += '\n';
    }
    if (trace.file == nullptr) return;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), trace.file) == line.size() && std::fputc('\n', trace.file) != EOF &&
        std::fflush(trace.file) == 0)
        return;
    const int fault = errno != 0 ? errno : EIO;
    trace_cannot_be_written(fault, trace_in_regular_file());
}

bool trace_sink_open()
{
    return trace.file != nullptr || trace.capturing;
}

std::string trace_open(const std::string& path)
{
    trace.path = path;
    if (path == "-") {
        trace.file = stdout;
        trace.owns_file = false;
        return "";
    }
    std::FILE* file = open_for_writing(path);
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
    lines.swap(trace.captured);
    return lines;
}

void trace_stop()
{
    // The lines were flushed as they went; a file system may still refuse them at the close.
    if (trace.file != nullptr && trace.owns_file) {
        const bool regular = trace_in_regular_file();
        if (std::fclose(trace.file) != 0) trace_cannot_be_written(errno, regular);
    }
    trace.file = nullptr;
    trace.owns_file = false;
    trace.capturing = false;
    trace.captured.clear();
}
