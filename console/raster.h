#pragma once
// The 640 x 480 picture of 4-bit colour numbers: the display the console draws on.
// Every operation clips to the picture; nothing is ever written outside it.
#include <cstdint>

#include "console/vocabulary.h"

struct RasterState {
    uint8_t pixels[screen_height][screen_width]; // colour numbers 0 ... 15
    uint32_t generation;                         // grows with every change, so a host knows when to present
};

extern RasterState raster;

// Set the display to 640 x 480 with 16 colours: every pixel colour 0.
void raster_reset();
// Fill x0 ... x1, y0 ... y1, corners included.
void raster_fill(int x0, int y0, int x1, int y1, int colour);
// Paint an area one cell high from a bitmap, bit 7 of each byte leftmost: one cell wide
// takes one byte a row, two cells wide two (left byte first). Set bits get the foreground,
// the rest the background.
void raster_paint(int x, int y, int width, int foreground, int background, const uint8_t* bits);
// Replace each colour c of the cell-sized area at (x, y) by 15 - c.
void raster_complement(int x, int y);
// Move pixel rows y_first ... y_last (full width) up by one cell's height.
void raster_move_up(int y_first, int y_last);

// What a host has to put on view: rows top ... bottom, and within them the columns
// left ... right; bottom < top where nothing changed.
struct RasterBand {
    int top, bottom, left, right;
};
// The band where `picture` differs from `shown` (what the host shows), or all of it when
// `whole`; `shown` is then brought up to date. A blinking cursor costs one cell this way,
// not the picture.
RasterBand take_changed_band(const RasterState& picture, RasterState& shown, bool whole);
