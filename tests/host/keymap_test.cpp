// The keyboard table: what each physical key (by its USB usage number, as SDL reports it)
// delivers under Shift, Ctrl, Alt, Caps Lock and Num Lock, as a US PC keyboard would.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/common/keymap.h"

namespace {

// Checks the keyboard table from both sides: what pc_key delivers for a row under given modifiers,
// and whether the lookups by scancode, code, name and character lead back to the right row. A test
// finds a row first, then passes it to pc_key with modifier bits ORed together, and compares the
// bytes and the shift-state flags. The table is only read, so the tests can run in any order. The
// short names keep the case table below readable.
constexpr unsigned R = mod_right_shift, L = mod_left_shift, C = mod_ctrl, A = mod_alt, CAPS = mod_caps_lock,
                   NUM = mod_num_lock;

// One key press and its expected result. A two-byte key has 0 in byte0 and its code in byte1; with
// length 0 the bytes and flags are not compared.
struct MapCase {
    const char* what;
    int scancode;
    unsigned modifiers;
    int length; // 0: no key
    int byte0, byte1;
    int flags;
};

// Letters run from usage 4 for a to 29 for z. Flags add up: Caps Lock 0x40, left Shift 0x02 and
// right Shift 0x01 give 0x43 for z, which stays small because Shift undoes Caps Lock. Ctrl and Alt
// drop the Shift bits but keep Caps Lock, and Num Lock leaves no bit in the flags. Ctrl with a
// letter gives its place in the alphabet, so H gives 8, the same as Backspace.
const MapCase map_cases[] = {
    {"a", 4, 0, 1, 'a', 0, 0x00},
    {"right Shift a", 4, R, 1, 'A', 0, 0x01},
    {"left Shift a", 4, L, 1, 'A', 0, 0x02},
    {"Caps Lock a", 4, CAPS, 1, 'A', 0, 0x40},
    {"Caps Lock and Shift a", 4, CAPS | L, 1, 'a', 0, 0x42},
    {"Caps Lock and both Shifts z", 29, CAPS | L | R, 1, 'z', 0, 0x43},
    {"Num Lock leaves letters alone", 4, NUM, 1, 'a', 0, 0x00},
    {"1", 30, 0, 1, '1', 0, 0x00},
    {"Shift 1", 30, R, 1, '!', 0, 0x01},
    {"left Shift 1", 30, L, 1, '!', 0, 0x02},
    {"Caps Lock does not shift a digit", 30, CAPS, 1, '1', 0, 0x40},
    {"Shift 0", 39, R, 1, ')', 0, 0x01},
    {"Shift '", 52, R, 1, '"', 0, 0x01},
    {"Shift ;", 51, R, 1, ':', 0, 0x01},
    {"Shift /", 56, R, 1, '?', 0, 0x01},
    {"Shift `", 53, R, 1, '~', 0, 0x01},
    {"Shift =", 46, R, 1, '+', 0, 0x01},
    {"-", 45, 0, 1, '-', 0, 0x00},
    {"Shift \\", 49, L, 1, '|', 0, 0x02},
    {"Caps Lock does not shift punctuation", 54, CAPS, 1, ',', 0, 0x40},
    {"Enter", 40, 0, 1, 13, 0, 0x00},
    {"Backspace", 42, 0, 1, 8, 0, 0x00},
    {"Esc", 41, 0, 1, 27, 0, 0x00},
    {"Tab", 43, 0, 1, 9, 0, 0x00},
    {"Space", 44, 0, 1, ' ', 0, 0x00},
    {"right Shift Space is a space", 44, R, 1, ' ', 0, 0x01},
    {"left Shift Space, the mode key", 44, L, 1, ' ', 0, 0x02},
    {"Up", 82, 0, 2, 0, 0x48, 0x00},
    {"Down", 81, 0, 2, 0, 0x50, 0x00},
    {"Left", 80, 0, 2, 0, 0x4B, 0x00},
    {"Right", 79, 0, 2, 0, 0x4D, 0x00},
    {"Home", 74, 0, 2, 0, 0x47, 0x00},
    {"End", 77, 0, 2, 0, 0x4F, 0x00},
    {"PgUp", 75, 0, 2, 0, 0x49, 0x00},
    {"PgDn", 78, 0, 2, 0, 0x51, 0x00},
    {"Ins", 73, 0, 2, 0, 0x52, 0x00},
    {"Del", 76, 0, 2, 0, 0x53, 0x00},
    {"F1", 58, 0, 2, 0, 0x3B, 0x00},
    {"F10", 67, 0, 2, 0, 0x44, 0x00},
    {"F11", 68, 0, 2, 0, 0x85, 0x00},
    {"F12", 69, 0, 2, 0, 0x86, 0x00},
    {"Shift Up keeps its Shift bit", 82, L | CAPS, 2, 0, 0x48, 0x42},
    {"Ctrl H is Backspace's code", 11, C, 1, 8, 0, 0x00},
    {"Ctrl A", 4, C, 1, 1, 0, 0x00},
    {"Ctrl Z", 29, C, 1, 26, 0, 0x00},
    {"Ctrl Shift H drops the Shift bit", 11, C | L, 1, 8, 0, 0x00},
    {"Ctrl H keeps Caps Lock", 11, C | CAPS, 1, 8, 0, 0x40},
    {"Ctrl 1 is a two-byte key", 30, C, 2, 0, 0x02, 0x00},
    {"Ctrl Enter is a two-byte key", 40, C, 2, 0, 0x1C, 0x00},
    {"Ctrl Up", 82, C, 2, 0, 0x8D, 0x00},
    {"Ctrl F1", 58, C, 2, 0, 0x5E, 0x00},
    {"Alt A, its scan code", 4, A, 2, 0, 0x1E, 0x00},
    {"Alt Shift A: no Shift bit", 4, A | R, 2, 0, 0x1E, 0x00},
    {"Ctrl Shift 1: no Shift bit", 30, C | L | CAPS, 2, 0, 0x02, 0x40},
    {"Alt Q", 20, A, 2, 0, 0x10, 0x00},
    {"Alt 1", 30, A, 2, 0, 0x78, 0x00},
    {"Alt F4", 61, A, 2, 0, 0x6B, 0x00},
    {"Alt Ctrl A: Alt wins", 4, A | C, 2, 0, 0x1E, 0x00},
    {"한/영 is the mode key", 144, 0, 1, ' ', 0, 0x02},
    {"한/영 under Caps Lock", 144, CAPS, 1, ' ', 0, 0x42},
    {"keypad 1 with Num Lock", 89, NUM, 1, '1', 0, 0x00},
    {"keypad 1 without Num Lock is End", 89, 0, 2, 0, 0x4F, 0x00},
    {"keypad 8 without Num Lock is Up", 96, 0, 2, 0, 0x48, 0x00},
    {"keypad point without Num Lock is Del", 99, 0, 2, 0, 0x53, 0x00},
    {"keypad 5 without Num Lock is no key", 93, 0, 0, 0, 0, 0x00},
    {"keypad Enter", 88, 0, 1, 13, 0, 0x00},
    {"keypad + without Num Lock still types", 87, 0, 1, '+', 0, 0x00},
    {"the 102nd key", 100, R, 1, '|', 0, 0x01},
};

TEST(KeyMap, WhatEachKeyDeliversUnderItsModifiers)
{
    for (const MapCase& c : map_cases) {
        // Names the case in the failures below, which would otherwise show bare numbers.
        SCOPED_TRACE(c.what);
        const KeyRow* row = key_row_for_scancode(c.scancode);
        // ASSERT, since the row is dereferenced next; a missing row ends the test and the later
        // cases do not run.
        ASSERT_NE(row, nullptr);
        const PcKey got = pc_key(*row, c.modifiers);
        EXPECT_EQ(got.key.length, c.length);
        if (c.length == 0) continue;
        EXPECT_EQ(got.key.bytes[0], c.byte0);
        if (c.length == 2) {
            EXPECT_EQ(got.key.bytes[1], c.byte1);
        }
        EXPECT_EQ(got.flags, c.flags);
    }
}

// Every letter follows the PC rule: upper case when exactly one of Shift and Caps Lock.
TEST(KeyMap, EveryLetterFollowsTheShiftAndCapsLockRule)
{
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        // Starts as true so that the check below fails if the lookup leaves it untouched.
        bool needs_shift = true;
        const KeyRow* row = key_row_for_char(letter, &needs_shift);
        ASSERT_NE(row, nullptr) << letter;
        EXPECT_FALSE(needs_shift);
        const char upper = static_cast<char>(letter - 'a' + 'A');
        EXPECT_EQ(std::string("Key") + upper, row->code);
        for (unsigned shift : {0u, R, L, R | L}) {
            for (unsigned caps : {0u, CAPS}) {
                // Exclusive or: Shift alone or Caps Lock alone gives a capital, both give a small
                // letter. Holding both Shifts counts as one, as shift is merely tested against 0.
                const bool capital = (shift != 0) != (caps != 0);
                const PcKey got = pc_key(*row, shift | caps);
                EXPECT_EQ(got.key.bytes[0], capital ? upper : letter)
                    << letter << " shift " << shift << " caps " << caps;
                // The modifier constants have the same values as the flag bits, so for a letter
                // without Ctrl or Alt the flags equal the modifiers passed in.
                EXPECT_EQ(got.flags, shift | caps);
            }
        }
    }
}

// A modifier reaches pc_key as a bit in its second argument, never as a row of its own, so the
// lookup must give null for these usages.
TEST(KeyMap, LoneModifiersAreNoKeys)
{
    // Caps Lock, Shift, Ctrl, Alt, GUI on both sides, Num Lock.
    for (int scancode : {57, 224, 225, 226, 227, 228, 229, 230, 231, 83})
        EXPECT_EQ(key_row_for_scancode(scancode), nullptr) << scancode;
}

TEST(KeyMap, RowsAreFoundByEveryNameTheyGo)
{
    std::set<int> scancodes;
    std::set<std::string> codes;
    for (int i = 0; i < key_row_count; ++i) {
        const KeyRow& row = key_rows[i];
        // insert reports false for a value already in the set, which catches two rows with one
        // usage. The lookup could find just one of them.
        EXPECT_TRUE(scancodes.insert(row.scancode).second) << "usage twice: " << row.scancode;
        EXPECT_TRUE(codes.insert(row.code).second) << "code twice: " << row.code;
        // Compares addresses, so the lookup must return this very row of the table and not another
        // that looks alike.
        EXPECT_EQ(key_row_for_scancode(row.scancode), &row);
        EXPECT_EQ(key_row_for_code(row.code), &row);
        // A row may have no name; it is then found by its scancode and code alone.
        if (row.name != nullptr) {
            EXPECT_EQ(key_row_for_name(row.name), &row);
        }
    }
    EXPECT_STREQ(key_row_for_code("Digit1")->code, "Digit1");
    EXPECT_EQ(key_row_for_code("Lang1")->scancode, scancode_lang1);
    EXPECT_EQ(key_row_for_name("enter"), nullptr); // names are case-sensitive
    EXPECT_EQ(key_row_for_code("ShiftLeft"), nullptr);
}

// Each printable ASCII character is typed by one main-keyboard key, with or without Shift.
TEST(KeyMap, EveryPrintableCharacterHasItsKey)
{
    // From '!' to '~' is 94 characters. Space lies just before the range and is checked at the
    // end.
    for (int c = '!'; c <= '~'; ++c) {
        bool needs_shift = false;
        const KeyRow* row = key_row_for_char(static_cast<char>(c), &needs_shift);
        ASSERT_NE(row, nullptr) << static_cast<char>(c);
        EXPECT_FALSE(row->keypad) << static_cast<char>(c);
        // Digits, the point and + are on the keypad too, and the 102nd key (usage 100) also types
        // |. The bound makes sure that the main key is chosen, for | the one with usage 49.
        EXPECT_LT(row->scancode, 84) << "a keypad key for " << static_cast<char>(c);
        // Presses the key just as the lookup advises, so a wrong needs_shift shows up as the wrong
        // character.
        const PcKey got = pc_key(*row, needs_shift ? R : 0);
        EXPECT_EQ(got.key.bytes[0], c);
    }
    bool needs_shift = false;
    // Space and Tab have keys, but this lookup gives null for them; key scripts write them by
    // name.
    EXPECT_EQ(key_row_for_char(' ', &needs_shift), nullptr);
    EXPECT_EQ(key_row_for_char('\t', &needs_shift), nullptr);
}

} // namespace
