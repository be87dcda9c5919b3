#pragma once
// The Johab glyph composer: Latin bytes from an 8 x 16 font, syllables composed at draw
// time from initial, medial and final jamo glyphs chosen by set-selection tables.
#include <cstdint>
#include <string_view>

#include "console/fonts.h"
#include "console/vocabulary.h"

// Field code (0 ... 31) -> glyph index of the jamo; 0 where the field holds fill or no jamo.
extern const uint8_t initial_index[johab::field_code_count];
extern const uint8_t medial_index[johab::field_code_count];
extern const uint8_t final_index[johab::field_code_count];
// Set of each jamo, chosen from the other jamo of the syllable: by the initial's glyph
// index the medial's set; by the medial's glyph index the initial's set and the final's set.
extern const uint8_t medial_set_no_final[initial_glyphs_per_set];
extern const uint8_t medial_set_with_final[initial_glyphs_per_set];
extern const uint8_t initial_set_no_final[medial_glyphs_per_set];
extern const uint8_t initial_set_with_final[medial_glyphs_per_set];
extern const uint8_t final_set[medial_glyphs_per_set];

// The choice made for one syllable code: glyph indexes c, v, f and sets I, M, F.
struct SyllableParts {
    uint8_t initial, medial, final;             // c, v, f
    uint8_t initial_set, medial_set, final_set; // I, M, F
};
SyllableParts syllable_parts(uint16_t code);
// Composes the syllable of `code` into `glyph`, which the caller owns: 16 rows of two
// bytes, left byte first, bit 7 leftmost.
void compose_syllable(uint16_t code, uint8_t (&glyph)[jamo_glyph_bytes]);

// Both also keep the screen's text (console/screen_text.h) for the cells they paint.
void draw_text_run(int16_t column, int16_t row, int16_t foreground, int16_t background, std::string_view text);
// A 16 x 16 bitmap that stands for no character, such as one jamo glyph alone.
void draw_glyph16(int16_t cell_x, int16_t cell_y, int16_t foreground, int16_t background, const uint8_t* bitmap);
