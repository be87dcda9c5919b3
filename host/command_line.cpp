// Reading the command line, and setting up a scripted run from it.
#include "host/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "host/files.h"
#include "host/headless.h"
#include "host/key_script.h"

// Arguments become a CommandLine, and for a scripted run that structure then becomes a loaded
// script, a usable shots folder and an open trace. Parsing looks at the arguments alone and leaves
// the disk untouched; headless_start does the disk work and relies on the combinations having been
// checked. Both hand back an empty string on success and otherwise the text of the first fault.
const char usage_text[] =
    "usage: quadh [--record FILE] [--scale N] [--fullscreen]\n"
    "       quadh --headless --keys FILE [--trace FILE] [--shots DIR]\n"
    "\n"
    "  --record FILE   append every key played in the window to FILE, as a key script\n"
    "  --scale N       show each pixel as N x N (default: 2, or what fits the desktop)\n"
    "  --fullscreen    start on the whole desktop (Alt+Enter or F11 switches)\n"
    "  --headless      no window: keys from a key script, a virtual clock, no sound\n"
    "  --keys FILE     the key script (- reads standard input)\n"
    "  --trace FILE    write the run's events as JSON Lines (- is standard output)\n"
    "  --shots DIR     where shot:NAME writes NAME.png\n"
    "  --help          show this and stop\n";

// The first fault ends the scan with `line` partly filled, so its fields count only after an empty
// return. When an option is repeated, the last value stands.
std::string parse_command_line(int argc, const char* const* argv, CommandLine& line)
{
    line = CommandLine{false, false, {}, {}, {}, {}, 0, false};
    bool has_keys = false, has_trace = false, has_shots = false, has_record = false, has_scale = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Advancing i here keeps the value from being read as an option in the next round.
        // Whatever follows is taken as it is: `--keys --trace` names a key script called
        // "--trace".
        auto value = [&](std::string& into, bool& given) {
            given = true;
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (option == "--help" || option == "-h") {
            line.help = true;
        } else if (option == "--headless") {
            line.headless = true;
        } else if (option == "--fullscreen") {
            line.fullscreen = true;
        } else if (option == "--keys" || option == "--trace" || option == "--shots" || option == "--record") {
            // This chain and the one for `given` must list the options alike; one missing from
            // either falls through to the record entry.
            std::string& into = option == "--keys"    ? line.keys
                                : option == "--trace" ? line.trace
                                : option == "--shots" ? line.shots
                                                      : line.record;
            bool& given = option == "--keys"    ? has_keys
                          : option == "--trace" ? has_trace
                          : option == "--shots" ? has_shots
                                                : has_record;
            // Refusing an empty name lets an empty string mean "not given" later, as
            // headless_start assumes for the shots folder and the trace.
            if (!value(into, given) || into.empty()) return std::string(option) + " needs a file name";
        } else if (option == "--scale") {
            std::string number;
            if (!value(number, has_scale)) return "--scale needs a number";
            int scale = 0;
            for (char c : number) {
                // Testing the value before it grows keeps it from overflowing on long input: for
                // "1234" it is 123 when the 4 comes, and the number is refused. "100" passes here
                // and fails the range test below.
                if (c < '0' || c > '9' || scale > 100)
                    return "--scale takes a whole number from 1 to 16: " + shown_bytes(number);
                scale = scale * 10 + (c - '0');
            }
            // An empty argument runs through the loop without a fault, so it is caught here. As 0
            // is refused too, line.scale is 0 only when the option was not given.
            if (number.empty() || scale < 1 || scale > 16)
                return "--scale takes a whole number from 1 to 16: " + shown_bytes(number);
            line.scale = scale;
        } else {
            return "unknown option: " + shown_bytes(option);
        }
    }
    // Help skips the combination checks below, but an unknown option anywhere on the line has
    // already been reported.
    if (line.help) return "";
    // Combinations are judged after the whole scan, so `--keys FILE --headless` is as good as the
    // other order.
    if (line.headless) {
        if (!has_keys) return "--headless needs --keys FILE";
        if (has_record || has_scale || line.fullscreen)
            return "--record, --scale and --fullscreen are for the window";
    } else if (has_keys || has_trace || has_shots) {
        return "--keys, --trace and --shots need --headless";
    }
    return "";
}

namespace {

// A key script longer than this is no one's script; the cap bounds what a run holds.
constexpr std::size_t largest_key_script = std::size_t{64} << 20;

std::string shown_path(const std::string& path)
{
    return path == "-" ? std::string("standard input") : shown_bytes(path);
}

bool read_script(const std::string& path, std::string& text, std::string& fault)
{
    // Standard input is read to its end whatever stands behind it, while a named path must be a
    // regular file. The cap holds for both.
    const FileRead read = path == "-" ? read_stream(STDIN_FILENO, largest_key_script, text)
                                      : read_regular_file(path.c_str(), largest_key_script, text);
    if (read.fault == ReadFault::none) return true;
    fault = shown_path(path) + ": " + (read.fault == ReadFault::too_large ? "too long for a key script, " : "") + read.cause;
    return false;
}

// The shots folder is made if it is not there; `made` tells so it can go again on failure.
std::string check_shots_folder(const std::string& path, bool& made)
{
    made = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only a missing entry leads to mkdir; other stat faults are reported as they are. One
        // level is made, so a missing parent folder is still a fault.
        if (errno != ENOENT || ::mkdir(path.c_str(), 0777) != 0) return shown_bytes(path) + ": " + std::strerror(errno);
        made = true;
        return "";
    }
    if (!S_ISDIR(info.st_mode)) return shown_bytes(path) + ": not a folder";
    // Creating a file in a folder takes both write and search permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0) return shown_bytes(path) + ": " + std::strerror(errno);
    return "";
}

} // namespace

std::string headless_start(const CommandLine& line)
{
    std::string script, fault;
    if (!read_script(line.keys, script, fault)) return fault;
    // The script is parsed before the folder is looked at, so a malformed one leaves no new folder
    // behind. The folder's name is passed already because `shot:` steps are accepted only when
    // there is one.
    fault = headless_begin(script, line.shots);
    if (!fault.empty()) return shown_path(line.keys) + ": " + fault;
    bool made_shots = false;
    if (!line.shots.empty()) {
        fault = check_shots_folder(line.shots, made_shots);
        if (!fault.empty()) return fault;
    }
    if (!line.trace.empty()) {
        fault = trace_open(line.trace);
        if (!fault.empty()) {
            // Only a folder made by this call is taken away again; one that was there before
            // stays, even if empty.
            if (made_shots) ::rmdir(line.shots.c_str());
            return shown_path(line.trace) + ": " + fault;
        }
    }
    return "";
}
