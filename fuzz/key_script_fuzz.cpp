// The key-script parser on arbitrary text (the first input byte says whether `shot:` is
// allowed, the rest is the script).
//
// A script that parses gives key rows inside the keyboard table, shots only where
// allowed, and the polls it counts; a malformed one names a line of the text, in a message
// of well-formed UTF-8 that shows no byte raw that is not printable. The grammar is line by
// line: the whole text parses exactly as its lines one by one. And every key a step delivers, under either Caps Lock state, can be
// written back as a token (a recording) that delivers the same key, with the same
// shift-state bits where the program reads them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/key_script.h"
#include "host/common/keymap.h"
#include "check.h"
#include "utf8.h"

namespace {

bool same_step(const KeyScript& one, const ScriptStep& a, const KeyScript& other, const ScriptStep& b)
{
    if (a.kind != b.kind || a.modifiers != b.modifiers) return false;
    if (a.kind == StepKind::shot) return one.shot_names[a.amount] == other.shot_names[b.amount];
    return a.amount == b.amount;
}

// The program reads the shift-state byte only with a one-byte key (the mode key, a letter
// in Korean mode), so with a two-byte key only the key itself has to come back.
bool same_delivery(const PcKey& a, const PcKey& b)
{
    if (a.key.length != b.key.length || a.key.bytes[0] != b.key.bytes[0]) return false;
    if (a.key.length == 2) return a.key.bytes[1] == b.key.bytes[1];
    return (a.flags & shift_flag_bits) == (b.flags & shift_flag_bits);
}

// The line number that a fault message "line N: ..." names, or 0.
int fault_line(const std::string& message)
{
    if (message.rfind("line ", 0) != 0) return 0;
    return std::atoi(message.c_str() + 5);
}

void check_round_trip(const ScriptStep& step)
{
    for (bool caps : {false, true}) {
        const PcKey delivered = press_key(step, caps);
        if (delivered.key.length == 0) continue;
        const std::string token = key_token(delivered.key, delivered.flags | (caps ? mod_caps_lock : 0));
        CHECK(!token.empty());
        KeyScript again{};
        CHECK(parse_key_script(token, false, again).empty());
        CHECK(again.steps.size() == 1 && again.steps[0].kind == StepKind::press);
        CHECK(same_delivery(press_key(again.steps[0], caps), delivered));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool shots_allowed = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    KeyScript script{};
    const std::string fault = parse_key_script(text, shots_allowed, script);
    if (!fault.empty()) {
        const int line = fault_line(fault);
        CHECK(line >= 1 && line <= lines);
        // The token is shown with its bytes escaped: nothing in the message cuts it short
        // or drives the terminal.
        for (char c : fault) CHECK(c == '\t' || (c >= 0x20 && c != 0x7F) || (c & 0x80) != 0);
        CHECK(is_utf8(fault));
    }

    // Line by line, the same steps and the same fault. The line-by-line parse runs into
    // one script, as the whole text does.
    KeyScript by_lines{};
    std::string line_fault;
    std::size_t start = 0;
    for (int line = 1; line_fault.empty() && line <= lines; ++line) {
        const std::size_t end = text.find('\n', start);
        line_fault = parse_key_script(text.substr(start, end == std::string_view::npos ? end : end - start),
                                      shots_allowed, by_lines);
        if (!line_fault.empty()) {
            CHECK(fault_line(line_fault) == 1);
            CHECK(fault_line(fault) == line);
        }
        start = end + 1;
    }
    CHECK(fault.empty() == line_fault.empty());
    if (!fault.empty()) return 0;
    CHECK(script.steps.size() == by_lines.steps.size());
    CHECK(script.polls == by_lines.polls && script.polls <= most_script_polls);
    for (std::size_t i = 0; i < script.steps.size(); ++i)
        CHECK(same_step(script, script.steps[i], by_lines, by_lines.steps[i]));

    int64_t polls = 0;
    for (const ScriptStep& step : script.steps) {
        switch (step.kind) {
        case StepKind::press:
            CHECK(step.amount < static_cast<uint32_t>(key_row_count));
            check_round_trip(step);
            ++polls;
            break;
        case StepKind::wait: polls += step.amount; break;
        case StepKind::shot: CHECK(shots_allowed && step.amount < script.shot_names.size()); break;
        case StepKind::caps_lock: break;
        }
    }
    CHECK(polls == script.polls);
    return 0;
}
