// Reading the command line.
#include "host/common/command_line.h"

#include <cstring>
#include <string_view>

#include "host/common/key_script.h"

const char usage_text[] =
    "usage: quadh [--record FILE] [--scale N] [--fullscreen]\n"
    "       quadh --headless --keys FILE [--trace FILE] [--shots DIR]\n"
    "       quadh --terminal [--record FILE]\n"
    "       quadh --show-fault TEXT\n"
    "\n"
    "  --record FILE   append every key played (window, terminal) to FILE, as a key script\n"
    "  --scale N       show each pixel as N x N (default: 2, or what fits the desktop)\n"
    "  --fullscreen    start on the whole desktop (Alt+Enter or F11 switches)\n"
    "  --headless      no window: keys from a key script, a virtual clock, no sound\n"
    "  --keys FILE     the key script (- reads standard input)\n"
    "  --trace FILE    write the run's events as JSON Lines (- is standard output)\n"
    "  --shots DIR     where shot:NAME writes NAME.png\n"
    "  --terminal      play in this terminal (80 x 30 or larger); Ctrl+Space switches\n"
    "                  Korean and English input, Ctrl+C ends\n"
    "  --show-fault TEXT  show TEXT as a fault report in the window, until a key (status 1)\n"
    "  --help          show this and stop\n";

// One pass over the arguments fills `line` and stops at the first fault; which options go together
// is tested after it, so their order does not matter. On a fault `line` is left partly filled.
std::string parse_command_line(int argc, const char* const* argv, CommandLine& line)
{
    // The values go by position, in the order CommandLine declares its members; a member added
    // there needs its place here too.
    line = CommandLine{false, false, {}, {}, {}, {}, 0, false, {}, false};
    bool has_show_fault = false;
    // Whether an option was given is kept apart from its value, for the tests of combinations
    // after the loop.
    bool has_keys = false, has_trace = false, has_shots = false, has_record = false, has_scale = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Takes the next argument as the value and moves i past it, whatever it looks like: in
        // "--keys --trace" the key script is named "--trace".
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
        } else if (option == "--terminal") {
            line.terminal = true;
        } else if (option == "--fullscreen") {
            line.fullscreen = true;
        } else if (option == "--keys" || option == "--trace" || option == "--shots" || option == "--record") {
            std::string& into = option == "--keys"    ? line.keys
                                : option == "--trace" ? line.trace
                                : option == "--shots" ? line.shots
                                                      : line.record;
            bool& given = option == "--keys"    ? has_keys
                          : option == "--trace" ? has_trace
                          : option == "--shots" ? has_shots
                                                : has_record;
            // An empty name is refused because "" in these members means that the option was not
            // given.
            if (!value(into, given) || into.empty()) return std::string(option) + " needs a file name";
        } else if (option == "--show-fault") {
            if (!value(line.show_fault, has_show_fault) || line.show_fault.empty())
                return "--show-fault needs the text to show";
        } else if (option == "--scale") {
            std::string number;
            if (!value(number, has_scale)) return "--scale needs a number";
            int scale = 0;
            for (char c : number) {
                // The bound is tested before the multiplication, so scale never passes 100 * 10 +
                // 9 = 1009 and a long row of digits cannot overflow it.
                if (c < '0' || c > '9' || scale > 100)
                    return "--scale takes a whole number from 1 to 16: " + shown_bytes(number);
                scale = scale * 10 + (c - '0');
            }
            // An empty value skips the loop and arrives here with 0; "17" arrives as 17; both are
            // refused. "016" counts as 16.
            if (number.empty() || scale < 1 || scale > 16)
                return "--scale takes a whole number from 1 to 16: " + shown_bytes(number);
            line.scale = scale;
        } else {
            return "unknown option: " + shown_bytes(option);
        }
    }
    // Help overrides a wrong combination of options, but not an unknown option or a missing value,
    // which have already returned from the loop.
    if (line.help) return "";
    // --terminal is not tested here; together with --show-fault it is refused by the next test.
    if (has_show_fault && (line.headless || has_keys || has_trace || has_shots || has_record))
        return "--show-fault takes no options but --scale and --fullscreen";
    if (line.terminal && (line.headless || has_show_fault || has_scale || line.fullscreen))
        return "--terminal takes no options but --record";
    // Only the key script is required; the trace and the shots may be left out.
    if (line.headless) {
        if (!has_keys) return "--headless needs --keys FILE";
        if (has_record || has_scale || line.fullscreen)
            return "--record, --scale and --fullscreen are for the window";
    } else if (has_keys || has_trace || has_shots) {
        // This also refuses --terminal with --keys, --trace or --shots, which the test of
        // --terminal lets through.
        return "--keys, --trace and --shots need --headless";
    }
    return "";
}
