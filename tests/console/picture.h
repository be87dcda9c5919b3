#pragma once
// Helpers of the console tests: copies of the picture and a readable account of where two
// pictures differ.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/raster.h"

using Pixels = std::vector<uint8_t>; // screen_height rows of screen_width colour numbers

inline Pixels snapshot()
{
    return Pixels(&raster.pixels[0][0], &raster.pixels[0][0] + sizeof raster.pixels);
}

inline uint8_t pixel(const Pixels& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * screen_width + x];
}

// "" if equal, else how many pixels differ and the first of them.
inline std::string compare_pictures(const Pixels& got, const Pixels& want)
{
    int count = 0;
    std::string first;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (pixel(got, x, y) == pixel(want, x, y)) continue;
            if (count++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        std::to_string(pixel(got, x, y)) + ", wanted " + std::to_string(pixel(want, x, y));
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ, first " + first;
}

// Every pixel of the picture in one colour, without going through the raster operations.
inline void paint_whole_picture(uint8_t colour)
{
    std::memset(raster.pixels, colour, sizeof raster.pixels);
}
