// Every paint path against the portable one, pixel for pixel: the vector paints must be
// indistinguishable from it for every colour pair, every bitmap byte in every place of a
// row, at any column (aligned to the vectors or not), and through raster_paint's choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/glyph.h"
#include "console/paint.h"
#include "console/raster.h"
#include "tests/console/picture.h"

namespace {

const char* name_of(PaintPath path)
{
    switch (path) {
    case PaintPath::portable:
        return "portable";
    case PaintPath::sse2:
        return "sse2";
    case PaintPath::ssse3:
        return "ssse3";
    }
    return "?";
}

// A picture of many colours, so that a pixel left unpainted or painted twice shows.
void scramble_picture()
{
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) raster.pixels[y][x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
}

// The pixels of a paint's area and a one-pixel ring around it (as far as the picture goes).
Pixels area_and_ring(int x, int y, int width)
{
    Pixels pixels;
    for (int row = std::max(y - 1, 0); row <= std::min(y + 16, screen_height - 1); ++row)
        for (int column = std::max(x - 1, 0); column <= std::min(x + width, screen_width - 1); ++column)
            pixels.push_back(raster.pixels[row][column]);
    return pixels;
}

using Bitmap = std::array<uint8_t, 32>;

// Bitmaps that between them hold every byte value at every byte of a 16-row glyph.
std::vector<Bitmap> every_byte_everywhere()
{
    std::vector<Bitmap> bitmaps;
    for (int start = 0; start < 256; ++start) {
        Bitmap bits{};
        for (int k = 0; k < 32; ++k) bits[k] = static_cast<uint8_t>(start + k * 37);
        bitmaps.push_back(bits);
    }
    return bitmaps;
}

class PaintPaths : public testing::TestWithParam<PaintPath> {
protected:
    void SetUp() override
    {
        if (!paint_path_runs(GetParam()))
            GTEST_SKIP() << name_of(GetParam()) << " paint: not in this build, or this processor lacks it";
    }
    void TearDown() override { raster_paint_path = fastest_paint_path(); }
};

TEST_P(PaintPaths, PaintExactlyWhatThePortablePaintPaints)
{
    struct Place {
        int x, y;
    };
    // Aligned and unaligned columns, and the picture's last cell, whose rows end the picture.
    const Place places[] = {{0, 0}, {3, 17}, {320, 240}, {632, 464}, {624, 464}};
    struct Case {
        Bitmap bits;
        uint8_t fg, bg;
    };
    // Every byte value in every place of the glyph in three colour pairs, and every colour
    // pair with a few bitmaps.
    std::vector<Case> cases;
    for (const Bitmap& bits : every_byte_everywhere())
        for (const auto& [fg, bg] : {std::pair{15, 1}, std::pair{0, 15}, std::pair{9, 9}})
            cases.push_back({bits, static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)});
    std::mt19937 random(13);
    for (int colours = 0; colours < 256; ++colours) {
        for (int n = 0; n < 3; ++n) {
            Case c{{}, static_cast<uint8_t>(colours >> 4), static_cast<uint8_t>(colours & 15)};
            for (uint8_t& b : c.bits) b = static_cast<uint8_t>(random());
            cases.push_back(c);
        }
    }
    for (const int width : {8, 16}) {
        for (const Place& place : places) {
            if (place.x + width > screen_width) continue;
            uint8_t* to = &raster.pixels[place.y][place.x];
            // Each paint over an area and ring of one guard colour: it must change exactly the area.
            const auto paint = [&](PaintPath path, const Case& c) {
                raster_fill(place.x - 1, place.y - 1, place.x + width, place.y + 16, 5);
                paint_with(path, to, width, c.fg, c.bg, c.bits.data());
                return area_and_ring(place.x, place.y, width);
            };
            for (const Case& c : cases) {
                const Pixels got = paint(GetParam(), c);
                const Pixels want = paint(PaintPath::portable, c);
                const auto first = std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
                ASSERT_TRUE(got == want)
                    << "pixel " << first << " of the area and its ring differs; width " << width << " at " << place.x << "," << place.y << ", colours " << int{c.fg}
                    << " on " << int{c.bg};
            }
        }
    }
}

TEST_P(PaintPaths, DrawTextAsThePortablePaintDrawsIt)
{
    // Latin and syllables, whole and cut off at every edge of the picture.
    std::string text = "Az~ 0";
    for (const uint16_t code : {0x8861, 0xD065, 0x8B69, 0xA6CA, 0xB781, 0x8441}) {
        text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
    }
    struct Run {
        int16_t column, row, foreground, background;
    };
    const Run runs[] = {{1, 1, 15, 1}, {30, 12, 0, 15}, {70, 30, 7, 8}, {-3, 0, 14, 2}, {5, 31, 3, 4}};
    const auto draw = [&] {
        scramble_picture();
        for (const Run& run : runs) draw_text_run(run.column, run.row, run.foreground, run.background, text);
        return snapshot();
    };
    raster_paint_path = PaintPath::portable;
    const Pixels want = draw();
    raster_paint_path = GetParam();
    EXPECT_EQ(compare_pictures(draw(), want), "");
}

INSTANTIATE_TEST_SUITE_P(Vector, PaintPaths, testing::Values(PaintPath::sse2, PaintPath::ssse3),
                         [](const testing::TestParamInfo<PaintPath>& param) { return name_of(param.param); });

// The path this processor must run, from its own features: every x86-64 build has the SSE2
// and SSSE3 paths, so a build that lost one, or a choice that ignores the processor, shows.
PaintPath path_for_this_processor()
{
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") ? PaintPath::ssse3 : PaintPath::sse2;
#else
    return PaintPath::portable;
#endif
}

TEST(PaintPath, TheFastestIsTheOneTheProcessorSelectsAndRasterPaintStartsWithIt)
{
    EXPECT_EQ(name_of(fastest_paint_path()), std::string(name_of(path_for_this_processor())));
    EXPECT_EQ(raster_paint_path, fastest_paint_path());
}

} // namespace
