// quadh-icon SIZE OUT.png: the desktop icon, SIZE x SIZE pixels: "쿼" as the game draws it
// (its own composer and font), in the second title's colours (yellow on black inside a
// red border), scaled by whole pixels so every size stays as sharp as the screen. The
// corners outside the rounded square are transparent.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "host/png.h"

namespace {

constexpr int16_t letter_colour = 14;
constexpr int16_t ground_colour = 0;
constexpr uint8_t border_colour = 4;
constexpr int smallest = 16;
constexpr int largest = 1024;

// The syllable's pixels, cropped to its ink.
struct Letter {
    int width, height;
    std::vector<bool> ink; // row after row
};

Letter draw_letter()
{
    raster_reset();
    draw_text_run(1, 1, letter_colour, ground_colour, "쿼"_johab); // columns and rows count from 1
    int left = 16, right = -1, top = 16, bottom = -1;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (raster.pixels[y][x] != letter_colour) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, {}};
    Letter letter{right - left + 1, bottom - top + 1, {}};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) letter.ink.push_back(raster.pixels[y][x] == letter_colour);
    }
    return letter;
}

// Whether (x, y) lies inside a square of side `size` whose corners are rounded with `radius`.
bool inside_rounded(int x, int y, int size, int radius)
{
    const int cx = std::max(radius - 1 - x, x - (size - radius)); // how far into a corner's band
    const int cy = std::max(radius - 1 - y, y - (size - radius));
    if (cx < 0 || cy < 0) return true;
    // Measured from the pixel centres to the corner circle's centre.
    const int dx = 2 * cx + 1, dy = 2 * cy + 1;
    return dx * dx + dy * dy <= 4 * radius * radius;
}

std::vector<uint8_t> draw_icon(int size, const Letter& letter)
{
    // The smallest sizes give every pixel to the letter; larger ones frame it.
    const int border = size < 32 ? 0 : std::max(1, size / 32);
    const int margin = size < 48 ? 0 : size / 16;
    const int radius = size / 8;
    const int room = size - 2 * (border + margin);
    const int scale = std::max(1, room / std::max({1, letter.width, letter.height}));
    const int left = (size - letter.width * scale) / 2;
    const int top = (size - letter.height * scale) / 2;

    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size, png_clear_colour);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t& pixel = pixels[static_cast<std::size_t>(y) * size + x];
            if (!inside_rounded(x, y, size, radius)) continue;
            const bool in_ground = inside_rounded(x - border, y - border, size - 2 * border,
                                                  std::max(0, radius - border)) &&
                                   x >= border && y >= border && x < size - border && y < size - border;
            pixel = in_ground ? ground_colour : border_colour;
            const int lx = (x - left) / scale, ly = (y - top) / scale;
            if (x >= left && y >= top && lx < letter.width && ly < letter.height &&
                letter.ink[static_cast<std::size_t>(ly) * letter.width + lx]) {
                pixel = letter_colour;
            }
        }
    }
    return pixels;
}

} // namespace

int main(int argc, char** argv)
{
    int size = 0;
    const std::string_view text = argc == 3 ? argv[1] : "";
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || fault != std::errc{} || end != text.data() + text.size() || size < smallest ||
        size > largest) {
        std::fprintf(stderr, "usage: quadh-icon SIZE OUT.png   (SIZE %d ... %d pixels)\n", smallest, largest);
        return 2;
    }
    const std::vector<uint8_t> pixels = draw_icon(size, draw_letter());
    const std::string error = write_indexed_png(argv[2], size, size, pixels.data());
    if (!error.empty()) {
        std::fprintf(stderr, "quadh-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
