#pragma once
// The built-in fonts, generated at build time from the text files in fonts/. Glyph g of
// set s of a jamo font begins at byte (s * glyphs a set + g) * jamo_glyph_bytes; glyph 0
// of every set is blank, and the others are the jamo in the order of the index tables.
#include <cstdint>

#include "console/vocabulary.h"

inline constexpr int latin_glyph_count = 256;           // by byte value
inline constexpr int latin_glyph_bytes = cell_height;   // one byte a pixel row
inline constexpr int jamo_glyph_bytes = 2 * cell_height; // two bytes a pixel row, left first

inline constexpr int initial_sets = 8;
inline constexpr int initial_glyphs_per_set = 20; // blank and the 19 initials
inline constexpr int medial_sets = 4;
inline constexpr int medial_glyphs_per_set = 22;  // blank and the 21 medials
inline constexpr int final_sets = 4;
inline constexpr int final_glyphs_per_set = 28;   // blank and the 27 finals

extern const uint8_t latin_font[latin_glyph_count * latin_glyph_bytes];
// The character each Latin glyph shows, for reading the screen as text: the byte itself
// where it is printable ASCII, the symbol drawn below 0x20 and at 0x7F, a space for a blank
// (and 0 past the font's last glyph: those are never drawn).
extern const char16_t latin_glyph_chars[latin_glyph_count];
extern const uint8_t initial_glyphs[initial_sets * initial_glyphs_per_set * jamo_glyph_bytes];
extern const uint8_t medial_glyphs[medial_sets * medial_glyphs_per_set * jamo_glyph_bytes];
extern const uint8_t final_glyphs[final_sets * final_glyphs_per_set * jamo_glyph_bytes];
