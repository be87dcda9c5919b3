#pragma once
// The text console: 80 x 30 cells of 8 x 16 pixels on the raster picture, with one
// cursor, one pair of colours and one scroll window for the whole run.
#include <cstdint>
#include <string_view>

struct ConsoleState {
    // 0 until the first clear_screen has loaded the line editor's two-set tables, then 1.
    int16_t tables_loaded;
    int16_t window_top;
    int16_t window_bottom;
    int16_t column;
    int16_t row;
    int16_t foreground;
    int16_t background;
};

extern ConsoleState console;

// Johab text: a byte below 0x80 is one Latin cell, a byte of 0x80 or above starts a
// two-byte syllable of two cells. Positions of the console count from 1.
void clear_screen(int16_t background);
void set_colors(int16_t foreground, int16_t background);
void set_cursor(int16_t column, int16_t row);
void set_window(int16_t top, int16_t bottom);
int16_t cursor_column();
int16_t cursor_row();
void print_text(std::string_view text);
void draw_border(int16_t colour);
// Cell primitives count from 0.
void scroll_window_up(int16_t first, int16_t last, int16_t colour);
void invert_cell(int16_t cell_x, int16_t cell_y);
