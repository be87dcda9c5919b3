#pragma once
// The built-in fonts, generated at build time from the text files in fonts/.
#include <cstdint>

extern const uint8_t latin_font[256 * 16];           // glyph g at g * 16
extern const uint8_t initial_glyphs[8 * 20 * 32];    // set s, glyph g at (s * 20 + g) * 32
extern const uint8_t medial_glyphs[4 * 22 * 32];     // (s * 22 + g) * 32
extern const uint8_t final_glyphs[4 * 28 * 32];      // (s * 28 + g) * 32
