// The composer: field codes to glyph indexes and sets, the layout of a run of text, the
// blank cell of an unfinished syllable, and clipping at the edges of the picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/fonts.h"
#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "tests/console/picture.h"

namespace {

uint16_t code_of(std::string_view syllable)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(syllable[0]) << 8 | static_cast<uint8_t>(syllable[1]));
}

TEST(SyllableParts, WorkedExamples)
{
    struct Case {
        std::string_view syllable;
        uint16_t code;
        int initial, medial, final; // field codes
        int c, v, f;                // glyph indexes
        int set_i, set_m, set_f;    // sets
    };
    const Case cases[] = {
        {"가"_johab, 0x8861, 2, 3, 1, 1, 1, 0, 0, 0, 0},
        {"각"_johab, 0x8862, 2, 3, 2, 1, 1, 1, 5, 2, 0},
        {"까"_johab, 0x8C61, 3, 3, 1, 2, 1, 0, 0, 1, 0},
        {"한"_johab, 0xD065, 20, 3, 5, 19, 1, 4, 5, 3, 0},
        {"글"_johab, 0x8B69, 2, 27, 9, 1, 19, 8, 6, 2, 3},
        {"와"_johab, 0xB5C1, 13, 14, 1, 12, 10, 0, 3, 1, 0},
        {"꽉"_johab, 0x8DC2, 3, 14, 2, 2, 10, 1, 7, 3, 0},
        {"의"_johab, 0xB781, 13, 28, 1, 12, 20, 0, 3, 1, 1},
        {"뷁"_johab, 0xA6CA, 9, 22, 10, 8, 16, 9, 7, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        ASSERT_EQ(c.syllable.size(), 2u);
        EXPECT_EQ(code_of(c.syllable), c.code);
        EXPECT_EQ(make_johab_code(static_cast<int16_t>(c.initial), static_cast<int16_t>(c.medial),
                                  static_cast<int16_t>(c.final)),
                  c.code);
        const SyllableParts p = syllable_parts(c.code);
        EXPECT_EQ(p.initial, c.c);
        EXPECT_EQ(p.medial, c.v);
        EXPECT_EQ(p.final, c.f);
        EXPECT_EQ(p.initial_set, c.set_i);
        EXPECT_EQ(p.medial_set, c.set_m);
        EXPECT_EQ(p.final_set, c.set_f);
    }
}

static_assert(make_johab_code(20, 3, 5) == 0xD065);
static_assert(make_johab_code(johab::fill_initial, johab::fill_medial, johab::fill_final) == 0x8441);

// A field code that is no jamo stands for the jamo's absence, and an absent final makes a
// syllable without a final for the choice of every set.
TEST(SyllableParts, FieldCodesThatAreNoJamoCountAsAbsent)
{
    const int no_initial[] = {0, 1, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    const int no_medial[] = {0, 1, 2, 8, 9, 16, 17, 24, 25, 30, 31};
    const int no_final[] = {0, 1, 18, 30, 31};
    for (int field : no_initial) {
        SCOPED_TRACE(testing::Message() << "initial field " << field);
        const SyllableParts p = syllable_parts(make_johab_code(static_cast<int16_t>(field), 3, 2)); // ?ㅏㄱ
        EXPECT_EQ(p.initial, 0);
        EXPECT_EQ(p.medial_set, 0) << "no initial: medial set 0, with a final too";
    }
    for (int field : no_medial) {
        SCOPED_TRACE(testing::Message() << "medial field " << field);
        const SyllableParts p = syllable_parts(make_johab_code(2, static_cast<int16_t>(field), 2)); // ㄱ?ㄱ
        EXPECT_EQ(p.medial, 0);
        EXPECT_EQ(p.initial_set, 0) << "no vowel: initial set 0, with a final too";
        EXPECT_EQ(p.final_set, 0);
    }
    const SyllableParts with_fill = syllable_parts(make_johab_code(2, 13, 1)); // 고
    for (int field : no_final) {
        SCOPED_TRACE(testing::Message() << "final field " << field);
        const SyllableParts p = syllable_parts(make_johab_code(2, 13, static_cast<int16_t>(field)));
        EXPECT_EQ(p.final, 0);
        EXPECT_EQ(p.initial_set, with_fill.initial_set);
        EXPECT_EQ(p.medial_set, with_fill.medial_set);
    }
}

// The sets chosen over every modern syllable, read as the rules that the tables encode.
TEST(SyllableParts, SetsFollowTheShapeRulesForEveryModernSyllable)
{
    // Vowel shapes: 0 vertical, 1 ㅗ ㅛ ㅡ, 2 ㅜ ㅠ, 3 ㅘ ㅙ ㅚ ㅢ, 4 ㅝ ㅞ ㅟ.
    int vowel_group[22] = {};
    for (int v : {9, 13, 19}) vowel_group[v] = 1;
    for (int v : {14, 18}) vowel_group[v] = 2;
    for (int v : {10, 11, 12, 20}) vowel_group[v] = 3;
    for (int v : {15, 16, 17}) vowel_group[v] = 4;
    // Final set 0 after ㅏ ㅑ ㅘ, 1 after ㅓ ㅕ ㅚ ㅝ ㅟ ㅢ ㅣ, 2 after ㅐ ㅒ ㅔ ㅖ ㅙ ㅞ, 3 after ㅗ ㅛ ㅜ
    // ㅠ ㅡ.
    int final_set_by_vowel[22] = {};
    for (int v : {5, 7, 12, 15, 17, 20, 21}) final_set_by_vowel[v] = 1;
    for (int v : {2, 4, 6, 8, 11, 16}) final_set_by_vowel[v] = 2;
    for (int v : {9, 13, 14, 18, 19}) final_set_by_vowel[v] = 3;
    for (int s = 0; s < johab::syllable_count; ++s) {
        const uint16_t code = johab::syllable_code(s);
        const SyllableParts p = syllable_parts(code);
        constexpr int per_initial = johab::medial_count * johab::final_count;
        ASSERT_EQ(p.initial, s / per_initial + 1);
        ASSERT_EQ(p.medial, s / johab::final_count % johab::medial_count + 1);
        ASSERT_EQ(p.final, s % johab::final_count);
        const int group = vowel_group[p.medial];
        const bool has_final = p.final != 0;
        const int want_i = !has_final ? group : group == 0 ? 5 : group <= 2 ? 6 : 7;
        const bool plain_initial = p.initial == 1 || (p.initial == 16 && !has_final); // ㄱ; ㅋ without final
        const int want_m = !has_final ? (plain_initial ? 0 : 1) : (p.initial == 1 ? 2 : 3);
        ASSERT_EQ(p.initial_set, want_i) << std::hex << code;
        ASSERT_EQ(p.medial_set, want_m) << std::hex << code;
        ASSERT_EQ(p.final_set, final_set_by_vowel[p.medial]) << std::hex << code;
    }
}

// Where the jamo of a syllable stand over each other, a free row keeps them apart: over
// a vowel with its bar on row 7 and a final (ㅜ ㅠ ㅝ ㅞ ㅟ) the consonant ends on row 5,
// else 원 reads as 뭔 and 튄 shows a double bar; under ㅝ ㅞ ㅟ row 9 stays free between
// the stem and the final (뛸, 쉽).
TEST(Fonts, StackedJamoKeepAFreeRowBetweenThem)
{
    for (int s = 0; s < johab::syllable_count; ++s) {
        if (s % johab::final_count == 0) continue; // no final
        const int medial = s / johab::final_count % johab::medial_count + 1;
        const bool bar_on_row_7 = medial >= 14 && medial <= 18;
        const bool compound = medial >= 15 && medial <= 17;
        if (!bar_on_row_7) continue;
        const uint16_t code = johab::syllable_code(s);
        const SyllableParts p = syllable_parts(code);
        const uint8_t* initial = &initial_glyphs[(p.initial_set * 20 + p.initial) * 32];
        for (int row = 6; row < 16; ++row) {
            ASSERT_EQ(initial[row * 2] | initial[row * 2 + 1], 0)
                << "syllable " << s << ": the consonant reaches row " << row;
        }
        if (!compound) continue;
        uint8_t glyph[32];
        compose_syllable(code, glyph);
        ASSERT_EQ(glyph[9 * 2] | glyph[9 * 2 + 1], 0) << "syllable " << s << ": row 9";
    }
}

// The cell at zero-based (cell_x, cell_y) against 8 columns of a bitmap, one byte a row.
std::string cell_against_bits(int cell_x, int cell_y, const uint8_t* bits, int stride, int foreground,
                              int background)
{
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int want = (bits[row * stride] >> (7 - column)) & 1 ? foreground : background;
            const int got = raster.pixels[cell_y * cell_height + row][cell_x * cell_width + column];
            if (got != want) {
                return "cell " + std::to_string(cell_x) + "," + std::to_string(cell_y) + " pixel " +
                       std::to_string(column) + "," + std::to_string(row) + " is " + std::to_string(got);
            }
        }
    }
    return "";
}

TEST(DrawTextRun, LatinBytesSyllablesAndTheirCells)
{
    paint_whole_picture(5);
    const std::string text =
        std::string("A") + std::string("한"_johab) + "\x01\x7f" + std::string("\x84\x41");
    draw_text_run(5, 3, 14, 1, text); // cells 4 ... 9 of row 2, zero-based
    EXPECT_EQ(cell_against_bits(4, 2, &latin_font['A' * 16], 1, 14, 1), "");
    uint8_t glyph[32];
    compose_syllable(0xD065, glyph);
    EXPECT_EQ(cell_against_bits(5, 2, &glyph[0], 2, 14, 1), "");
    EXPECT_EQ(cell_against_bits(6, 2, &glyph[1], 2, 14, 1), "");
    EXPECT_EQ(cell_against_bits(7, 2, &latin_font[0x01 * 16], 1, 14, 1), "") << "a control byte is a glyph";
    EXPECT_EQ(cell_against_bits(8, 2, &latin_font[0x7f * 16], 1, 14, 1), "");
    const uint8_t blank[32] = {};
    EXPECT_EQ(cell_against_bits(9, 2, blank, 2, 14, 1), "") << "the all-fill code is blank";
    EXPECT_EQ(cell_against_bits(10, 2, blank, 2, 14, 1), "");

    // Nothing else changed, and drawing again over other pixels gives the same cells.
    Pixels want = snapshot();
    for (int y = 32; y < 48; ++y) {
        for (int x = 32; x < 88; ++x) raster.pixels[y][x] = 5;
    }
    EXPECT_EQ(compare_pictures(snapshot(), Pixels(sizeof raster.pixels, 5)), "");
    paint_whole_picture(9);
    draw_text_run(5, 3, 14, 1, text);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (y < 32 || y >= 48 || x < 32 || x >= 88) want[static_cast<size_t>(y) * screen_width + x] = 9;
        }
    }
    EXPECT_EQ(compare_pictures(snapshot(), want), "");
}

TEST(DrawTextRun, JamoAloneComeFromTheSetsOfTheirSimpleSyllables)
{
    uint8_t glyph[32];
    compose_syllable(0x8841, glyph); // ㄱ alone: initial set 0, as in 가
    EXPECT_EQ(std::string(glyph, glyph + 32),
              std::string(&initial_glyphs[(0 * 20 + 1) * 32], &initial_glyphs[(0 * 20 + 1) * 32] + 32));
    compose_syllable(0x8461, glyph); // ㅏ alone: medial set 0
    EXPECT_EQ(std::string(glyph, glyph + 32),
              std::string(&medial_glyphs[(0 * 22 + 1) * 32], &medial_glyphs[(0 * 22 + 1) * 32] + 32));
}

// A text ending in a lead byte: one blank cell in the background, and not a byte read
// beyond the text (the text lies at the very end of its own allocation).
TEST(DrawTextRun, LeadByteAtTheEndIsOneBlankCell)
{
    const std::unique_ptr<char[]> text(new char[2]{'A', '\x88'});
    paint_whole_picture(5);
    draw_text_run(10, 3, 14, 1, std::string_view(text.get(), 2));
    const uint8_t blank[16] = {};
    EXPECT_EQ(cell_against_bits(9, 2, &latin_font['A' * 16], 1, 14, 1), "");
    EXPECT_EQ(cell_against_bits(10, 2, blank, 1, 14, 1), "");
    EXPECT_EQ(raster.pixels[32][88], 5) << "the cell after it is untouched";
}

// Text that runs off the screen paints only its visible pixels: the guard colour stays
// everywhere outside the expected area, and every pixel inside is painted.
TEST(DrawTextRun, TextOffTheScreenIsClipped)
{
    struct Case {
        const char* name;
        int16_t column, row;
        std::string text;
        int x0, y0, x1, y1; // painted area; empty when x0 > x1
    };
    const std::string syllables = std::string("가나다라마바사아자차"_johab);
    const Case cases[] = {
        {"syllables past column 80", 75, 5, syllables, 592, 64, 639, 79},
        {"a syllable in columns 80 and 81", 80, 7, std::string("가"_johab), 632, 96, 639, 111},
        {"letters left of column 1", -2, 5, "ABCDE", 0, 64, 15, 79},
        {"a syllable in columns 0 and 1", 0, 5, std::string("가"_johab), 0, 64, 7, 79},
        {"row 31", 1, 31, "AB", 1, 0, 0, 0},
        {"row 0", 1, 0, "AB", 1, 0, 0, 0},
        {"far right", 32000, 3, "AB", 1, 0, 0, 0},
        {"far left", -32000, 3, "AB", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paint_whole_picture(5);
        draw_text_run(c.column, c.row, 14, 1, c.text);
        Pixels got = snapshot();
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                const uint8_t p = pixel(got, x, y);
                ASSERT_TRUE(inside ? p != 5 : p == 5) << "at " << x << "," << y;
            }
        }
    }

    // The visible half of a clipped syllable is the syllable's own half.
    paint_whole_picture(5);
    draw_text_run(80, 7, 14, 1, "가"_johab);
    uint8_t glyph[32];
    compose_syllable(0x8861, glyph);
    EXPECT_EQ(cell_against_bits(79, 6, &glyph[0], 2, 14, 1), "");
    draw_text_run(0, 5, 14, 1, "가"_johab);
    EXPECT_EQ(cell_against_bits(0, 4, &glyph[1], 2, 14, 1), "");
}

} // namespace
