// Setting up the scripted run from the command line: the key script read and checked, the
// shots folder made sure of, the trace opened.
#include <string>

#include "host/common/command_line.h"
#include "host/common/key_script.h"
#include "host/disk/disk.h"
#include "host/headless/headless.h"

namespace {

// A key script longer than this is no one's script; the cap bounds what a run holds.
constexpr std::size_t largest_key_script = std::size_t{64} << 20;

std::string shown_path(const std::string& path)
{
    return path == "-" ? std::string("standard input") : shown_bytes(path);
}

bool read_script(const std::string& path, std::string& text, std::string& fault)
{
    const FileRead read = path == "-" ? read_stream(standard_input_fd, largest_key_script, text)
                                      : read_regular_file(path.c_str(), largest_key_script, text);
    if (read.fault == ReadFault::none) return true;
    fault = shown_path(path) + ": " + (read.fault == ReadFault::too_large ? "too long for a key script, " : "") + read.cause;
    return false;
}

} // namespace

std::string headless_start(const CommandLine& line)
{
    std::string script, fault;
    if (!read_script(line.keys, script, fault)) return fault;
    fault = headless_begin(script, line.shots);
    if (!fault.empty()) return shown_path(line.keys) + ": " + fault;
    bool made_shots = false;
    if (!line.shots.empty()) {
        fault = writable_folder(line.shots, made_shots);
        if (!fault.empty()) return shown_bytes(line.shots) + ": " + fault;
    }
    if (!line.trace.empty()) {
        fault = trace_open(line.trace);
        if (!fault.empty()) {
            if (made_shots) remove_empty_folder(line.shots);
            return shown_path(line.trace) + ": " + fault;
        }
    }
    return "";
}
