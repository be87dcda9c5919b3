#pragma once
// The picture as a PNG file: 640 x 480, 8-bit indexed, the standard 16-colour VGA palette.
#include <cstdint>
#include <string>

#include "console/raster.h"

// Writes the pixels of the picture to the file at path. Returns "" or what went wrong.
std::string write_png(const std::string& path, const RasterState& picture);

// A pixel of this number is transparent: colour numbers 0 ... 15 are the palette's.
inline constexpr uint8_t png_clear_colour = palette::colour_count; // one past the screen's colours

// Writes width x height colour numbers, row after row, as an 8-bit indexed PNG with the
// palette (and png_clear_colour as a transparent entry where a pixel uses it).
// Returns "" or what went wrong.
std::string write_indexed_png(const std::string& path, int width, int height, const uint8_t* pixels);

// Reads a 640 x 480 PNG back into colour numbers: each pixel's colour must be one of the
// palette's. Any PNG layout libpng reads will do. Returns "" or what went wrong.
std::string read_png(const std::string& path, uint8_t (&pixels)[screen_height][screen_width]);
