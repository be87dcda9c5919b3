#pragma once
// Hangul input: the two-set keyboard tables, the jamo lookups and the line editor.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/vocabulary.h"
#include "input/platform.h"
#include "input/tables.h"

// Where a printable key goes: into the text as it is, or through the two-set automaton.
// The run starts in English; the mode key switches.
enum InputMode : int16_t { mode_english = 0, mode_korean = 1 };

// Jamo are Johab field codes: initial 2 ... 20, medial 3 ... 29, final 2 ... 29, or the
// field's fill code (johab::fill_initial, fill_medial, fill_final) where there is none.
struct InputState {
    InputMode mode;
    int16_t initial;
    int16_t medial;
    int16_t final;
};

extern InputState input;

// Lookups over the tables: each scans its table from the first row and returns 0, never a
// valid code, when no row matches.
int16_t initial_to_final(int16_t initial);
int16_t final_to_initial(int16_t final);
int16_t combine_final(int16_t final, int16_t initial);
int16_t combine_vowel(int16_t first, int16_t second);
// Take a compound final (vowel) of the syllable in progress apart: the state keeps the
// first component, the second is returned; 0 and no change if it is no compound.
int16_t split_final(InputState& state);
int16_t split_vowel(InputState& state);
// The tone that tells the mode switched to: 3000 Hz for Korean, 2000 Hz for English.
int16_t mode_tone_hz(InputMode mode);
// Width in bytes, 1 or 2, of the last character of a Johab text; 0 for an empty text.
int16_t last_char_width(std::string_view text);

// Edits one line of Johab text in a field and returns it when Enter is pressed.
std::string read_line(int16_t column, int16_t row, int16_t foreground, int16_t background,
                      std::string_view initial_text, int16_t max_length);

// Waits for one key press that delivers a character or a key code; returns the key.
Key wait_key();
