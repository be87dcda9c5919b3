/*
 * Draws the icon as a square of colour numbers, one byte a pixel. draw_icon has compose_letter
 * compose the syllable and crop it to its ink, then derives border, margin, corner radius and a
 * whole-number scale from the size. Each pixel is then settled on its own: inside_rounded tells
 * corner, border and ground apart, and dividing by the scale finds the letter's pixel that covers
 * it.
 */
#include "host/common/icon.h"

#include <algorithm>
#include <cstddef>

#include "console/glyph.h"
#include "console/johab.h"

namespace {

constexpr uint8_t letter_colour = palette::yellow;
constexpr uint8_t ground_colour = palette::black;
constexpr uint8_t border_colour = palette::red;

// The syllable's pixels, cropped to its ink.
struct Letter {
    int width, height;
    std::vector<bool> ink; // row after row
};

Letter compose_letter()
{
    const std::string_view bytes = "쿼"_johab;
    // The bytes are joined high byte first. Each goes through uint8_t because a signed char of
    // 0x80 or more would spread its sign over the upper bits.
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
    uint8_t glyph[32];
    compose_syllable(code, glyph);
    // A row is two bytes with the leftmost pixel in the top bit: x = 10 is bit 5 of the row's
    // second byte.
    const auto inked = [&](int x, int y) { return (glyph[2 * y + x / 8] >> (7 - x % 8) & 1) != 0; };
    // The limits start crossed over, so the first inked pixel sets all four, and right stays -1 if
    // there is no ink.
    int left = 16, right = -1, top = 16, bottom = -1;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (!inked(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, {}};
    Letter letter{right - left + 1, bottom - top + 1, {}};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) letter.ink.push_back(inked(x, y));
    }
    return letter;
}

// Whether (x, y) lies inside a square of side `size` whose corners are rounded with `radius`.
bool inside_rounded(int x, int y, int size, int radius)
{
    const int cx = std::max(radius - 1 - x, x - (size - radius)); // how far into a corner's band
    const int cy = std::max(radius - 1 - y, y - (size - radius));
    // Outside the corner bands the answer is true even for a point beyond the square's edge; a
    // caller that may pass such points must test the bounds itself.
    if (cx < 0 || cy < 0) return true;
    // Measured from the pixel centres to the corner circle's centre.
    const int dx = 2 * cx + 1, dy = 2 * cy + 1;
    // Distances are doubled to stay in whole numbers. With radius 4 the corner pixel gives 49 + 49
    // = 98 > 64 and is outside; the next one on the diagonal gives 25 + 25 = 50 and is inside.
    return dx * dx + dy * dy <= 4 * radius * radius;
}

} // namespace

std::vector<uint8_t> draw_icon(int size)
{
    const Letter letter = compose_letter();
    // The smallest sizes give every pixel to the letter; larger ones frame it.
    const int border = size < 32 ? 0 : std::max(1, size / 32);
    const int margin = size < 48 ? 0 : size / 16;
    const int radius = size / 8;
    const int room = size - 2 * (border + margin);
    // The inner 1 avoids a division by zero for a letter without ink. At size 256 the room is 256
    // - 2 * (8 + 16) = 208, so a letter 16 pixels wide would be scaled by 13.
    const int scale = std::max(1, room / std::max({1, letter.width, letter.height}));
    const int left = (size - letter.width * scale) / 2;
    const int top = (size - letter.height * scale) / 2;

    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size, png_clear_colour);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t& pixel = pixels[static_cast<std::size_t>(y) * size + x];
            if (!inside_rounded(x, y, size, radius)) continue;
            // The same outline moved in by the border, its radius reduced by as much. The four
            // comparisons are needed because inside_rounded accepts points beyond an edge.
            const bool in_ground = inside_rounded(x - border, y - border, size - 2 * border,
                                                  std::max(0, radius - border)) &&
                                   x >= border && y >= border && x < size - border && y < size - border;
            pixel = in_ground ? ground_colour : border_colour;
            const int lx = (x - left) / scale, ly = (y - top) / scale;
            // Division rounds towards zero, so a pixel just left of or above the letter would also
            // give 0; x and y are therefore compared with its edges first.
            if (x >= left && y >= top && lx < letter.width && ly < letter.height &&
                letter.ink[static_cast<std::size_t>(ly) * letter.width + lx]) {
                pixel = letter_colour;
            }
        }
    }
    return pixels;
}
