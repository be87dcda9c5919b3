// The console: one cursor, one pair of colours and one scroll window over the 80 x 30 cells
// of the picture. The picture is all that is drawn: nothing is redrawn from stored text.
// Beside it the cells' text is kept (console/screen_text.h) for reading the screen.
#include "console/console.h"

#include "console/glyph.h"
#include "console/int16.h"
#include "console/raster.h"
#include "console/screen_text.h"

ConsoleState console;

void clear_screen(int16_t background)
{
    // The input tables are constant data built into the program, so "loading" them on the
    // first clear is only the flag that says it has happened.
    if (console.tables_loaded == 0) console.tables_loaded = 1;
    set_colors(palette::white, background);
    set_cursor(1, 1);
    set_window(1, screen_rows);
    // The picture is always 640 x 480 in 16 colours, so setting the display leaves nothing
    // but its pixels to set, and the fill of the whole screen sets every one: the picture is
    // written once, not reset first.
    raster_fill(0, 0, screen_width - 1, screen_height - 1, background);
    note_area_filled(0, 0, screen_width - 1, screen_height - 1, background, CellShows::fill);
}

void set_colors(int16_t foreground, int16_t background)
{
    console.foreground = foreground;
    console.background = background;
}

void set_cursor(int16_t column, int16_t row)
{
    console.column = column;
    console.row = row;
}

void set_window(int16_t top, int16_t bottom)
{
    console.window_top = top;
    console.window_bottom = bottom;
}

int16_t cursor_column()
{
    return console.column;
}

int16_t cursor_row()
{
    return console.row;
}

void print_text(std::string_view text)
{
    // The break is the two bytes backslash, n, wherever they stand: also the second byte of
    // a syllable followed by an n, which cuts the syllable in two.
    constexpr std::string_view line_break = "\\n";
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(line_break, start);
        const std::string_view piece =
            text.substr(start, found == std::string_view::npos ? std::string_view::npos : found - start);
        draw_text_run(console.column, console.row, console.foreground, console.background, piece);
        if (found == std::string_view::npos) {
            console.column = wrap16(console.column + static_cast<long long>(piece.size()));
            return;
        }
        console.column = 1;
        console.row = wrap16(console.row + 1);
        if (console.row > console.window_bottom) {
            console.row = console.window_bottom;
            scroll_window_up(wrap16(console.window_top - 1), wrap16(console.window_bottom - 1),
                             console.background);
        }
        start = found + line_break.size();
    }
}

namespace {

void fill_bar(int x0, int y0, int x1, int y1, int16_t colour)
{
    raster_fill(x0, y0, x1, y1, colour);
    note_area_filled(x0, y0, x1, y1, colour, CellShows::frame);
}

} // namespace

void draw_border(int16_t colour)
{
    constexpr int right = screen_width - 1, bottom = screen_height - 1;
    fill_bar(0, 0, right, 20, colour);               // top, 21 rows
    fill_bar(0, 0, 20, bottom, colour);              // left, 21 columns
    fill_bar(0, bottom - 19, right, bottom, colour); // bottom, 20 rows
    fill_bar(right - 19, 0, right, bottom, colour);  // right, 20 columns
}

void scroll_window_up(int16_t first, int16_t last, int16_t colour)
{
    // Whole pixel rows of the full width move, border and all; the freed row is painted
    // across the full width.
    raster_move_up((first + 1) * cell_height, (last + 1) * cell_height - 1);
    note_rows_moved_up(first, last);
    raster_fill(0, last * cell_height, screen_width - 1, last * cell_height + cell_height - 1, colour);
    note_area_filled(0, last * cell_height, screen_width - 1, last * cell_height + cell_height - 1, colour,
                     CellShows::fill);
}

void invert_cell(int16_t cell_x, int16_t cell_y)
{
    raster_complement(cell_x * cell_width, cell_y * cell_height);
    note_cell_inverted(cell_x, cell_y);
}
