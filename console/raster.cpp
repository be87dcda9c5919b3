// The 640 x 480 picture: every pixel a colour number 0 ... 15. All drawing of the console
// ends here, and every operation clips to the picture, so a cell partly or wholly off the
// screen writes only its visible pixels, or none.
#include "console/raster.h"

#include "console/paint.h"

#include <algorithm>
#include <cstring>

RasterState raster;
// Chosen once, at start: the processor does not change while the program runs.
PaintPath raster_paint_path = fastest_paint_path();

namespace {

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
    const auto width = static_cast<size_t>(x1 - x0 + 1);
    if (width == screen_width) {
        // Full rows lie end to end: one fill of them all, not one a row.
        std::memset(raster.pixels[y0], value, width * static_cast<size_t>(y1 - y0 + 1));
    } else if (width >= 8) {
        // Part rows, such as a border's side bars: eight pixels a store, the last store of
        // a row overlapping the one before it. (A memset a row starts up anew every row.)
        const uint64_t value8 = value * paint_detail::every_byte;
        for (int y = y0; y <= y1; ++y) {
            uint8_t* row = &raster.pixels[y][x0];
            for (size_t done = 0; done + 8 < width; done += 8) std::memcpy(row + done, &value8, 8);
            std::memcpy(row + width - 8, &value8, 8);
        }
    } else {
        for (int y = y0; y <= y1; ++y) std::memset(&raster.pixels[y][x0], value, width);
    }
    ++raster.generation;
}

void raster_paint(int x, int y, int width, int foreground, int background, const uint8_t* bits)
{
    if (width != cell_width && width != 2 * cell_width) return;
    if (!area_visible(x, y, width, cell_height)) return;
    const auto fg = static_cast<uint8_t>(foreground & 15);
    const auto bg = static_cast<uint8_t>(background & 15);
    const int bytes_per_row = width / 8;
    if (area_inside(x, y, width, cell_height)) {
        paint_with(raster_paint_path, &raster.pixels[y][x], width, fg, bg, bits);
    } else {
        // Partly off the picture: pixel by pixel, only the visible ones.
        const int column_first = std::max(0, -x);
        const int column_last = std::min(width - 1, screen_width - 1 - x);
        const int row_first = std::max(0, -y);
        const int row_last = std::min(cell_height - 1, screen_height - 1 - y);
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
    if (!area_visible(x, y, cell_width, cell_height)) return;
    const int x0 = std::max(x, 0);
    const int x1 = std::min(x + cell_width - 1, screen_width - 1);
    const int y0 = std::max(y, 0);
    const int y1 = std::min(y + cell_height - 1, screen_height - 1);
    for (int row = y0; row <= y1; ++row) {
        for (int column = x0; column <= x1; ++column) raster.pixels[row][column] ^= 15;
    }
    ++raster.generation;
}

void raster_move_up(int y_first, int y_last)
{
    // A row moves only if both where it comes from and where it goes lie in the picture.
    y_first = std::max(y_first, cell_height);
    y_last = std::min(y_last, screen_height - 1);
    if (y_first > y_last) return;
    std::memmove(raster.pixels[y_first - cell_height], raster.pixels[y_first],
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
