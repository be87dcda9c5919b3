// draw_text_run and print_text on arbitrary bytes, at any cell, in any colours 0 ... 15,
// over a picture of arbitrary colours.
//
// Input: a mode byte (bit 0: print_text instead of draw_text_run; bit 1: a stray scroll
// window), column and row as 16-bit numbers, a colour byte, then the text.
//
// draw_text_run must paint exactly the cells that the text covers, byte i in the cell of
// column + i, with nothing but the two colours in them, whatever the picture held before;
// every other pixel stays. print_text must leave the cursor just behind the last piece (a
// line break: column 1 of the next row, held at the window's bottom) and, where nothing
// scrolled, paint only the cells of its pieces. The console's text keeps what each drawn
// cell shows in its colours, and reads back as 30 lines of 80 cells whatever was drawn.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyph.h"
#include "console/int16.h"
#include "console/johab.h"
#include "console/raster.h"
#include "console/screen_text.h"
#include "check.h"

namespace {

RasterState scrambled; // made once: the picture that every input draws over
RasterState before;
RasterState clean;
bool covered[screen_height][screen_width];
bool row_touched[screen_height];

// Marks the cells of a text of `length` bytes drawn from 1-based (column, row).
void cover_run(long column, long row, std::size_t length)
{
    const long y0 = (row - 1) * 16;
    for (std::size_t i = 0; i < length; ++i) {
        const long x0 = (column - 1 + static_cast<long>(i)) * 8;
        for (long y = y0; y < y0 + 16; ++y)
            for (long x = x0; x < x0 + 8; ++x)
                if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) covered[y][x] = row_touched[y] = true;
    }
}

// Colours from a simple generator.
void scramble_picture(RasterState& picture, uint32_t seed)
{
    for (auto& line : picture.pixels)
        for (uint8_t& pixel : line) {
            seed = seed * 1103515245u + 12345u;
            pixel = static_cast<uint8_t>(seed >> 28);
        }
}

// Outside the covered cells nothing changed; inside, only the two colours stand.
void check_painted(int foreground, int background)
{
    for (int y = 0; y < screen_height; ++y) {
        if (!row_touched[y]) {
            CHECK(std::memcmp(raster.pixels[y], before.pixels[y], screen_width) == 0);
            continue;
        }
        for (int x = 0; x < screen_width; ++x) {
            const uint8_t pixel = raster.pixels[y][x];
            if (covered[y][x])
                CHECK(pixel == foreground || pixel == background);
            else
                CHECK(pixel == before.pixels[y][x]);
        }
    }
}

// Every line of the screen's text covers 80 cells: a Korean character two, any other one.
void check_screen_text()
{
    const std::string text = screen_as_text();
    int lines = 0;
    int cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            CHECK(cells == screen_columns);
            ++lines;
            cells = 0;
            ++i;
            continue;
        }
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        CHECK(i + length <= text.size());
        char32_t c = b;
        if (length == 3)
            c = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        const bool wide = (c >= johab::first_syllable && c <= johab::last_syllable) ||
                          (c >= johab::first_compat_consonant && c <= johab::last_compat_vowel);
        cells += wide ? 2 : 1;
        i += length;
    }
    CHECK(lines == screen_rows && cells == 0);
}

// The cells a draw covered hold a character (or half a syllable) in its colours.
void check_cells_kept(int foreground, int background)
{
    for (int cy = 0; cy < screen_rows; ++cy)
        for (int cx = 0; cx < screen_columns; ++cx) {
            if (!covered[cy * 16][cx * 8]) continue;
            const TextCell& cell = screen_text.cells[cy][cx];
            CHECK(cell.shows == CellShows::latin || cell.shows == CellShows::syllable_left ||
                  cell.shows == CellShows::syllable_right);
            CHECK(cell.foreground == foreground && cell.background == background);
            CHECK(!cell.inverted && !cell.edged);
        }
}

void clear_cover()
{
    std::memset(covered, 0, sizeof covered);
    std::memset(row_touched, 0, sizeof row_touched);
}

void check_draw_text_run(int16_t column, int16_t row, int foreground, int background, std::string_view text)
{
    clear_cover();
    cover_run(column, row, text.size());
    draw_text_run(column, row, static_cast<int16_t>(foreground), static_cast<int16_t>(background), text);
    check_painted(foreground, background);
    check_cells_kept(foreground, background);
    check_screen_text();

    // The same text over a picture of one colour paints the same pixels in its cells.
    std::memcpy(&clean, &raster, sizeof raster);
    raster_fill(0, 0, screen_width - 1, screen_height - 1, 0);
    draw_text_run(column, row, static_cast<int16_t>(foreground), static_cast<int16_t>(background), text);
    for (int y = 0; y < screen_height; ++y)
        if (row_touched[y])
            for (int x = 0; x < screen_width; ++x)
                if (covered[y][x]) CHECK(raster.pixels[y][x] == clean.pixels[y][x]);
}

void check_print_text(int16_t column, int16_t row, int foreground, int background, bool stray_window,
                      std::string_view text)
{
    if (stray_window) set_window(wrap16(row / 3), wrap16(column / 3)); // the window is outside the contract
    set_cursor(column, row);
    set_colors(static_cast<int16_t>(foreground), static_cast<int16_t>(background));
    const int16_t top = console.window_top;
    const int16_t bottom = console.window_bottom;

    // Where each piece goes, and where the cursor ends.
    clear_cover();
    int16_t expect_column = column;
    int16_t expect_row = row;
    bool scrolled = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find("\\n", start);
        const std::size_t length = (found == std::string_view::npos ? text.size() : found) - start;
        if (!scrolled) cover_run(expect_column, expect_row, length);
        if (found == std::string_view::npos) {
            expect_column = wrap16(expect_column + static_cast<long>(length));
            break;
        }
        expect_column = 1;
        expect_row = wrap16(expect_row + 1);
        if (expect_row > bottom) {
            expect_row = bottom;
            scrolled = true;
        }
        start = found + 2;
    }

    print_text(text);
    CHECK(console.column == expect_column);
    CHECK(console.row == expect_row);
    CHECK(console.window_top == top && console.window_bottom == bottom);
    CHECK(console.foreground == foreground && console.background == background);
    if (!scrolled) check_painted(foreground, background);
    check_screen_text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 6) return 0;
    const uint8_t mode = data[0];
    const auto column = static_cast<int16_t>(data[1] | data[2] << 8);
    const auto row = static_cast<int16_t>(data[3] | data[4] << 8);
    const int foreground = data[5] & 15;
    const int background = data[5] >> 4;
    const std::string_view text(reinterpret_cast<const char*>(data) + 6, size - 6);

    static const bool ready = (scramble_picture(scrambled, 2654435761u), true);
    (void)ready;
    clear_screen(0);
    std::memcpy(&raster, &scrambled, sizeof raster);
    std::memcpy(&before, &raster, sizeof raster);
    if (mode & 1)
        check_print_text(column, row, foreground, background, (mode & 2) != 0, text);
    else
        check_draw_text_run(column, row, foreground, background, text);
    return 0;
}
