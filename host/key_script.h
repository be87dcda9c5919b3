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

#include "host/keymap.h"

enum class StepKind : uint8_t { press, caps_lock, wait, shot };

struct ScriptStep {
    StepKind kind;
    int16_t row;       // press: the key's index in key_rows
    uint8_t modifiers; // press: the mod_* bits held with it (Shift, Ctrl, Alt)
    int64_t polls;     // wait: keyboard polls that pass with no key
    std::string name;  // shot: the picture's name
    int line;          // where the token stands, counting from 1
};

// Appends the steps of `text` to `steps`; returns "" or, for the first malformed token,
// "line N: what is wrong: TOKEN". A `shot:` token is malformed unless shots are allowed.
std::string parse_key_script(std::string_view text, bool shots_allowed, std::vector<ScriptStep>& steps);

// What a press step delivers with Caps Lock as given.
PcKey press_key(const ScriptStep& step, bool caps_lock);

// A token that delivers `key` with the Shift bits of `flags` once Caps Lock stands as
// bit 6 of `flags` says; "" if no token can (a key no keyboard row gives).
std::string key_token(const Key& key, uint8_t flags);
