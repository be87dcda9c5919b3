#pragma once
// The picture as the bytes of a PNG file, made in memory over zlib alone (no file, no
// libpng): 8-bit indexed, the standard 16-colour VGA palette.
#include <cstdint>
#include <string>

#include "console/raster.h"

// A pixel of this number is transparent: colour numbers 0 ... 15 are the palette's.
inline constexpr uint8_t png_clear_colour = palette::colour_count; // one past the screen's colours

// Width x height colour numbers, row after row, as an 8-bit indexed PNG with the palette
// (and png_clear_colour as a transparent entry where a pixel uses it). Returns "" and the
// file's bytes in `png`, or what went wrong (`png` then empty).
std::string encode_indexed_png(int width, int height, const uint8_t* pixels, std::string& png);

// The 640 x 480 picture as a PNG.
std::string encode_png(const RasterState& picture, std::string& png);
