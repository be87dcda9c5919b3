// The console: cursor movement and line breaks of print_text, scrolling, the border, cell
// inversion and what clear_screen resets. Expected pictures are drawn with draw_text_run,
// so these tests hold whatever the fonts look like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "tests/console/picture.h"

namespace {

// The screen colour differs from the text background, so a blank cell drawn where none belongs
// shows up as a difference.
constexpr int16_t screen_colour = 1;
constexpr int16_t text_foreground = 14;
constexpr int16_t text_background = 4;

struct TextRun {
    int16_t column, row;
    std::string text;
};

// Cursor positions count from 1. A filled row leaves the column at 81, one past the last cell, so
// end_column may exceed 80.
struct PrintCase {
    const char* name;
    int16_t column, row; // cursor before
    std::string text;
    std::vector<TextRun> drawn; // where the pieces must appear
    int16_t end_column, end_row;
};

TEST(PrintText, CutsAtBackslashNAndMovesTheCursor)
{
    // Followed by "nX" the bytes are 89 5C 6E 58. The expected picture has the cut made at 5C 6E
    // although 5C belongs to the syllable: the lone 89 stays at column 10 and X opens row 6.
    const std::string cut_syllable = "\x89\x5C"; // 겦: its second byte is a backslash
    const std::string eighty(80, 'x');
    // In these literals "\\n" is two characters, a backslash and an n, which is the break. Real
    // control bytes take a cell like letters, so five of them move the cursor from column 1 to 6.
    const PrintCase cases[] = {
        {"empty text", 5, 7, "", {}, 5, 7},
        {"break alone", 5, 7, "\\n", {}, 1, 8},
        {"letters, break, letter", 1, 1, "AB\\nC", {{1, 1, "AB"}, {1, 2, "C"}}, 2, 2},
        {"two breaks", 3, 4, "A\\n\\nB", {{3, 4, "A"}, {1, 6, "B"}}, 2, 6},
        {"ends with a break", 7, 9, "Hi\\n", {{7, 9, "Hi"}}, 1, 10},
        {"backslash without n", 2, 3, "a\\b\\", {{2, 3, "a\\b\\"}}, 6, 3},
        {"backslash then N", 2, 3, "\\N", {{2, 3, "\\N"}}, 4, 3},
        {"syllable ending in a backslash, then n",
         10,
         5,
         cut_syllable + "nX",
         {{10, 5, "\x89"}, {1, 6, "X"}},
         2,
         6},
        {"syllable and letter at column 10",
         10,
         5,
         std::string("가A"_johab),
         {{10, 5, std::string("가A"_johab)}},
         13,
         5},
        {"80 letters", 1, 12, eighty, {{1, 12, eighty}}, 81, 12},
        {"80 letters on the bottom row do not scroll", 1, 30, eighty, {{1, 30, eighty}}, 81, 30},
        {"control bytes are glyphs", 1, 2, "\x01\r\x0a\x1b\x7f", {{1, 2, "\x01\r\x0a\x1b\x7f"}}, 6, 2},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clear comes first because it resets the colours and the cursor set next.
        clear_screen(screen_colour);
        set_colors(text_foreground, text_background);
        set_cursor(c.column, c.row);
        print_text(c.text);
        // Picture, cursor and colours are all read before the second clear, which wipes them to
        // make room for the expected picture.
        const Pixels got = snapshot();
        EXPECT_EQ(cursor_column(), c.end_column);
        EXPECT_EQ(cursor_row(), c.end_row);
        EXPECT_EQ(console.foreground, text_foreground);
        EXPECT_EQ(console.background, text_background);

        clear_screen(screen_colour);
        for (const TextRun& run : c.drawn)
            draw_text_run(run.column, run.row, text_foreground, text_background, run.text);
        EXPECT_EQ(compare_pictures(got, snapshot()), "");
    }
}

// Rows 2 ... 30 of `before` moved to rows 1 ... 29 and row 30 painted across in `colour`.
Pixels scrolled(const Pixels& before, uint8_t colour)
{
    // A text row is 16 pixel lines, so 16 * 640 = 10240 pixels drop off the front and the resize
    // appends as many in the given colour.
    Pixels want(before.begin() + 16 * screen_width, before.end());
    want.resize(before.size(), colour);
    return want;
}

TEST(PrintText, BreakOnTheBottomRowScrollsTheWholeWidth)
{
    clear_screen(screen_colour);
    draw_border(2);
    draw_text_run(1, 1, 15, 0, "top row");
    draw_text_run(3, 2, 15, 0, std::string("둘째 줄"_johab));
    draw_text_run(40, 30, 15, 0, "bottom row");
    // Background 6 matches neither the screen (1) nor the border (2), which proves that the freed
    // row takes the current text background.
    set_colors(text_foreground, 6);
    set_cursor(5, 30);
    const Pixels before = snapshot();

    print_text("\\n");
    EXPECT_EQ(cursor_column(), 1);
    EXPECT_EQ(cursor_row(), 30);
    const Pixels want = scrolled(before, 6); // the freed row covers the border's side bars too
    EXPECT_EQ(compare_pictures(snapshot(), want), "");
    EXPECT_EQ(pixel(snapshot(), 0, 470), 6);
    EXPECT_EQ(pixel(snapshot(), 639, 470), 6);
}

TEST(PrintText, TextBeforeABreakOnTheBottomRowMovesUpWithIt)
{
    clear_screen(screen_colour);
    set_colors(text_foreground, text_background);
    set_cursor(1, 30);
    print_text("AB\\nC");
    EXPECT_EQ(cursor_column(), 2);
    EXPECT_EQ(cursor_row(), 30);
    const Pixels got = snapshot();

    clear_screen(screen_colour);
    draw_text_run(1, 30, text_foreground, text_background, "AB");
    Pixels want = scrolled(snapshot(), text_background);
    // The scrolled picture goes back into the raster so that C can be drawn over it. This
    // overwrites the printed result, hence the earlier snapshot.
    std::copy(want.begin(), want.end(), &raster.pixels[0][0]);
    draw_text_run(1, 30, text_foreground, text_background, "C");
    EXPECT_EQ(compare_pictures(got, snapshot()), "");
}

TEST(ScrollWindowUp, MovesOnlyTheRowsOfTheWindow)
{
    // Moving 16 lines changes y / 3 by 5 or 6, so a pixel that failed to move has the wrong
    // colour.
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x)
            raster.pixels[y][x] = static_cast<uint8_t>((x / 5 + y / 3) % 16);
    }
    const Pixels before = snapshot();
    scroll_window_up(4, 9, 13); // text rows 5 ... 10 (zero-based 4 ... 9)
    Pixels want = before;
    for (int y = 4 * 16; y < 9 * 16; ++y) {
        for (int x = 0; x < screen_width; ++x)
            want[static_cast<size_t>(y) * screen_width + x] = pixel(before, x, y + 16);
    }
    for (int y = 9 * 16; y < 10 * 16; ++y) {
        for (int x = 0; x < screen_width; ++x) want[static_cast<size_t>(y) * screen_width + x] = 13;
    }
    EXPECT_EQ(compare_pictures(snapshot(), want), "");
}

TEST(ClearScreen, ResetsTheConsoleAndPaintsTheScreen)
{
    // Starting from a default state keeps the result independent of tests run earlier.
    console = ConsoleState{};
    clear_screen(3);
    EXPECT_EQ(console.tables_loaded, 1);

    // These values all differ from those expected after the clear, so a field left unreset is
    // caught.
    set_colors(4, 1);
    set_cursor(44, 17);
    set_window(5, 9);
    draw_text_run(1, 1, 15, 0, "left over");
    clear_screen(2);
    const ConsoleState c = console;
    EXPECT_EQ(c.tables_loaded, 1);
    EXPECT_EQ(c.window_top, 1);
    EXPECT_EQ(c.window_bottom, 30);
    EXPECT_EQ(c.column, 1);
    EXPECT_EQ(c.row, 1);
    EXPECT_EQ(c.foreground, 15);
    EXPECT_EQ(c.background, 2);
    EXPECT_EQ(compare_pictures(snapshot(), Pixels(sizeof raster.pixels, 2)), "");

    // Text after the clear is white on the new background.
    print_text("A");
    const Pixels got = snapshot();
    clear_screen(2);
    draw_text_run(1, 1, 15, 2, "A");
    EXPECT_EQ(compare_pictures(got, snapshot()), "");
}

TEST(DrawBorder, PaintsBarsOf21And20PixelsAndLeavesTheConsoleAlone)
{
    clear_screen(1);
    set_colors(9, 6);
    set_cursor(12, 13);
    const ConsoleState before = console;
    draw_border(12);
    EXPECT_EQ(console.column, before.column);
    EXPECT_EQ(console.row, before.row);
    EXPECT_EQ(console.foreground, before.foreground);
    EXPECT_EQ(console.background, before.background);
    EXPECT_EQ(console.window_top, before.window_top);
    EXPECT_EQ(console.window_bottom, before.window_bottom);
    Pixels want(sizeof raster.pixels, 1);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // The left and top bars cover 0 to 20, which is 21 pixels; the right (620 to 639) and
            // bottom (460 to 479) cover 20.
            if (x <= 20 || y <= 20 || x >= 620 || y >= 460)
                want[static_cast<size_t>(y) * screen_width + x] = 12;
        }
    }
    EXPECT_EQ(compare_pictures(snapshot(), want), "");
}

TEST(InvertCell, ComplementsOneCellAndTwiceRestoresIt)
{
    clear_screen(0);
    draw_text_run(10, 5, 7, 0, std::string("가"_johab));
    const Pixels before = snapshot();
    // Cells count from 0 here but from 1 in draw_text_run, so (9, 4) is the cell at column 10, row
    // 5.
    invert_cell(9, 4); // the left half of the syllable
    const Pixels once = snapshot();
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const bool in_cell = x >= 72 && x < 80 && y >= 64 && y < 80;
            // Colour c becomes 15 - c, so 7 turns into 8, and a second inversion gives c back. The
            // line editor relies on this to hide its cursor without redrawing the text.
            const uint8_t want =
                in_cell ? static_cast<uint8_t>(15 - pixel(before, x, y)) : pixel(before, x, y);
            // ASSERT stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(pixel(once, x, y), want) << "at " << x << "," << y;
        }
    }
    EXPECT_EQ(pixel(once, 72, 64), 15) << "colour 0 becomes 15";
    invert_cell(9, 4);
    EXPECT_EQ(compare_pictures(snapshot(), before), "");
}

} // namespace
