#pragma once
// The Johab glyph composer: Latin bytes from an 8 x 16 font, syllables composed at draw
// time from initial, medial and final jamo glyphs chosen by set-selection tables.
#include <cstdint>
#include <string_view>

#include "console/vocabulary.h"

// Field code (0 ... 31) -> glyph index of the jamo; 0 where the field holds fill or no jamo.
extern const uint8_t initial_index[32];
extern const uint8_t medial_index[32];
extern const uint8_t final_index[32];
// Set of each jamo, chosen from the other jamo of the syllable: by the initial's glyph
// index (20 entries) the medial's set; by the medial's glyph index (22 entries) the
// initial's set and the final's set.
extern const uint8_t medial_set_no_final[20];
extern const uint8_t medial_set_with_final[20];
extern const uint8_t initial_set_no_final[22];
extern const uint8_t initial_set_with_final[22];
extern const uint8_t final_set[22];

// The choice made for one syllable code: glyph indexes c, v, f and sets I, M, F.
struct SyllableParts {
    uint8_t initial, medial, final;             // c, v, f
    uint8_t initial_set, medial_set, final_set; // I, M, F
};
SyllableParts syllable_parts(uint16_t code);
// Composes the syllable of `code` into `glyph`, which the caller owns: 16 rows of two
// bytes, left byte first, bit 7 leftmost.
void compose_syllable(uint16_t code, uint8_t (&glyph)[32]);

void draw_text_run(int16_t column, int16_t row, int16_t foreground, int16_t background, std::string_view text);
void draw_glyph8(int16_t cell_x, int16_t cell_y, int16_t foreground, int16_t background, const uint8_t* bitmap);
void draw_glyph16(int16_t cell_x, int16_t cell_y, int16_t foreground, int16_t background, const uint8_t* bitmap);
