// The 640 x 480 picture: every pixel a colour number 0 ... 15. All drawing of the console
// ends here, and every operation clips to the picture, so a cell partly or wholly off the
// screen writes only its visible pixels, or none.
#include "console/raster.h"

#include <algorithm>
#include <cstring>

RasterState raster;

namespace {

// Eight pixels of one bitmap byte as 0xFF (bit set) or 0x00, leftmost pixel first; read as
// one 64-bit word, the masks select foreground or background for eight pixels at once.
struct ByteMasks {
    uint8_t pixels[256][8];
};

constexpr ByteMasks make_byte_masks()
{
    ByteMasks masks{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int bit = 0; bit < 8; ++bit) masks.pixels[byte][bit] = (byte & (0x80 >> bit)) ? 0xFF : 0x00;
    }
    return masks;
}

constexpr ByteMasks byte_masks = make_byte_masks();

constexpr uint64_t every_byte = 0x0101010101010101ull;

// Eight pixels of one bitmap byte: the background, with the set bits' pixels changed to
// the foreground by the difference of the two colours.
inline uint64_t byte_pixels(uint8_t byte, uint64_t background8, uint64_t difference8)
{
    uint64_t mask;
    std::memcpy(&mask, byte_masks.pixels[byte], 8);
    return background8 ^ (mask & difference8);
}

bool area_inside(int x, int y, int width, int height)
{
    return x >= 0 && y >= 0 && x <= screen_width - width && y <= screen_height - height;
}

bool area_visible(int x, int y, int width, int height)
{
    return x > -width && y > -height && x < screen_width && y < screen_height;
}

} // namespace

void raster_reset()
{
    std::memset(raster.pixels, 0, sizeof raster.pixels);
    ++raster.generation;
}

void raster_fill(int x0, int y0, int x1, int y1, int colour)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, screen_width - 1);
    y1 = std::min(y1, screen_height - 1);
    if (x0 > x1 || y0 > y1) return;
    const auto value = static_cast<uint8_t>(colour & 15);
    for (int y = y0; y <= y1; ++y)
        std::memset(&raster.pixels[y][x0], value, static_cast<size_t>(x1 - x0 + 1));
    ++raster.generation;
}

void raster_paint(int x, int y, int width, int foreground, int background, const uint8_t* bits)
{
    if (width != 8 && width != 16) return;
    if (!area_visible(x, y, width, 16)) return;
    const auto fg = static_cast<uint8_t>(foreground & 15);
    const auto bg = static_cast<uint8_t>(background & 15);
    const int bytes_per_row = width / 8;
    if (area_inside(x, y, width, 16)) {
        const uint64_t background8 = bg * every_byte;
        const uint64_t difference8 = (fg ^ bg) * every_byte;
        uint8_t* to = &raster.pixels[y][x];
        if (width == 8) {
            for (int row = 0; row < 16; ++row, to += screen_width) {
                const uint64_t pixels = byte_pixels(bits[row], background8, difference8);
                std::memcpy(to, &pixels, 8);
            }
        } else {
            // Both halves of a row in one store: the compiler makes it a single 16-byte move.
            for (int row = 0; row < 16; ++row, to += screen_width) {
                const uint64_t pixels[2] = {byte_pixels(bits[2 * row], background8, difference8),
                                            byte_pixels(bits[2 * row + 1], background8, difference8)};
                std::memcpy(to, pixels, 16);
            }
        }
    } else {
        // Partly off the picture: pixel by pixel, only the visible ones.
        const int column_first = std::max(0, -x);
        const int column_last = std::min(width - 1, screen_width - 1 - x);
        const int row_first = std::max(0, -y);
        const int row_last = std::min(15, screen_height - 1 - y);
        for (int row = row_first; row <= row_last; ++row) {
            for (int column = column_first; column <= column_last; ++column) {
                const bool set = bits[row * bytes_per_row + column / 8] & (0x80 >> (column % 8));
                raster.pixels[y + row][x + column] = set ? fg : bg;
            }
        }
    }
    ++raster.generation;
}

void raster_complement(int x, int y)
{
    if (!area_visible(x, y, 8, 16)) return;
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + 7, screen_width - 1);
    const int y0 = std::max(y, 0);
    const int y1 = std::min(y + 15, screen_height - 1);
    for (int row = y0; row <= y1; ++row) {
        for (int column = x0; column <= x1; ++column) raster.pixels[row][column] ^= 15;
    }
    ++raster.generation;
}

void raster_move_up(int y_first, int y_last)
{
    // A row moves only if both where it comes from and where it goes lie in the picture.
    y_first = std::max(y_first, 16);
    y_last = std::min(y_last, screen_height - 1);
    if (y_first > y_last) return;
    std::memmove(raster.pixels[y_first - 16], raster.pixels[y_first],
                 static_cast<size_t>(y_last - y_first + 1) * screen_width);
    ++raster.generation;
}

RasterBand take_changed_band(const RasterState& picture, RasterState& shown, bool whole)
{
    RasterBand band{screen_height, -1, screen_width, -1};
    for (int y = 0; y < screen_height; ++y) {
        const uint8_t* row = picture.pixels[y];
        uint8_t* was = shown.pixels[y];
        if (!whole && std::memcmp(row, was, screen_width) == 0) continue;
        int first = 0;
        int last = screen_width - 1;
        if (!whole) {
            while (row[first] == was[first]) ++first;
            while (row[last] == was[last]) --last;
        }
        band.top = std::min(band.top, y);
        band.bottom = y;
        band.left = std::min(band.left, first);
        band.right = std::max(band.right, last);
        std::memcpy(was, row, screen_width);
    }
    return band;
}
