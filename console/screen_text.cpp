// The console's text, cell by cell, as its drawing procedures leave the picture, and the
// screen read back from it.
#include "console/screen_text.h"

#include <algorithm>

#include "console/fonts.h"
#include "console/johab.h"

// Static storage starts as zeros, which reads as fill in colour 0 because fill is the first
// CellShows value.
ScreenText screen_text;

namespace {

bool on_screen(long long cell_x, int cell_y)
{
    return cell_x >= 0 && cell_x < screen_columns && cell_y >= 0 && cell_y < screen_rows;
}

void put_cell(long long cell_x, int cell_y, const TextCell& cell)
{
    if (on_screen(cell_x, cell_y)) screen_text.cells[cell_y][cell_x] = cell;
}

// Both halves must carry the same code. If one syllable is put at cells 4 and 5 and another at 5
// and 6, cell 4 is a left half followed by a left half, so it reads as a space. The column test
// comes first to keep row[x + 1] inside the row.
bool is_whole_syllable(const TextCell* row, int x)
{
    return row[x].shows == CellShows::syllable_left && x + 1 < screen_columns &&
           row[x + 1].shows == CellShows::syllable_right && row[x + 1].code == row[x].code;
}

// Appends what cells first ... last of one row show; a syllable whose right half lies
// past `last` is not read.
void append_cells(std::string& out, const TextCell* row, int first, int last)
{
    for (int x = first; x <= last; ++x) {
        const TextCell& cell = row[x];
        if (cell.shows == CellShows::latin) {
            const char16_t c = latin_glyph_chars[cell.byte];
            johab::append_utf8(out, c == 0 ? U' ' : c);
        } else if (is_whole_syllable(row, x) && x + 1 <= last) {
            const char32_t c = johab::code_point(cell.code);
            if (c == johab::ideographic_space) {
                // Two plain spaces keep the two-cell width and let the callers' trimming, which
                // looks only for ' ', remove them.
                out += "  ";
            } else {
                johab::append_utf8(out, c);
                if (c == johab::replacement) out += ' ';
            }
            // Together with the loop's own step this passes the right half, which would otherwise
            // add a space of its own.
            ++x;
        } else {
            out += ' ';
        }
    }
}

} // namespace

void note_latin_cell(long long cell_x, int cell_y, uint8_t byte, int16_t foreground, int16_t background)
{
    put_cell(cell_x, cell_y, {CellShows::latin, byte, 0, foreground, background, false, false});
}

// Each half is clipped by itself: at cell_x 79 only the left half is kept, at -1 only the right,
// and either one alone reads as a space.
void note_syllable_cells(long long cell_x, int cell_y, uint16_t code, int16_t foreground, int16_t background)
{
    put_cell(cell_x, cell_y, {CellShows::syllable_left, 0, code, foreground, background, false, false});
    put_cell(cell_x + 1, cell_y, {CellShows::syllable_right, 0, code, foreground, background, false, false});
}

void note_bitmap_cells(int cell_x, int cell_y, int16_t foreground, int16_t background)
{
    for (int x = cell_x; x <= cell_x + 1; ++x)
        put_cell(x, cell_y, {CellShows::bitmap, 0, 0, foreground, background, false, false});
}

void note_area_filled(int x0, int y0, int x1, int y1, int16_t colour, CellShows shows)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen_width - 1);
    y1 = std::min(y1, screen_height - 1);
    if (x0 > x1 || y0 > y1) return;
    // Tested after clipping, so a fill larger than the screen counts too, whether it is noted as
    // fill or frame.
    if (x0 == 0 && y0 == 0 && x1 == screen_width - 1 && y1 == screen_height - 1) ++screen_text.whole_fills;
    for (int cy = y0 / cell_height; cy <= y1 / cell_height; ++cy) {
        const bool rows_whole = y0 <= cy * cell_height && y1 >= cy * cell_height + cell_height - 1;
        for (int cx = x0 / cell_width; cx <= x1 / cell_width; ++cx) {
            // With x0 = 0 and x1 = 11 over a full row of cells, cell 0 (pixels 0 to 7) is whole
            // and cell 1 (8 to 15) is edged. A whole cell loses its character and both flags; an
            // edged one keeps what it shows.
            const bool whole = rows_whole && x0 <= cx * cell_width && x1 >= cx * cell_width + cell_width - 1;
            TextCell& cell = screen_text.cells[cy][cx];
            if (whole)
                cell = {shows, 0, 0, colour, colour, false, false};
            else
                cell.edged = true;
        }
    }
}

void note_rows_moved_up(int first, int last)
{
    // As the picture's rows move: only where both the row and the one above it are on screen.
    first = std::max(first + 1, 1);
    last = std::min(last, screen_rows - 1);
    // Going downwards, each row is copied up before the next copy overwrites it. Row `last` keeps
    // its old cells until something else is noted there.
    for (int y = first; y <= last; ++y)
        std::copy(std::begin(screen_text.cells[y]), std::end(screen_text.cells[y]), screen_text.cells[y - 1]);
}

void note_cell_inverted(int cell_x, int cell_y)
{
    if (on_screen(cell_x, cell_y)) {
        bool& inverted = screen_text.cells[cell_y][cell_x].inverted;
        inverted = !inverted;
    }
}

std::string screen_as_text()
{
    std::string out;
    out.reserve(screen_rows * (screen_columns * 2 + 1));
    for (const auto& row : screen_text.cells) {
        append_cells(out, row, 0, screen_columns - 1);
        out += '\n';
    }
    return out;
}

// The field is clipped to the row: column 78 with width 5 gives indexes 77 to 79, three cells. A
// row off the screen or an empty range returns no cells, no text and cursor -1.
ScreenField screen_field(int16_t column, int16_t row, int16_t width)
{
    ScreenField field{column, row, width, {}, {}, -1};
    if (row < 1 || row > screen_rows) return field;
    const TextCell* cells = screen_text.cells[row - 1];
    const int first = std::max(column - 1, 0);
    const int last = std::min(column - 1 + width - 1, screen_columns - 1);
    if (first > last) return field;
    field.cells.assign(cells + first, cells + last + 1);
    append_cells(field.text, cells, first, last);
    // For text of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so everything is
    // erased.
    field.text.erase(field.text.find_last_not_of(' ') + 1);
    // The offset counts from the field's own column, not from the first visible cell, so clipping
    // at the left does not shift it.
    for (int x = first; x <= last && field.cursor < 0; ++x)
        if (cells[x].inverted) field.cursor = x - (column - 1);
    return field;
}
