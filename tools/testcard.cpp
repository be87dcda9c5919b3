// quadh-testcard OUT.png: draws one picture that shows the Latin font, every jamo glyph of
// every set, at least one syllable of every set combination the composer can choose, and
// sample text, and writes it as a PNG. It is the reference picture of the fonts and the
// composer: tests/console/testcard.png is its output, compared pixel for pixel by the tests.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/fonts.h"
#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "host/common/png.h"

namespace {

constexpr int16_t label_colour = palette::light_cyan;
constexpr int16_t glyph_colour = palette::white;
constexpr int16_t sample_foreground = palette::white;
constexpr int16_t sample_background = palette::blue;

std::string syllable_text(uint16_t code)
{
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

void draw_label(int16_t row, const char* label)
{
    draw_text_run(4, row, label_colour, palette::black, label);
}

// Glyphs 1 ... count of each set of a jamo font, one set a row, drawn as they are.
void draw_jamo_sets(int16_t first_row, char letter, const uint8_t* font, int sets, int glyphs_per_set)
{
    for (int set = 0; set < sets; ++set) {
        const auto row = static_cast<int16_t>(first_row + set);
        const char label[3] = {letter, static_cast<char>('0' + set), 0};
        draw_label(row, label);
        for (int glyph = 1; glyph < glyphs_per_set; ++glyph) {
            draw_glyph16(static_cast<int16_t>(6 + 2 * (glyph - 1)), static_cast<int16_t>(row - 1),
                         glyph_colour, palette::black, &font[(set * glyphs_per_set + glyph) * jamo_glyph_bytes]);
        }
    }
}

// For each combination of sets (initial, medial, and final when there is one) that some
// modern syllable gets, three of its syllables: the first, a middle one and the last.
std::vector<std::vector<uint16_t>> syllables_by_set_combination()
{
    std::vector<int> keys;
    std::vector<std::vector<uint16_t>> groups;
    for (int s = 0; s < johab::syllable_count; ++s) {
        const uint16_t code = johab::syllable_code(s);
        const SyllableParts p = syllable_parts(code);
        const int key = p.initial_set * 100 + p.medial_set * 10 + (p.final != 0 ? p.final_set : 9);
        std::size_t g = 0;
        while (g < keys.size() && keys[g] != key) ++g;
        if (g == keys.size()) {
            keys.push_back(key);
            groups.emplace_back();
        }
        groups[g].push_back(code);
    }
    std::vector<std::vector<uint16_t>> chosen;
    for (const auto& group : groups) chosen.push_back({group.front(), group[group.size() / 2], group.back()});
    return chosen;
}

void draw_set_combinations(int16_t first_row)
{
    draw_label(first_row, "IMF");
    int16_t column = 8;
    int16_t row = first_row;
    int colour = 0;
    for (const auto& group : syllables_by_set_combination()) {
        if (column + 6 > 78) {
            column = 8;
            ++row;
        }
        std::string text;
        for (uint16_t code : group) text += syllable_text(code);
        draw_text_run(column, row, colour % 2 == 0 ? palette::yellow : palette::light_green, palette::black, text);
        column = static_cast<int16_t>(column + 6);
        ++colour;
    }
}

void draw_samples()
{
    struct Sample {
        int16_t column, row;
        std::string_view text;
    };
    const Sample samples[] = {
        {47, 6, "다람쥐 헌 쳇바퀴에 타고파."_johab},
        {47, 7, "키스의 고유조건은 입술끼리"_johab},
        {47, 8, "만나야 하고 특별한 기술은"_johab},
        {47, 9, "필요치 않다."_johab},
        {47, 10, "최강 쿼드홀에 오신 것을"_johab},
        {47, 11, "환영합니다! 돈: 6000"_johab},
        {47, 12, "뷁 꽉 의 와 글 한 까 각 가"_johab},
        {47, 13, "ㄱ ㄲ ㄳ ㅏ ㅢ ㅄ ㅎ　끝"_johab},
        {51, 15, "The quick brown fox jumps"},
        {51, 16, "over the lazy dog. 012345"},
        {51, 17, "THE QUICK BROWN FOX JUMPS"},
        {51, 18, "[a+b]*{c-d}/e=f<g>h?i|j~k"},
        {63, 20, "게임대표 1: 없음"_johab},
        {63, 21, "면적  500"_johab},
        {63, 22, "인간관계  300"_johab},
        {63, 23, "명성 -12"_johab},
        {4, 28, "1. 게임 사기  2. 모니터 교체  3. 영업하기  4. 선수 스카웃  8. 끝내기"_johab},
    };
    for (const Sample& s : samples)
        draw_text_run(s.column, s.row, sample_foreground, sample_background, s.text);
}

void draw_test_card()
{
    clear_screen(palette::black);
    draw_border(palette::dark_grey);
    draw_text_run(4, 2, palette::black, palette::light_grey, " quadh test card ");

    // Latin font, 0x00 ... 0x7F in two rows of 64.
    for (int half = 0; half < 2; ++half) {
        const auto row = static_cast<int16_t>(3 + half);
        draw_label(row, half == 0 ? "00" : "40");
        std::string text;
        for (int b = 0; b < 64; ++b) text += static_cast<char>(half * 64 + b);
        draw_text_run(8, row, glyph_colour, palette::black, text);
    }

    draw_jamo_sets(6, 'I', initial_glyphs, initial_sets, initial_glyphs_per_set);
    draw_jamo_sets(15, 'M', medial_glyphs, medial_sets, medial_glyphs_per_set);
    draw_jamo_sets(20, 'F', final_glyphs, final_sets, final_glyphs_per_set);
    draw_set_combinations(25);
    draw_samples();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quadh-testcard OUT.png\n");
        return 2;
    }
    draw_test_card();
    const std::string error = write_png(argv[1], raster);
    if (!error.empty()) {
        std::fprintf(stderr, "quadh-testcard: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
