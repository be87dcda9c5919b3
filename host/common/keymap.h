#pragma once
// The physical keys of a US PC keyboard and what each delivers to the program under the
// Shift, Ctrl, Alt, Caps Lock and Num Lock state: one table for every host. The window
// host finds a row by the key's scancode (the USB usage number that SDL reports; the
// Windows window turns its PC scan codes into those first, host/common/scancode_set1.h), a web
// page by KeyboardEvent.code, the key script by the character or the key's name. The
// desktop's own layout plays no part: a key gives what it is labelled on a US keyboard.
#include <cstdint>
#include <string_view>

#include "input/platform.h"

struct KeyRow {
    const char* code;  // KeyboardEvent.code name: "KeyA", "Digit1", "Enter"
    int16_t scancode;  // USB usage number, as SDL_Scancode
    uint8_t plain;     // character without Shift; 0 for a key without a character
    uint8_t shifted;   // character with Shift
    uint8_t scan;      // PC scan code: the second byte of the key's two-byte form
    uint8_t ctrl_code; // second byte with Ctrl held (a letter gives its control code instead)
    uint8_t alt_code;  // second byte with Alt held
    bool keypad;       // a digit or the point of the keypad: the key's two-byte form without Num Lock
    const char* name;  // its key-script name ("Enter", "F1"); nullptr where the character names it
};

extern const KeyRow key_rows[];
extern const int key_row_count;

// Modifier bits as the hosts pass them. The Shift and Caps Lock bits are those of the
// shift-state byte.
inline constexpr unsigned mod_right_shift = shift_bit_right;
inline constexpr unsigned mod_left_shift = shift_bit_left;
inline constexpr unsigned mod_ctrl = 0x04;
inline constexpr unsigned mod_alt = 0x08;
inline constexpr unsigned mod_num_lock = 0x20;
inline constexpr unsigned mod_caps_lock = shift_bit_caps_lock;
inline constexpr uint8_t shift_flag_bits = shift_bit_right | shift_bit_left | shift_bit_caps_lock;

// The 한/영 key: the input-mode key itself, a space with left Shift.
inline constexpr int scancode_lang1 = 144;
// The keypad's first scancode: the rows of the main keys, which type the script's
// characters, all come before it.
inline constexpr int scancode_keypad_first = 84;

// What a key delivers: the key (length 0 for none) and the shift-state byte that goes with it.
struct PcKey {
    Key key;
    uint8_t flags;
};

// The key of `row` pressed under `modifiers`:
// - Alt: the two-byte key (0, alt_code);
// - Ctrl: a letter's control code (Ctrl+H is 8), any other key (0, ctrl_code);
//   with Ctrl or Alt the shift-state byte holds no Shift bit, only Caps Lock;
// - a key without a character, or a keypad digit without Num Lock: (0, scan);
// - a letter: upper case when exactly one of Shift and Caps Lock is in force;
// - any other key: its shifted character with Shift, else its plain one.
// The 한/영 key is a space with the left-Shift bit, whatever else is held.
PcKey pc_key(const KeyRow& row, unsigned modifiers);

const KeyRow* key_row_for_scancode(int scancode);
const KeyRow* key_row_for_code(std::string_view code);
// By key-script name: "Enter", "Backspace", "Tab", "Esc", "Space", "Up", "F12" ...
const KeyRow* key_row_for_name(std::string_view name);
// The main-keyboard row that types `character`; *needs_shift tells whether it takes Shift.
const KeyRow* key_row_for_char(char character, bool* needs_shift);

inline int key_row_index(const KeyRow* row)
{
    return static_cast<int>(row - key_rows);
}
