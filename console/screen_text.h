#pragma once
// What the 80 x 30 cells of the console show, kept as text beside the picture: for each
// cell the character painted there, its colours, and what drew over it since. The console's
// drawing procedures keep it as they paint; nothing is ever drawn from it. It is there to
// read the screen without its pixels (the scripted run writes it beside each shot).
#include <cstdint>
#include <string>
#include <vector>

#include "console/vocabulary.h"

// What covers a cell. A syllable spans two cells, its left and its right half, both with
// its code; a cell that was never drawn is a fill of colour 0, as the picture starts.
enum class CellShows : uint8_t {
    fill,           // a fill of the whole cell: a cleared screen, the row a scroll frees
    frame,          // a bar of the border over the whole cell
    latin,          // a Latin glyph
    syllable_left,  // the left half of a syllable
    syllable_right, // its right half
    bitmap,         // a 16 x 16 bitmap that stands for no character (two cells, as a syllable)
};

struct TextCell {
    CellShows shows;
    uint8_t byte;       // latin: the byte
    uint16_t code;      // syllable halves: the Johab code
    int16_t foreground; // the set pixels' colour; a fill's or frame's colour
    int16_t background; // the other pixels' colour; a fill's or frame's colour
    bool edged;         // a fill or a bar covers part of the cell (the border's inner edge)
    bool inverted;      // turned by invert_cell an odd number of times since it was painted
};

struct ScreenText {
    TextCell cells[screen_rows][screen_columns];
    // Fills of the whole screen so far: a reader of the screen tells by it that the screen
    // is a new one, even where the new one shows the same text.
    uint32_t whole_fills;
};

extern ScreenText screen_text;

// Kept by the console's drawing procedures, in zero-based cells; a cell outside the
// screen is not kept, as its pixels are not drawn.
void note_latin_cell(long long cell_x, int cell_y, uint8_t byte, int16_t foreground, int16_t background);
void note_syllable_cells(long long cell_x, int cell_y, uint16_t code, int16_t foreground, int16_t background);
void note_bitmap_cells(int cell_x, int cell_y, int16_t foreground, int16_t background);
// A fill of the pixels x0 ... x1, y0 ... y1 (corners included) in colour: the cells it
// covers whole become `shows` (fill or frame), the cells it covers in part are edged.
void note_area_filled(int x0, int y0, int x1, int y1, int16_t colour, CellShows shows);
// Cell rows first + 1 ... last move up to first ... last - 1 (as far as they lie on screen).
void note_rows_moved_up(int first, int last);
void note_cell_inverted(int cell_x, int cell_y);

// The screen as text: 30 lines of 80 cells in UTF-8, each ending in a line feed. A syllable
// is written once for its two cells; a cell that shows no character (a fill, the border,
// a bitmap, the blank syllable, a half of a syllable whose other half is gone) is a space.
// A code that is no character is U+FFFD and a space, so that every line is 80 cells wide.
std::string screen_as_text();

// A field on one row, where the line editor takes a line: its cells, the text they show
// (as screen_as_text reads them, without the blanks at its end), and the cursor: the
// offset of the first inverted cell, or -1 where none is inverted.
struct ScreenField {
    int16_t column, row, width; // 1-based first cell, as the editor is given it; cells
    std::vector<TextCell> cells;
    std::string text;
    int cursor;
};
ScreenField screen_field(int16_t column, int16_t row, int16_t width);
