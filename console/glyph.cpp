// The Johab glyph composer. A Latin byte is one 8 x 16 glyph of latin_font; a syllable is
// composed at every draw from three jamo glyphs (initial, medial, final), each taken from
// the set that the other jamo of the syllable select, laid over each other by OR.
#include "console/glyph.h"

#include "console/fonts.h"
#include "console/raster.h"
#include "console/screen_text.h"

// clang-format off
const uint8_t initial_index[johab::field_code_count] = {
    0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
const uint8_t medial_index[johab::field_code_count] = {
    0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11,
    0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0,
};
const uint8_t final_index[johab::field_code_count] = {
    0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0,
};

// By the initial's glyph index: none, ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ.
const uint8_t medial_set_no_final[initial_glyphs_per_set] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
const uint8_t medial_set_with_final[initial_glyphs_per_set] = {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

// By the medial's glyph index: none, ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ.
const uint8_t initial_set_no_final[medial_glyphs_per_set] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0,
};
const uint8_t initial_set_with_final[medial_glyphs_per_set] = {
    0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5,
};
const uint8_t final_set[medial_glyphs_per_set] = {
    0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1,
};
// clang-format on

namespace {

// A lead byte with no second byte (end of text, or a text cut inside a syllable) is drawn
// as one blank cell, so that a text stays as wide as it is long.
constexpr uint8_t blank_cell[latin_glyph_bytes] = {};

} // namespace

SyllableParts syllable_parts(uint16_t code)
{
    SyllableParts parts{};
    parts.initial = initial_index[(code >> 10) & 31];
    parts.medial = medial_index[(code >> 5) & 31];
    parts.final = final_index[code & 31];
    parts.final_set = final_set[parts.medial];
    if (parts.final != 0) {
        parts.medial_set = medial_set_with_final[parts.initial];
        parts.initial_set = initial_set_with_final[parts.medial];
    } else {
        parts.medial_set = medial_set_no_final[parts.initial];
        parts.initial_set = initial_set_no_final[parts.medial];
    }
    return parts;
}

void compose_syllable(uint16_t code, uint8_t (&glyph)[jamo_glyph_bytes])
{
    const SyllableParts parts = syllable_parts(code);
    const uint8_t* initial =
        &initial_glyphs[(parts.initial_set * initial_glyphs_per_set + parts.initial) * jamo_glyph_bytes];
    const uint8_t* medial =
        &medial_glyphs[(parts.medial_set * medial_glyphs_per_set + parts.medial) * jamo_glyph_bytes];
    const uint8_t* final =
        &final_glyphs[(parts.final_set * final_glyphs_per_set + parts.final) * jamo_glyph_bytes];
    for (int k = 0; k < jamo_glyph_bytes; ++k) glyph[k] = initial[k] | medial[k] | final[k];
}

void draw_text_run(int16_t column, int16_t row, int16_t foreground, int16_t background, std::string_view text)
{
    const int y = (row - 1) * cell_height;
    std::size_t i = 0;
    while (i < text.size()) {
        // Byte i always starts at cell column + i; once that lies right of the picture,
        // nothing more of the text can be seen.
        const long long cell = column - 1 + static_cast<long long>(i);
        if (cell >= screen_columns) return;
        const int x = static_cast<int>(cell) * cell_width;
        const auto b0 = static_cast<uint8_t>(text[i]);
        if (b0 < 0x80) {
            raster_paint(x, y, cell_width, foreground, background, &latin_font[b0 * latin_glyph_bytes]);
            note_latin_cell(cell, row - 1, b0, foreground, background);
            i += 1;
        } else if (i + 1 == text.size()) {
            raster_paint(x, y, cell_width, foreground, background, blank_cell);
            note_latin_cell(cell, row - 1, ' ', foreground, background);
            i += 1;
        } else {
            const auto code = static_cast<uint16_t>(b0 << 8 | static_cast<uint8_t>(text[i + 1]));
            uint8_t glyph[jamo_glyph_bytes];
            compose_syllable(code, glyph);
            raster_paint(x, y, 2 * cell_width, foreground, background, glyph);
            note_syllable_cells(cell, row - 1, code, foreground, background);
            i += 2;
        }
    }
}

void draw_glyph16(int16_t cell_x, int16_t cell_y, int16_t foreground, int16_t background,
                  const uint8_t* bitmap)
{
    raster_paint(cell_x * cell_width, cell_y * cell_height, 2 * cell_width, foreground, background, bitmap);
    note_bitmap_cells(cell_x, cell_y, foreground, background);
}
