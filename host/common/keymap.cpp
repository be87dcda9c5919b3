// The US PC keyboard as one table. The Ctrl and Alt codes are those the PC keyboard
// service gives where it gives a two-byte key, and the plain scan code elsewhere; the
// keypad's operators share the codes of the main keys with the same character, so that
// whatever a keypad key delivers can be written back as a key-script token.
#include "host/common/keymap.h"

// clang-format off
const KeyRow key_rows[] = {
    // code             usage plain   shifted scan  ctrl  alt   keypad name
    {"KeyA",              4,  'a',  'A',  0x1E, 0x1E, 0x1E, false, nullptr},
    {"KeyB",              5,  'b',  'B',  0x30, 0x30, 0x30, false, nullptr},
    {"KeyC",              6,  'c',  'C',  0x2E, 0x2E, 0x2E, false, nullptr},
    {"KeyD",              7,  'd',  'D',  0x20, 0x20, 0x20, false, nullptr},
    {"KeyE",              8,  'e',  'E',  0x12, 0x12, 0x12, false, nullptr},
    {"KeyF",              9,  'f',  'F',  0x21, 0x21, 0x21, false, nullptr},
    {"KeyG",             10,  'g',  'G',  0x22, 0x22, 0x22, false, nullptr},
    {"KeyH",             11,  'h',  'H',  0x23, 0x23, 0x23, false, nullptr},
    {"KeyI",             12,  'i',  'I',  0x17, 0x17, 0x17, false, nullptr},
    {"KeyJ",             13,  'j',  'J',  0x24, 0x24, 0x24, false, nullptr},
    {"KeyK",             14,  'k',  'K',  0x25, 0x25, 0x25, false, nullptr},
    {"KeyL",             15,  'l',  'L',  0x26, 0x26, 0x26, false, nullptr},
    {"KeyM",             16,  'm',  'M',  0x32, 0x32, 0x32, false, nullptr},
    {"KeyN",             17,  'n',  'N',  0x31, 0x31, 0x31, false, nullptr},
    {"KeyO",             18,  'o',  'O',  0x18, 0x18, 0x18, false, nullptr},
    {"KeyP",             19,  'p',  'P',  0x19, 0x19, 0x19, false, nullptr},
    {"KeyQ",             20,  'q',  'Q',  0x10, 0x10, 0x10, false, nullptr},
    {"KeyR",             21,  'r',  'R',  0x13, 0x13, 0x13, false, nullptr},
    {"KeyS",             22,  's',  'S',  0x1F, 0x1F, 0x1F, false, nullptr},
    {"KeyT",             23,  't',  'T',  0x14, 0x14, 0x14, false, nullptr},
    {"KeyU",             24,  'u',  'U',  0x16, 0x16, 0x16, false, nullptr},
    {"KeyV",             25,  'v',  'V',  0x2F, 0x2F, 0x2F, false, nullptr},
    {"KeyW",             26,  'w',  'W',  0x11, 0x11, 0x11, false, nullptr},
    {"KeyX",             27,  'x',  'X',  0x2D, 0x2D, 0x2D, false, nullptr},
    {"KeyY",             28,  'y',  'Y',  0x15, 0x15, 0x15, false, nullptr},
    {"KeyZ",             29,  'z',  'Z',  0x2C, 0x2C, 0x2C, false, nullptr},
    {"Digit1",           30,  '1',  '!',  0x02, 0x02, 0x78, false, nullptr},
    {"Digit2",           31,  '2',  '@',  0x03, 0x03, 0x79, false, nullptr},
    {"Digit3",           32,  '3',  '#',  0x04, 0x04, 0x7A, false, nullptr},
    {"Digit4",           33,  '4',  '$',  0x05, 0x05, 0x7B, false, nullptr},
    {"Digit5",           34,  '5',  '%',  0x06, 0x06, 0x7C, false, nullptr},
    {"Digit6",           35,  '6',  '^',  0x07, 0x07, 0x7D, false, nullptr},
    {"Digit7",           36,  '7',  '&',  0x08, 0x08, 0x7E, false, nullptr},
    {"Digit8",           37,  '8',  '*',  0x09, 0x09, 0x7F, false, nullptr},
    {"Digit9",           38,  '9',  '(',  0x0A, 0x0A, 0x80, false, nullptr},
    {"Digit0",           39,  '0',  ')',  0x0B, 0x0B, 0x81, false, nullptr},
    {"Enter",            40,   13,   13,  0x1C, 0x1C, 0x1C, false, "Enter"},
    {"Escape",           41,   27,   27,  0x01, 0x01, 0x01, false, "Esc"},
    {"Backspace",        42,    8,    8,  0x0E, 0x0E, 0x0E, false, "Backspace"},
    {"Tab",              43,    9,    9,  0x0F, 0x94, 0xA5, false, "Tab"},
    {"Space",            44,  ' ',  ' ',  0x39, 0x39, 0x39, false, "Space"},
    {"Minus",            45,  '-',  '_',  0x0C, 0x0C, 0x82, false, nullptr},
    {"Equal",            46,  '=',  '+',  0x0D, 0x0D, 0x83, false, nullptr},
    {"BracketLeft",      47,  '[',  '{',  0x1A, 0x1A, 0x1A, false, nullptr},
    {"BracketRight",     48,  ']',  '}',  0x1B, 0x1B, 0x1B, false, nullptr},
    {"Backslash",        49, '\\',  '|',  0x2B, 0x2B, 0x2B, false, nullptr},
    {"Semicolon",        51,  ';',  ':',  0x27, 0x27, 0x27, false, nullptr},
    {"Quote",            52, '\'',  '"',  0x28, 0x28, 0x28, false, nullptr},
    {"Backquote",        53,  '`',  '~',  0x29, 0x29, 0x29, false, nullptr},
    {"Comma",            54,  ',',  '<',  0x33, 0x33, 0x33, false, nullptr},
    {"Period",           55,  '.',  '>',  0x34, 0x34, 0x34, false, nullptr},
    {"Slash",            56,  '/',  '?',  0x35, 0x35, 0x35, false, nullptr},
    {"F1",               58,    0,    0,  0x3B, 0x5E, 0x68, false, "F1"},
    {"F2",               59,    0,    0,  0x3C, 0x5F, 0x69, false, "F2"},
    {"F3",               60,    0,    0,  0x3D, 0x60, 0x6A, false, "F3"},
    {"F4",               61,    0,    0,  0x3E, 0x61, 0x6B, false, "F4"},
    {"F5",               62,    0,    0,  0x3F, 0x62, 0x6C, false, "F5"},
    {"F6",               63,    0,    0,  0x40, 0x63, 0x6D, false, "F6"},
    {"F7",               64,    0,    0,  0x41, 0x64, 0x6E, false, "F7"},
    {"F8",               65,    0,    0,  0x42, 0x65, 0x6F, false, "F8"},
    {"F9",               66,    0,    0,  0x43, 0x66, 0x70, false, "F9"},
    {"F10",              67,    0,    0,  0x44, 0x67, 0x71, false, "F10"},
    {"F11",              68,    0,    0,  0x85, 0x89, 0x8B, false, "F11"},
    {"F12",              69,    0,    0,  0x86, 0x8A, 0x8C, false, "F12"},
    {"Insert",           73,    0,    0,  0x52, 0x92, 0xA2, false, "Ins"},
    {"Home",             74,    0,    0,  0x47, 0x77, 0x97, false, "Home"},
    {"PageUp",           75,    0,    0,  0x49, 0x84, 0x99, false, "PgUp"},
    {"Delete",           76,    0,    0,  0x53, 0x93, 0xA3, false, "Del"},
    {"End",              77,    0,    0,  0x4F, 0x75, 0x9F, false, "End"},
    {"PageDown",         78,    0,    0,  0x51, 0x76, 0xA1, false, "PgDn"},
    {"ArrowRight",       79,    0,    0,  0x4D, 0x74, 0x9D, false, "Right"},
    {"ArrowLeft",        80,    0,    0,  0x4B, 0x73, 0x9B, false, "Left"},
    {"ArrowDown",        81,    0,    0,  0x50, 0x91, 0xA0, false, "Down"},
    {"ArrowUp",          82,    0,    0,  0x48, 0x8D, 0x98, false, "Up"},
    // The keypad: with Num Lock its digits and point type, without it they are the
    // navigation keys printed under them (5 is then no key).
    {"NumpadDivide",     84,  '/',  '/',  0x35, 0x35, 0x35, false, nullptr},
    {"NumpadMultiply",   85,  '*',  '*',  0x37, 0x09, 0x7F, false, nullptr},
    {"NumpadSubtract",   86,  '-',  '-',  0x4A, 0x0C, 0x82, false, nullptr},
    {"NumpadAdd",        87,  '+',  '+',  0x4E, 0x0D, 0x83, false, nullptr},
    {"NumpadEnter",      88,   13,   13,  0x1C, 0x1C, 0x1C, false, nullptr},
    {"Numpad1",          89,  '1',  '1',  0x4F, 0x75, 0x9F, true,  nullptr},
    {"Numpad2",          90,  '2',  '2',  0x50, 0x91, 0xA0, true,  nullptr},
    {"Numpad3",          91,  '3',  '3',  0x51, 0x76, 0xA1, true,  nullptr},
    {"Numpad4",          92,  '4',  '4',  0x4B, 0x73, 0x9B, true,  nullptr},
    {"Numpad5",          93,  '5',  '5',  0x00, 0x06, 0x7C, true,  nullptr},
    {"Numpad6",          94,  '6',  '6',  0x4D, 0x74, 0x9D, true,  nullptr},
    {"Numpad7",          95,  '7',  '7',  0x47, 0x77, 0x97, true,  nullptr},
    {"Numpad8",          96,  '8',  '8',  0x48, 0x8D, 0x98, true,  nullptr},
    {"Numpad9",          97,  '9',  '9',  0x49, 0x84, 0x99, true,  nullptr},
    {"Numpad0",          98,  '0',  '0',  0x52, 0x92, 0xA2, true,  nullptr},
    {"NumpadDecimal",    99,  '.',  '.',  0x53, 0x93, 0xA3, true,  nullptr},
    // The extra key of 102-key boards, left of Z: the backslash key's twin.
    {"IntlBackslash",   100, '\\',  '|',  0x56, 0x2B, 0x2B, false, nullptr},
    {"Lang1",           144,  ' ',  ' ',  0x39, 0x39, 0x39, false, nullptr},
};
// clang-format on

const int key_row_count = static_cast<int>(sizeof key_rows / sizeof key_rows[0]);

namespace {

// The plain column holds letters in lower case, so this range is enough. A key without a character
// has 0 there and fails the test.
bool is_letter(uint8_t c) { return c >= 'a' && c <= 'z'; }

// Builds the form with a zero first byte and the telling code second, which pc_key uses for Alt,
// for Ctrl on non-letters, for keys without a character and for the keypad without Num Lock.
PcKey two_byte(uint8_t code, uint8_t flags)
{
    return {Key{2, {0, code}}, flags};
}

// The key's length is 1, so the second byte is just filler.
PcKey one_byte(uint8_t character, uint8_t flags)
{
    return {Key{1, {character, 0}}, flags};
}

} // namespace

// The tests run from strongest to weakest and the first that applies returns, so their order is
// the rule for combined modifiers. Moving one changes what a key delivers: Ctrl+Alt+F1 gives (0,
// 0x68), the Alt code, since Alt is tested before Ctrl.
PcKey pc_key(const KeyRow& row, unsigned modifiers)
{
    // Nonzero when either Shift key is held, or both. It is a mask and not a bool, hence the
    // comparisons with 0 below.
    const unsigned shift = modifiers & (mod_right_shift | mod_left_shift);
    const bool caps = (modifiers & mod_caps_lock) != 0;
    // Drops the Ctrl, Alt and Num Lock bits, which have no place in the shift-state byte, and
    // keeps left and right Shift apart.
    const auto flags = static_cast<uint8_t>(modifiers & shift_flag_bits);
    // Comes before the Alt and Ctrl tests so that neither can turn this key into a two-byte one.
    // The left-Shift bit is added to the flags, so a held right Shift or Caps Lock still shows;
    // without that bit the result would equal the space bar's.
    if (row.scancode == scancode_lang1) return one_byte(' ', static_cast<uint8_t>(flags | mod_left_shift));
    // With Ctrl or Alt the byte shows only Caps Lock: a script writes one modifier a key.
    const uint8_t caps_only = caps ? mod_caps_lock : 0;
    // Letters take this path too: Alt+A gives (0, 0x1E), with or without Shift.
    if ((modifiers & mod_alt) != 0) return two_byte(row.alt_code, caps_only);
    if ((modifiers & mod_ctrl) != 0) {
        // The low five bits of a lower-case letter are its place in the alphabet: 'z' is 0x7A, and
        // 0x7A & 0x1F is 26. Shift and Caps Lock don't alter the code, as the plain column is
        // used.
        if (is_letter(row.plain)) return one_byte(static_cast<uint8_t>(row.plain & 0x1F), caps_only);
        return two_byte(row.ctrl_code, caps_only);
    }
    // Must precede the character tests, because these rows have a plain character and would
    // otherwise type it. Shift does not stand in for Num Lock here: Shift+Numpad7 without Num Lock
    // still gives (0, 0x47), with the Shift bit in the flags.
    if (row.keypad && (modifiers & mod_num_lock) == 0) {
        // Numpad5 is the one row with scan code 0. Length 0 tells the caller that no key came;
        // with Ctrl or Alt the row has returned its code above.
        if (row.scan == 0) return {Key{0, {0, 0}}, flags};
        return two_byte(row.scan, flags);
    }
    // Shift leaves the code alone and shows in the flags: Shift+F1 is (0, 0x3B), as F1 is. Without
    // this test such a key would become a one-byte key of character 0.
    if (row.plain == 0) return two_byte(row.scan, flags);
    // The two conditions cancel each other: with Shift or Caps Lock alone the A key gives 'A',
    // with both or neither 'a'.
    if (is_letter(row.plain)) return one_byte((shift != 0) != caps ? row.shifted : row.plain, flags);
    // Caps Lock has no effect on these keys: the 1 key stays '1' under it and needs Shift for '!'.
    // Enter, Tab and the keypad rows hold the same character in both columns, so Shift changes
    // just their flags.
    return one_byte(shift != 0 ? row.shifted : row.plain, flags);
}

// Scancodes are unique in the table, so the first match is the sole one. The pointer leads into
// the constant table: it stays valid for the whole run, is not to be freed, and can go to
// key_row_index.
const KeyRow* key_row_for_scancode(int scancode)
{
    // This loop form needs the array's size, known here from the definition; the header declares
    // key_rows without one, so code elsewhere has to count with key_row_count.
    for (const KeyRow& row : key_rows)
        if (row.scancode == scancode) return &row;
    // The numbers have gaps, such as 50, 57 and 83, so a caller must expect nullptr.
    return nullptr;
}

// The match is exact, upper and lower case included: "KeyA" finds its row, "keya" gives nullptr.
const KeyRow* key_row_for_code(std::string_view code)
{
    for (const KeyRow& row : key_rows)
        if (code == row.code) return &row;
    return nullptr;
}

// The null test has to come first, as comparing a string_view with a null pointer is undefined.
// NumpadEnter has no name, so "Enter" means the main key.
const KeyRow* key_row_for_name(std::string_view name)
{
    for (const KeyRow& row : key_rows)
        if (row.name != nullptr && name == row.name) return &row;
    return nullptr;
}

// Writes *needs_shift on success alone, so a caller must check the returned pointer before reading
// it.
const KeyRow* key_row_for_char(char character, bool* needs_shift)
{
    // Where char is signed, bytes from 0x80 up are negative; the cast brings them to 128 ... 255,
    // where the next test turns them away.
    const auto c = static_cast<uint8_t>(character);
    // Character 0 must be refused here, or it would match the first row without a character, F1.
    if (c <= ' ' || c >= 0x7F) return nullptr; // the space bar and the control keys go by name
    for (const KeyRow& row : key_rows) {
        // Relies on the table's order: a main key added below the keypad rows would not be found.
        if (row.scancode >= scancode_keypad_first) break; // the main keys come first
        // Either column may match, and Shift is asked for when the plain one does not: '?' finds
        // Slash with Shift, '7' finds Digit7 without, and '*' finds Digit8 with Shift, not
        // NumpadMultiply.
        if (row.plain == c || row.shifted == c) {
            *needs_shift = row.plain != c;
            return &row;
        }
    }
    return nullptr;
}
