#pragma once
// The picture as a PNG file: 640 x 480, 8-bit indexed, the standard 16-colour VGA palette.
// Written through the one writer (host/disk/replace_file.h): a link, FIFO or device at
// the name is replaced, and a failed write leaves the old file whole and nothing partial.
#include <cstdint>
#include <string>

#include "console/raster.h"
#include "host/common/png_encode.h"

// Writes the pixels of the picture to the file at path. Returns "" or what went wrong.
std::string write_png(const std::string& path, const RasterState& picture);

// Writes width x height colour numbers (see encode_indexed_png) to the file at path.
// Returns "" or what went wrong.
std::string write_indexed_png(const std::string& path, int width, int height, const uint8_t* pixels);

// Reads a 640 x 480 PNG back into colour numbers: each pixel's colour must be one of the
// palette's. Any PNG layout libpng reads will do. Returns "" or what went wrong.
// (png_read.cpp, in quadh_png_read: not in the Windows tree.)
std::string read_png(const std::string& path, uint8_t (&pixels)[screen_height][screen_width]);
