#pragma once
// Key scripts: the text that drives a scripted run, read into steps, and the token that
// writes one delivered key back (for recordings).
//
// Whitespace separates tokens, `#` outside a quoted text starts a comment. Tokens:
//   a one-character key (`r`, `7`, `?`), with right Shift where a US keyboard needs Shift;
//   "text", each character pressed in turn; Enter Backspace Tab Esc Space; Up Down Left
//   Right Home End PgUp PgDn Ins Del F1 ... F12; LShift+K RShift+K Ctrl+K Alt+K; CapsLock;
//   wait:S (seconds, at most two decimals); shot:NAME (letters, digits, - and _).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/keymap.h"

// A 32-bit base, as the fields beside it: under the Microsoft layout a bit-field starts a new
// unit where its type's size changes, which would make a step eight bytes.
enum class StepKind : uint32_t { press, caps_lock, wait, shot };

// One step in four bytes: a long script is held in little more memory than its text.
struct ScriptStep {
    StepKind kind : 2;
    uint32_t modifiers : 4; // press: the mod_* bits held with it (Shift, Ctrl, Alt)
    uint32_t amount : 26;   // press: the key's index in key_rows; wait: polls that pass with
                            // no key (a longer wait is several steps); shot: its name's index
};
static_assert(sizeof(ScriptStep) == 4);

// The largest amount a step holds: the longest wait one step takes.
inline constexpr uint32_t longest_wait_step = (uint32_t{1} << 26) - 1;

inline ScriptStep script_step(StepKind kind, unsigned modifiers, uint32_t amount)
{
    ScriptStep step{};
    step.kind = kind;
    step.modifiers = modifiers & 15;
    step.amount = amount & longest_wait_step;
    return step;
}

// The most polls a script may take: its waits and one for each key. The virtual clock, in
// 32-bit hundredths from 36000.00 s, then stays well inside its range (about 231 days).
inline constexpr int64_t most_script_polls = 2'000'000'000;

struct KeyScript {
    std::vector<ScriptStep> steps;
    std::vector<std::string> shot_names;
    int64_t polls; // what the steps take at most
};

// Appends the steps of `text` to `script`; returns "" or, for the first malformed token,
// "line N: what is wrong: TOKEN" (bytes that are not printable written as \xNN). A `shot:`
// token is malformed unless shots are allowed; so is the token that takes the script past
// most_script_polls.
std::string parse_key_script(std::string_view text, bool shots_allowed, KeyScript& script);

// Bytes of a script or a command line as a message shows them: printable ASCII and UTF-8
// text as they are, any other byte (NUL, ESC, a stray 0x9B ...) as \xNN, so that nothing
// cuts a message short or reaches the terminal as a control sequence.
std::string shown_bytes(std::string_view bytes);

// What a press step delivers with Caps Lock as given.
PcKey press_key(const ScriptStep& step, bool caps_lock);

// A token that delivers `key` with the Shift bits of `flags` once Caps Lock stands as
// bit 6 of `flags` says; "" if no token can (a key no keyboard row gives).
std::string key_token(const Key& key, uint8_t flags);
