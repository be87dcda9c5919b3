// The paint paths against each other: every path that this build and processor have must
// paint what the portable paint paints, for any bitmap, colours and place, and raster_paint
// must do the same on each path also where the area is cut off by the picture's edges.
//
// Input: a width byte (bit 0: 16 pixels, else 8), a colour byte (foreground low, background
// high), x and y as 16-bit numbers (low byte first), then the bitmap (missing bytes zero).
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "console/paint.h"
#include "console/raster.h"
#include "check.h"

namespace {

RasterState scrambled; // made once: the picture of many colours that every paint goes over
RasterState want;

void make_scrambled()
{
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) scrambled.pixels[y][x] = static_cast<uint8_t>((x * 5 + y * 11) % 16);
}

// The rows a paint at y may touch, and one more either side, as far as the picture goes:
// each check puts the scrambled rows back there and compares them there.
struct Band {
    int first, last;
    size_t bytes() const { return static_cast<size_t>(last - first + 1) * screen_width; }
};

Band band_of(int y)
{
    const auto clamp = [](int row) { return row < 0 ? 0 : row >= screen_height ? screen_height - 1 : row; };
    return {clamp(y - 1), clamp(y + 16)};
}

void scramble(Band band)
{
    std::memcpy(raster.pixels[band.first], scrambled.pixels[band.first], band.bytes());
}

bool as_wanted(Band band)
{
    return std::memcmp(raster.pixels[band.first], want.pixels[band.first], band.bytes()) == 0;
}

void keep_as_wanted(Band band)
{
    std::memcpy(want.pixels[band.first], raster.pixels[band.first], band.bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool made = (make_scrambled(), true);
    (void)made;
    if (size < 6) return 0;
    const int width = (data[0] & 1) ? 16 : 8;
    const auto foreground = static_cast<uint8_t>(data[1] & 15);
    const auto background = static_cast<uint8_t>(data[1] >> 4);
    const auto x = static_cast<int16_t>(data[2] | data[3] << 8);
    const auto y = static_cast<int16_t>(data[4] | data[5] << 8);
    uint8_t bits[32] = {};
    std::memcpy(bits, data + 6, size - 6 < sizeof bits ? size - 6 : sizeof bits);

    // The paint itself, at the place folded into the picture.
    const int inside_x = (x % (screen_width - width + 1) + (screen_width - width + 1)) % (screen_width - width + 1);
    const int inside_y = (y % (screen_height - 15) + (screen_height - 15)) % (screen_height - 15);
    const Band inside = band_of(inside_y);
    scramble(inside);
    paint_portable(&raster.pixels[inside_y][inside_x], width, foreground, background, bits);
    keep_as_wanted(inside);
    for (const PaintPath path : {PaintPath::sse2, PaintPath::ssse3}) {
        if (!paint_path_runs(path)) continue;
        scramble(inside);
        paint_with(path, &raster.pixels[inside_y][inside_x], width, foreground, background, bits);
        CHECK(as_wanted(inside));
    }

    // raster_paint at the place as given, clipped where it must be.
    const Band given = band_of(y);
    const PaintPath fastest = raster_paint_path;
    raster_paint_path = PaintPath::portable;
    scramble(given);
    raster_paint(x, y, width, foreground, background, bits);
    keep_as_wanted(given);
    for (const PaintPath path : {PaintPath::sse2, PaintPath::ssse3}) {
        if (!paint_path_runs(path)) continue;
        raster_paint_path = path;
        scramble(given);
        raster_paint(x, y, width, foreground, background, bits);
        CHECK(as_wanted(given));
    }
    raster_paint_path = fastest;
    return 0;
}
