// The command-line parser on arbitrary arguments (the input split at each NUL byte).
//
// What it accepts is one of the two forms, whole: a scripted run has its key script and
// nothing of the window's; a window run nothing of the scripted run's; a scale within 1 to
// 16. What it refuses it says in a message that holds no control byte and no broken UTF-8,
// whatever bytes the arguments held.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/command_line.h"
#include "check.h"
#include "utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments = {"quadh"};
    std::string current;
    for (std::size_t i = 0; i < size && arguments.size() < 24; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : arguments) argv.push_back(a.c_str());

    CommandLine line{};
    const std::string fault = parse_command_line(static_cast<int>(argv.size()), argv.data(), line);
    if (!fault.empty()) {
        for (char c : fault) CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        CHECK(is_utf8(fault));
        return 0;
    }
    if (line.help) return 0;
    CHECK(line.scale >= 0 && line.scale <= 16);
    if (line.headless) {
        CHECK(!line.keys.empty());
        CHECK(line.record.empty() && line.scale == 0 && !line.fullscreen);
    } else {
        CHECK(line.keys.empty() && line.trace.empty() && line.shots.empty());
    }
    return 0;
}
