#pragma once
// The Johab glyph composer: Latin bytes from an 8 x 16 font, syllables composed at draw
// time from initial, medial and final jamo glyphs chosen by set-selection tables.
#include <cstdint>
#include <string_view>

extern uint8_t syllable_glyph[32];

void draw_text_run(int16_t column, int16_t row, int16_t foreground, int16_t background, std::string_view text);
void draw_glyph8(int16_t cell_x, int16_t cell_y, int16_t foreground, int16_t background, const uint8_t* bitmap);
void draw_glyph16(int16_t cell_x, int16_t cell_y, int16_t foreground, int16_t background, const uint8_t* bitmap);
constexpr uint16_t make_johab_code(int16_t initial, int16_t medial, int16_t final)
{
    return static_cast<uint16_t>(0x8000 | (initial << 10) | (medial << 5) | final);
}
