// The raster operations: exact areas, opaque painting, and clipping at every edge.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <vector>

#include "console/raster.h"
#include "tests/console/picture.h"

namespace {

// The fill and paint tests lay this colour down first. It differs from 12, 14 and 1, which they
// then draw with, so both a missed pixel and one painted outside the area show as differences.
constexpr uint8_t guard = 5;

// A bitmap whose rows differ, so that a row or byte painted in the wrong place shows.
constexpr uint8_t pattern16[32] = {0x80, 0x01, 0xC0, 0x03, 0xE0, 0x07, 0xF0, 0x0F, 0xF8, 0x1F, 0xFC,
                                   0x3F, 0xFE, 0x7F, 0xFF, 0xFF, 0x00, 0x00, 0x81, 0x18, 0x42, 0x24,
                                   0x24, 0x42, 0x18, 0x81, 0xAA, 0x55, 0x55, 0xAA, 0x0F, 0xF0};
constexpr uint8_t pattern8[16] = {0x80, 0x01, 0xC3, 0x3C, 0xFF, 0x00, 0xAA, 0x55,
                                  0x18, 0x24, 0x42, 0x81, 0xF0, 0x0F, 0x7E, 0x01};

// What painting the bitmap at (x, y) leaves on a picture of guard colour, pixel by pixel.
Pixels painted_by_hand(int x, int y, int width, uint8_t foreground, uint8_t background, const uint8_t* bits)
{
    Pixels want(static_cast<size_t>(screen_width) * screen_height, guard);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < width; ++column) {
            // Wide sums, because the cases reach INT_MAX: adding a column in int would overflow,
            // while here the pixel just lies past the right edge and is skipped.
            const long long px = static_cast<long long>(x) + column;
            const long long py = static_cast<long long>(y) + row;
            if (px < 0 || py < 0 || px >= screen_width || py >= screen_height) continue;
            // A row takes width / 8 bytes, and bit 7 is the leftmost pixel of a byte. With width
            // 16, row 2 and column 13 the index is 2 * 2 + 1 = 5; pattern16 holds 0x07 there, and
            // shifted right by 7 - 5 = 2 its lowest bit is 1, so the pixel is foreground.
            const int byte = bits[row * (width / 8) + column / 8];
            want[static_cast<size_t>(py) * screen_width + static_cast<size_t>(px)] =
                (byte >> (7 - column % 8)) & 1 ? foreground : background;
        }
    }
    return want;
}

TEST(Raster, ResetMakesEveryPixelColourZero)
{
    paint_whole_picture(9);
    raster_reset();
    EXPECT_EQ(compare_pictures(snapshot(), Pixels(sizeof raster.pixels, 0)), "");
}

TEST(Raster, FillCoversItsCornersAndClipsToThePicture)
{
    struct Case {
        int x0, y0, x1, y1;
        int want_x0, want_y0, want_x1, want_y1; // the area filled; empty when want_x0 > want_x1
    };
    // Both ends of a range belong to the area, so 8 to 15 is 8 pixels wide and 0 to 20 is 21. The
    // width from INT_MIN to INT_MAX does not fit an int.
    const Case cases[] = {
        {10, 20, 10, 20, 10, 20, 10, 20},               // one pixel
        {0, 0, 639, 479, 0, 0, 639, 479},               // whole picture
        {3, 4, 9, 30, 3, 4, 9, 30},                     // inside
        {-50, -7, 5, 2, 0, 0, 5, 2},                    // over the top-left corner
        {630, 470, 700, 900, 630, 470, 639, 479},       // over the bottom-right corner
        {INT_MIN, 100, INT_MAX, 100, 0, 100, 639, 100}, // extreme bounds
        {-5, 30, 700, 47, 0, 30, 639, 47},              // full rows in a band
        {8, 5, 15, 6, 8, 5, 15, 6},                     // part rows of 8, 9, 16 and 21 pixels
        {8, 5, 16, 6, 8, 5, 16, 6},
        {8, 5, 23, 6, 8, 5, 23, 6},
        {0, 0, 20, 479, 0, 0, 20, 479},
        {640, 0, 700, 479, 1, 0, 0, 0},                 // right of the picture
        {0, -30, 639, -1, 1, 0, 0, 0},                  // above the picture
        {20, 10, 19, 10, 1, 0, 0, 0},                   // x1 before x0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.x0 << "," << c.y0 << " .. " << c.x1 << "," << c.y1);
        paint_whole_picture(guard);
        raster_fill(c.x0, c.y0, c.x1, c.y1, 12);
        Pixels want(sizeof raster.pixels, guard);
        // The columns alone mark an empty area: 1, 0, 0, 0 still spans row 0, but its columns run
        // from 1 to 0, so want stays guard all over.
        for (int y = c.want_y0; y <= c.want_y1 && c.want_x0 <= c.want_x1; ++y) {
            for (int x = c.want_x0; x <= c.want_x1; ++x) want[static_cast<size_t>(y) * screen_width + x] = 12;
        }
        EXPECT_EQ(compare_pictures(snapshot(), want), "");
    }
}

TEST(Raster, PaintIsOpaqueExactAndClippedAtEveryEdge)
{
    struct Case {
        int x, y, width;
    };
    // At x = -5 with width 16, columns 5 to 15 remain and land on x 0 to 10, so the visible part
    // begins inside a byte. At (-15, -15) only the bitmap's last pixel is left, at (639, 479) only
    // its first.
    const Case cases[] = {
        {0, 0, 16},     {624, 464, 16},   {312, 200, 8},   {632, 464, 8}, // inside, at the corners
        {-5, 40, 16},   {-12, 40, 8},     {630, 40, 16},   {636, 40, 8},  // over the left and right edges
        {100, -9, 16},  {100, -1, 8},     {100, 470, 16},  {100, 479, 8}, // over the top and bottom edges
        {-15, -15, 16}, {639, 479, 16},   {-7, 475, 8},    {635, -3, 8},  // over the corners
        {640, 10, 16},  {-16, 10, 16},    {-8, 10, 8},     {10, 480, 8},  // just outside
        {10, -16, 16},  {INT_MIN, 0, 16}, {INT_MAX, 0, 8}, {0, INT_MAX, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paint at " << c.x << "," << c.y << " width " << c.width);
        const uint8_t* bits = c.width == 16 ? pattern16 : pattern8;
        paint_whole_picture(guard);
        raster_paint(c.x, c.y, c.width, 14, 1, bits);
        // Opaque means that a clear bit must give the background, 1 here, and not leave guard
        // showing through.
        EXPECT_EQ(compare_pictures(snapshot(), painted_by_hand(c.x, c.y, c.width, 14, 1, bits)), "");
    }
}

TEST(Raster, ColourNumbersAreTakenModuloSixteen)
{
    paint_whole_picture(guard);
    // 30 stands for 14 and -15 for 1. The negative number is the harder one: -15 % 16 is -15 in
    // C++, while its low four bits are 1.
    raster_paint(0, 0, 16, 14 + 16, 1 - 16, pattern16);
    EXPECT_EQ(compare_pictures(snapshot(), painted_by_hand(0, 0, 16, 14, 1, pattern16)), "");
    // 0x1F3 is 499 = 31 * 16 + 3, hence colour 3; the number is also too large for a byte.
    raster_fill(0, 0, 639, 479, 0x1F3);
    EXPECT_EQ(compare_pictures(snapshot(), Pixels(sizeof raster.pixels, 3)), "");
}

TEST(Raster, ComplementTurnsEachColourOfTheCellIntoFifteenMinusIt)
{
    struct Case {
        int x, y;
    };
    // At (636, -10) only columns 636 to 639 and rows 0 to 5 of the 8 by 16 cell are in the
    // picture. The last three cells lie just outside, and there nothing may change.
    const Case cases[] = {{0, 0}, {632, 464}, {-3, 8}, {636, -10}, {320, 472}, {-8, 0}, {640, 0}, {0, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "complement at " << c.x << "," << c.y);
        // The 3 * y shifts each row against the one above, so the 16 rows of a whole cell hold all
        // sixteen colours between them.
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x)
                raster.pixels[y][x] = static_cast<uint8_t>((x + 3 * y) % 16);
        }
        const Pixels before = snapshot();
        raster_complement(c.x, c.y);
        Pixels want = before;
        for (int y = std::max(c.y, 0); y < std::min(c.y + 16, screen_height); ++y) {
            for (int x = std::max(c.x, 0); x < std::min(c.x + 8, screen_width); ++x) {
                want[static_cast<size_t>(y) * screen_width + x] =
                    static_cast<uint8_t>(15 - pixel(before, x, y));
            }
        }
        EXPECT_EQ(compare_pictures(snapshot(), want), "");
        // 15 - (15 - c) is c, so a second call must bring the picture back, also where an edge
        // cuts the cell.
        raster_complement(c.x, c.y);
        EXPECT_EQ(compare_pictures(snapshot(), before), "") << "twice restores";
    }
}

TEST(Raster, MoveUpShiftsWholeRowsByOneCellHeight)
{
    struct Case {
        int y_first, y_last;
        int want_first, want_last; // the source rows that move
    };
    const Case cases[] = {
        {16, 479, 16, 479},                    // the whole console window
        {80, 159, 80, 159},                    // a band inside
        {0, 40, 16, 40},                       // rows above 16 have nowhere to go
        {400, 600, 400, 479}, {100, 99, 1, 0}, // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.y_first << " .. " << c.y_last);
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x)
                raster.pixels[y][x] = static_cast<uint8_t>((x / 7 + y) % 16);
        }
        const Pixels before = snapshot();
        raster_move_up(c.y_first, c.y_last);
        Pixels want = before;
        // Row y goes to y - 16. Reading from before keeps the overlap of source and target rows
        // out of the expected picture. Rows on which no source lands keep their content: for 16 to
        // 479 these are 464 to 479.
        for (int y = c.want_first; y <= c.want_last; ++y) {
            for (int x = 0; x < screen_width; ++x)
                want[static_cast<size_t>(y - 16) * screen_width + x] = pixel(before, x, y);
        }
        EXPECT_EQ(compare_pictures(snapshot(), want), "");
    }
}

TEST(Raster, EveryChangeMovesTheGeneration)
{
    uint32_t last = raster.generation;
    // Each call also takes the current generation as the new mark, so a check covers just the
    // changes since the check before it.
    auto moved = [&last] {
        const bool changed = raster.generation != last;
        last = raster.generation;
        return changed;
    };
    raster_reset();
    EXPECT_TRUE(moved()) << "reset";
    raster_fill(1, 1, 2, 2, 3);
    EXPECT_TRUE(moved()) << "fill";
    raster_paint(8, 8, 16, 1, 2, pattern16);
    EXPECT_TRUE(moved()) << "paint 16";
    raster_paint(-4, 8, 8, 1, 2, pattern8);
    EXPECT_TRUE(moved()) << "clipped paint";
    raster_complement(0, 0);
    EXPECT_TRUE(moved()) << "complement";
    raster_move_up(16, 479);
    EXPECT_TRUE(moved()) << "move";
}

// The band a host presents: exactly the rows and columns that differ from what it shows,
// and what it shows up to date after, so that the next band starts from there.
TEST(Raster, TheChangedBandIsWhatDiffersFromWhatIsShown)
{
    struct Case {
        const char* what;
        std::vector<std::array<int, 2>> changed; // pixels (x, y) that differ
        RasterBand want;
    };
    // A band is the smallest rectangle round the changed pixels, ends included: (10, 300) and
    // (600, 20) give rows 20 to 300 and columns 10 to 600. With no change the top lies beyond the
    // bottom, 480 against -1.
    const Case cases[] = {
        {"nothing", {}, {screen_height, -1, screen_width, -1}},
        {"one pixel in a corner", {{639, 479}}, {479, 479, 639, 639}},
        {"the first pixel", {{0, 0}}, {0, 0, 0, 0}},
        {"two apart", {{10, 300}, {600, 20}}, {20, 300, 10, 600}},
        {"a cell", {{80, 32}, {87, 47}}, {32, 47, 80, 87}},
    };
    for (const Case& c : cases) {
        // Static because it holds a whole picture, which is much for a stack. The copy from raster
        // below sets it anew for each case, so nothing carries over.
        static RasterState shown;
        paint_whole_picture(3);
        shown = raster;
        // Written straight into the pixels, so the generation stays the same in both states and
        // the band has to come from the pixels themselves.
        for (const auto& [x, y] : c.changed) raster.pixels[y][x] = 12;
        const RasterBand got = take_changed_band(raster, shown, false);
        EXPECT_EQ(got.top, c.want.top) << c.what;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.what;
        EXPECT_EQ(got.left, c.want.left) << c.what;
        EXPECT_EQ(got.right, c.want.right) << c.what;
        EXPECT_EQ(std::memcmp(shown.pixels, raster.pixels, sizeof raster.pixels), 0)
            << c.what << ": shown is behind";
        const RasterBand again = take_changed_band(raster, shown, false);
        EXPECT_LT(again.bottom, again.top) << c.what << ": a second look finds nothing";
        // The two states are equal by now, yet with true the band must be the whole picture.
        const RasterBand whole = take_changed_band(raster, shown, true);
        EXPECT_EQ(whole.top, 0);
        EXPECT_EQ(whole.bottom, screen_height - 1);
        EXPECT_EQ(whole.left, 0);
        EXPECT_EQ(whole.right, screen_width - 1);
    }
}

} // namespace
