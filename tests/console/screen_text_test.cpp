// The console's text kept beside the picture: how cells read back as text (syllables once
// over their two cells, halves and blanks as spaces), what the border, a scroll and the
// cursor's inversion leave in the cells, and a prompt's field read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyph.h"
#include "console/johab.h"
#include "console/screen_text.h"

namespace {

// Draws through the console's own calls and then checks the text model kept beside the pixels,
// either as lines from screen_as_text or cell by cell in screen_text. Drawing calls and
// screen_field count columns and rows from 1, while screen_text.cells and invert_cell count from
// 0, so row 5 is lines[4] and cells[4]. The screen is shared by the tests, so each clears it
// before drawing. The order of draws matters, as a later one replaces the cells it covers.
std::vector<std::string> screen_lines()
{
    std::vector<std::string> lines;
    const std::string text = screen_as_text();
    std::size_t start = 0;
    // Each turn moves start past a line feed. "ab\ncd\n" takes it from 0 to 3 to 6, the text's
    // size; without the last line feed it would stop at 3, "cd" would be dropped and the check
    // below would fail.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends in a line feed";
    return lines;
}

std::string trimmed(std::string line)
{
    // For a line of blanks only, the search gives npos, and adding 1 wraps to 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Cells a line of the text covers: a Korean character (syllable, compatibility jamo) two.
int cells_wide(const std::string& line)
{
    int cells = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        // The length comes from the UTF-8 lead byte. Four-byte characters are not provided for.
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        // A two-byte character keeps just its lead byte here, which is enough because none of them
        // is Korean. Three bytes are decoded in full: EA B0 80 gives U+AC00, the syllable 가.
        char32_t c = b;
        if (length == 3)
            c = (b & 0x0Fu) << 12 | (static_cast<unsigned char>(line[i + 1]) & 0x3Fu) << 6 |
                (static_cast<unsigned char>(line[i + 2]) & 0x3Fu);
        const bool wide = (c >= johab::first_syllable && c <= johab::last_syllable) ||
                          (c >= johab::first_compat_consonant && c <= johab::last_compat_vowel);
        // U+FFFD counts as one cell, so a code that is no character needs a blank after it to keep
        // its two.
        cells += wide ? 2 : 1;
        i += static_cast<std::size_t>(length);
    }
    return cells;
}

struct Draw {
    int16_t column;
    std::string text;
};

struct RowCase {
    const char* name;
    std::vector<Draw> draws; // on row 5, in this order
    std::string row;         // what row 5 reads, without its trailing blanks
};

TEST(ScreenText, ReadsEachCellAsThePictureShowsIt)
{
    const std::string no_character = "\x84\x62"; // fill initial, ㅏ, ㄱ: drawn, but no character
    // In the case drawn one cell on, 가가 fills columns 1 to 4 and 나 then takes 2 and 3. The halves
    // left in 1 and 4 read as blanks, which gives " 나" once trimmed.
    const RowCase cases[] = {
        {"Latin and syllables", {{1, "AB" + std::string("한글"_johab)}}, "AB한글"},
        {"control bytes as the font's symbols", {{1, "\x01\x14\x7f"}}, "☺¶⌂"},
        {"lone jamo, and the blank syllable as two blanks", {{1, std::string("ㄱㅏ　x"_johab)}}, "ㄱㅏ  x"},
        {"a code that is no character keeps its two cells", {{1, no_character + "x"}}, "\uFFFD x"},
        {"a lead byte with nothing after it is a blank", {{1, "A\x88"}, {3, "B"}}, "A B"},
        {"a half syllable left by a later draw is a blank",
         {{1, std::string("한글"_johab)}, {2, "x"}},
         " x글"},
        {"a syllable drawn anew one cell on",
         {{1, std::string("가가"_johab)}, {2, std::string("나"_johab)}},
         " 나"},
        {"halves cut off by the screen's edges are blanks",
         {{0, std::string("가"_johab)}, {80, std::string("가"_johab)}, {40, "mid"}},
         std::string(39, ' ') + "mid"},
    };
    for (const RowCase& c : cases) {
        clear_screen(1);
        for (const Draw& draw : c.draws) draw_text_run(draw.column, 5, 15, 1, draw.text);
        const std::vector<std::string> lines = screen_lines();
        // Stops the test before lines[4] is read from too short a list.
        ASSERT_EQ(lines.size(), 30u) << c.name;
        EXPECT_EQ(trimmed(lines[4]), c.row) << c.name;
        // Holds for all 30 rows: "AB한글" covers 2 + 4 cells, and 74 blanks fill the rest.
        for (const std::string& line : lines) EXPECT_EQ(cells_wide(line), 80) << c.name << ": " << line;
    }
}

TEST(ScreenText, TheBorderCoversWhatLiesUnderItAndTextOverItShows)
{
    clear_screen(1);
    set_cursor(5, 1);
    print_text("gone");
    set_cursor(5, 2);
    print_text("kept");
    // Comes after "gone" and "kept" but before "over" and "on the bar", so the same border is
    // tested both covering text and being covered.
    draw_border(14);
    set_cursor(3, 3);
    print_text("over");
    set_cursor(1, 30);
    print_text("on the bar");

    const std::vector<std::string> lines = screen_lines();
    EXPECT_EQ(trimmed(lines[0]), "") << "row 1 lies under the top bar";
    EXPECT_EQ(trimmed(lines[1]), "    kept") << "the bar covers the top rows of row 2 only";
    EXPECT_EQ(trimmed(lines[2]), "  over");
    EXPECT_EQ(trimmed(lines[29]), "on the bar");

    const TextCell& under = screen_text.cells[0][10];
    EXPECT_EQ(under.shows, CellShows::frame);
    EXPECT_EQ(under.background, 14);
    // Row 2, column 6, the "e" of "kept". An edged cell still shows its character, as the next
    // line checks.
    EXPECT_TRUE(screen_text.cells[1][5].edged) << "row 2 under the bar's edge";
    EXPECT_EQ(screen_text.cells[1][5].shows, CellShows::latin);
    EXPECT_EQ(screen_text.cells[2][1].shows, CellShows::frame) << "column 2 lies under the left bar";
    EXPECT_TRUE(screen_text.cells[2][77].edged) << "column 78 under the right bar's edge";
    EXPECT_FALSE(screen_text.cells[29][0].edged) << "text painted over the bar covers it";
    EXPECT_EQ(screen_text.cells[29][0].foreground, 15);
}

TEST(ScreenText, AScrollMovesTheRowsUpAndFillsTheLast)
{
    clear_screen(2);
    // The line breaks at the two characters backslash and n, which print_text takes as a new line;
    // the string holds no line feed byte.
    print_text("first\\nsecond");
    set_cursor(1, 30);
    // A background other than the 2 of clear_screen, so the check on the freed row can tell which
    // of the two filled it.
    set_colors(15, 3);
    // The break on row 30 has no row below to go to, so everything moves up one: "second" from row
    // 2 to 1, "last" from 30 to 29.
    print_text("last\\n");

    const std::vector<std::string> lines = screen_lines();
    EXPECT_EQ(trimmed(lines[0]), "second");
    EXPECT_EQ(trimmed(lines[28]), "last");
    EXPECT_EQ(trimmed(lines[29]), "");
    EXPECT_EQ(screen_text.cells[29][0].shows, CellShows::fill);
    EXPECT_EQ(screen_text.cells[29][0].background, 3) << "the freed row in the current background";
}

TEST(ScreenText, AFieldReadsItsTextAndItsCursor)
{
    clear_screen(0);
    // As the editor draws a line with a syllable in progress: the committed text, the
    // syllable, and the blink's inversion of both its cells.
    draw_text_run(10, 5, 15, 1, "ab");
    draw_text_run(12, 5, 15, 1, "각"_johab);
    // Columns 12 and 13 of row 5, the two halves of the syllable, counted from 0 here.
    invert_cell(11, 4);
    invert_cell(12, 4);
    draw_text_run(20, 5, 15, 1, "beyond");

    // Eight cells from column 10 end at column 17, so "beyond" at column 20 stays out.
    ScreenField field = screen_field(10, 5, 8);
    EXPECT_EQ(field.text, "ab각");
    // The inversion starts at column 12, two cells after the field's first column.
    EXPECT_EQ(field.cursor, 2);
    ASSERT_EQ(field.cells.size(), 8u);
    // Cell 3 of the field is column 13, the right half of the syllable.
    EXPECT_EQ(field.cells[3].shows, CellShows::syllable_right);
    EXPECT_TRUE(field.cells[3].inverted);
    EXPECT_EQ(trimmed(screen_lines()[4]), std::string(9, ' ') + "ab각      beyond")
        << "an inverted cell reads as what it shows";

    invert_cell(11, 4);
    invert_cell(12, 4);
    field = screen_field(10, 5, 8);
    EXPECT_EQ(field.cursor, -1) << "inverted twice is as before";

    // Three cells end at column 12, between the two halves of the syllable.
    field = screen_field(10, 5, 3);
    EXPECT_EQ(field.text, "ab") << "a syllable whose right half lies past the field is not in it";
    EXPECT_TRUE(screen_field(1, 31, 5).cells.empty()) << "a row off the screen has no cells";
}

} // namespace
