// Key scripts: every kind of token, the faults with their line numbers, and the tokens a
// recording writes for the keys it saw.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "host/common/keymap.h"

namespace {

// The steps of a script as text, keys as delivered in order with Caps Lock applied:
// "c/FF" for a character c with flags FF, "<XX>/FF" for a two-byte key, "{13}/FF" for a
// control code; "wait:N" polls; "shot:NAME".
std::string played(const std::string& script, bool shots = true)
{
    KeyScript parsed{};
    const std::string fault = parse_key_script(script, shots, parsed);
    if (!fault.empty()) return "fault " + fault;
    std::string out;
    bool caps = false;
    char buffer[32];
    for (const ScriptStep& step : parsed.steps) {
        if (!out.empty()) out += ' ';
        switch (step.kind) {
        case StepKind::caps_lock:
            caps = !caps;
            out += "caps";
            break;
        case StepKind::wait:
            out += "wait:" + std::to_string(step.amount);
            break;
        case StepKind::shot:
            out += "shot:" + parsed.shot_names[step.amount];
            break;
        case StepKind::press: {
            const PcKey key = press_key(step, caps);
            if (key.key.length == 2)
                std::snprintf(buffer, sizeof buffer, "<%02X>/%02X", key.key.bytes[1], key.flags);
            else if (key.key.bytes[0] < 0x20)
                std::snprintf(buffer, sizeof buffer, "{%d}/%02X", key.key.bytes[0], key.flags);
            else
                std::snprintf(buffer, sizeof buffer, "%c/%02X", key.key.bytes[0], key.flags);
            out += buffer;
            break;
        }
        }
    }
    return out;
}

struct PlayCase {
    const char* script;
    const char* expected;
};

TEST(KeyScript, EveryKindOfToken)
{
    const PlayCase cases[] = {
        {"r 7 . A ? ~", "r/00 7/00 ./00 A/01 ?/01 ~/01"},
        {"\"Hi, 5!\"", "H/01 i/00 ,/00  /00 5/00 !/01"},
        {"\"\" a", "a/00"},
        {"\"a#b\" # a comment", "a/00 #/01 b/00"},
        {"\"'\\\"", "'/00 \\/00"},
        {"\"1\"\t\"2\"#", "1/00 2/00"},
        {"Enter Backspace Tab Esc Space", "{13}/00 {8}/00 {9}/00 {27}/00  /00"},
        {"Up Down Left Right Home End PgUp PgDn Ins Del",
         "<48>/00 <50>/00 <4B>/00 <4D>/00 <47>/00 <4F>/00 <49>/00 <51>/00 <52>/00 <53>/00"},
        {"F1 F2 F9 F10 F11 F12", "<3B>/00 <3C>/00 <43>/00 <44>/00 <85>/00 <86>/00"},
        {"LShift+a LShift+A RShift+a", "A/02 A/02 A/01"},
        {"LShift+1 RShift+1 LShift+! RShift+/", "!/02 !/01 !/02 ?/01"},
        {"LShift+Space RShift+Space", " /02  /01"},
        {"LShift+Enter LShift+Up", "{13}/02 <48>/02"},
        {"Ctrl+H Ctrl+h Ctrl+a Ctrl+Z", "{8}/00 {8}/00 {1}/00 {26}/00"},
        {"Ctrl+1 Ctrl+Enter Ctrl+Up Ctrl+F1 Ctrl+Space", "<02>/00 <1C>/00 <8D>/00 <5E>/00 <39>/00"},
        {"Alt+a Alt+x Alt+1 Alt+F4 Alt+Enter", "<1E>/00 <2D>/00 <78>/00 <6B>/00 <1C>/00"},
        {"CapsLock a A 1 CapsLock a", "caps A/40 a/41 1/40 caps a/00"},
        {"CapsLock LShift+a Ctrl+a", "caps a/42 {1}/40"},
        {"wait:1 wait:1.5 wait:0.01 wait:.5 wait:2. wait:0",
         "wait:100 wait:150 wait:1 wait:50 wait:200 wait:0"},
        // A wait longer than a step holds is several steps.
        {"wait:1234567.89", "wait:67108863 wait:56347926"},
        {"shot:title shot:A-b_9", "shot:title shot:A-b_9"},
        {"a#b c\nd # e\n# f\n\n  g", "a/00 d/00 g/00"},
        {"a\r\nb\r\n", "a/00 b/00"},
        {"# 한글 → 주석은 무엇이든\nk", "k/00"},
        {"", ""},
    };
    for (const PlayCase& c : cases) EXPECT_EQ(played(c.script), c.expected) << c.script;
}

struct FaultCase {
    const char* script;
    int line;
    const char* token;
};

TEST(KeyScript, MalformedTokensAreRefusedWithTheirLine)
{
    const FaultCase cases[] = {
        {"\"1\"Enter", 1, "\"1\"Enter"},
        {"a\n\"1\"\"2\"", 2, "\"1\"\"2\""},
        {"\"open", 1, "\"open"},
        {"a\n\n\"open text # no close", 3, "\"open"},
        {"\"tab\there\"", 1, "\"tab\\x09here\""}, // the tab shown as its code
        {"\"가\"", 1, "\"가\""},
        {"가", 1, "가"},
        {"enter", 1, "enter"},
        {"ENTER", 1, "ENTER"},
        {"Return", 1, "Return"},
        {"ab", 1, "ab"},
        {"Shift+a", 1, "Shift+a"},
        {"Ctrl+", 1, "Ctrl+"},
        {"Ctrl+#", 1, "Ctrl+"},
        {"Ctrl+Ctrl+a", 1, "Ctrl+Ctrl+a"},
        {"LShift+CapsLock", 1, "LShift+CapsLock"},
        {"Alt+wait:1", 1, "Alt+wait:1"},
        {"Ctrl+\"a\"", 1, "Ctrl+\"a\""},
        {"capslock", 1, "capslock"},
        {"F0", 1, "F0"},
        {"F13", 1, "F13"},
        {"wait:", 1, "wait:"},
        {"wait:.", 1, "wait:."},
        {"wait:1.234", 1, "wait:1.234"},
        {"wait:-1", 1, "wait:-1"},
        {"wait:1e2", 1, "wait:1e2"},
        {"wait:1,5", 1, "wait:1,5"},
        {"wait:12345678", 1, "wait:12345678"},
        {"wait: 1", 1, "wait:"},
        {"shot:", 1, "shot:"},
        {"shot:a.b", 1, "shot:a.b"},
        {"shot:a/b", 1, "shot:a/b"},
        {"a b\nc d\nEnter\n  Tab F13 Enter", 4, "F13"},
    };
    for (const FaultCase& c : cases) {
        KeyScript parsed{};
        const std::string fault = parse_key_script(c.script, true, parsed);
        EXPECT_EQ(fault.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << c.script << " -> " << fault;
        EXPECT_NE(fault.find(c.token), std::string::npos) << c.script << " -> " << fault;
    }
}

TEST(KeyScript, AShotIsMalformedWithoutAFolderForIt)
{
    KeyScript parsed{};
    const std::string fault = parse_key_script("a\nshot:title", false, parsed);
    EXPECT_EQ(fault.rfind("line 2: ", 0), 0u) << fault;
    EXPECT_NE(fault.find("shot:title"), std::string::npos) << fault;
    EXPECT_NE(fault.find("--shots"), std::string::npos) << fault;
}

// A fault message shows the token's bytes: a NUL does not cut it short and an escape
// sequence does not reach the terminal; UTF-8 text is shown as it is.
TEST(KeyScript, BytesThatAreNotPrintableAreShownEscaped)
{
    const struct {
        std::string token;
        const char* shown;
    } cases[] = {
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[2J", "\\x1B[2J"},
        {"\x7f", "\\x7F"},
        {"가나", "가나"},
        {"\xea\xb0", "\\xEA\\xB0"},         // a character cut short
        {"\xc2\x9b", "\\xC2\\x9B"},         // the C1 control CSI
        {"\xc0\xaf", "\\xC0\\xAF"},         // an over-long form
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"}, // a surrogate
    };
    for (const auto& c : cases) {
        KeyScript parsed{};
        const std::string fault = parse_key_script("Enter\n" + c.token, false, parsed);
        EXPECT_EQ(fault, "line 2: no such key: " + std::string(c.shown)) << c.shown;
    }
}

// The keys and waits of a script together never take the clock past most_script_polls:
// the token that would is refused with its line.
TEST(KeyScript, AScriptLongerThanTheClockRunsIsRefused)
{
    const std::string most = "wait:9999999.99 wait:9999999.99 wait:0.01 ";
    KeyScript parsed{};
    EXPECT_EQ(parse_key_script(most + "wait:0.01", false, parsed), "");
    EXPECT_EQ(parsed.polls, most_script_polls);
    const char* const one_more[] = {"wait:0.02", "a\nb", "\"ab\""};
    for (const char* tail : one_more) {
        KeyScript refused{};
        const std::string fault = parse_key_script(most + tail, false, refused);
        EXPECT_NE(fault.find("longest run"), std::string::npos) << tail << " -> " << fault;
        EXPECT_EQ(fault.rfind(std::string(tail).find('\n') == std::string::npos ? "line 1: " : "line 2: ", 0), 0u)
            << fault;
    }
}

// Whatever a key of the main keyboard delivers, under any modifiers and Caps Lock, the
// recorded token delivers again: the same bytes and the same shift-state byte.
TEST(KeyToken, EveryDeliveredKeyPlaysBackAlike)
{
    const unsigned modifier_sets[] = {
        0,        mod_right_shift,           mod_left_shift, mod_left_shift | mod_right_shift,
        mod_ctrl, mod_ctrl | mod_left_shift, mod_alt,        mod_alt | mod_right_shift};
    for (int r = 0; r < key_row_count; ++r) {
        const KeyRow& row = key_rows[r];
        for (unsigned modifiers : modifier_sets) {
            for (unsigned locks : {0u, mod_caps_lock, mod_num_lock, mod_caps_lock | mod_num_lock}) {
                const PcKey delivered = pc_key(row, modifiers | locks);
                if (delivered.key.length == 0) continue;
                const std::string token = key_token(delivered.key, delivered.flags);
                SCOPED_TRACE(std::string(row.code) + " modifiers " + std::to_string(modifiers | locks) +
                             " token " + token);
                ASSERT_FALSE(token.empty());
                KeyScript parsed{};
                ASSERT_EQ(parse_key_script(token, false, parsed), "");
                ASSERT_EQ(parsed.steps.size(), 1u);
                const PcKey again = press_key(parsed.steps[0], (delivered.flags & mod_caps_lock) != 0);
                EXPECT_EQ(again.key.length, delivered.key.length);
                EXPECT_EQ(again.key.bytes[0], delivered.key.bytes[0]);
                EXPECT_EQ(again.key.bytes[1], delivered.key.bytes[1]);
                // Two Shifts at once have no token: the left one, which makes the mode key, is kept.
                const uint8_t flags =
                    (delivered.flags & 3) == 3 ? delivered.flags & ~mod_right_shift : delivered.flags;
                // A keypad key types its character with or without Shift, and `*` or `+` without
                // it; the token of the main key with that character may differ in its Shift bit,
                // which no one reads for a character that is no letter and no space.
                const bool keypad = std::string(row.code).rfind("Numpad", 0) == 0;
                if (!keypad) {
                    EXPECT_EQ(again.flags, flags);
                }
            }
        }
    }
}

TEST(KeyToken, TokensReadAsAPersonWouldWriteThem)
{
    const struct {
        Key key;
        uint8_t flags;
        const char* token;
    } cases[] = {
        {{1, {'a', 0}}, 0x00, "a"},
        {{1, {'A', 0}}, 0x01, "A"},
        {{1, {'A', 0}}, 0x02, "LShift+a"},
        {{1, {'A', 0}}, 0x40, "a"},
        {{1, {'a', 0}}, 0x41, "A"},
        {{1, {'!', 0}}, 0x01, "!"},
        {{1, {'!', 0}}, 0x02, "LShift+1"},
        {{1, {'"', 0}}, 0x01, "RShift+'"},
        {{1, {'#', 0}}, 0x01, "RShift+3"},
        {{1, {' ', 0}}, 0x00, "Space"},
        {{1, {' ', 0}}, 0x02, "LShift+Space"},
        {{1, {13, 0}}, 0x00, "Enter"},
        {{1, {8, 0}}, 0x00, "Backspace"},
        {{1, {1, 0}}, 0x00, "Ctrl+a"},
        {{2, {0, 0x48}}, 0x00, "Up"},
        {{2, {0, 0x86}}, 0x00, "F12"},
        {{2, {0, 0x1E}}, 0x00, "Alt+a"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_token(c.key, c.flags), c.token) << c.token;
    EXPECT_EQ(key_token(Key{0, {0, 0}}, 0), "");
}

} // namespace
