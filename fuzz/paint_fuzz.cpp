// The paint paths against each other: every path that this build and processor have must
// paint what the portable paint paints, for any bitmap, colours and place, and raster_paint
// must paint the visible part of the portable paint's area on each path, also where the
// picture's edges cut the area, and leave every other pixel as it was.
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

// The picture with a margin all round, wider than any area, for what raster_paint must
// leave: the portable paint of the whole area at the given place moved by the margin, the
// window over the picture otherwise the scrambled picture. Pixels the picture's edges cut
// off fall on the margin, which is never compared.
constexpr int margin = 16;
constexpr int wide_width = screen_width + 2 * margin;
constexpr int wide_height = screen_height + 2 * margin;
uint8_t wide[wide_height][wide_width];

void make_scrambled()
{
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) scrambled.pixels[y][x] = static_cast<uint8_t>((x * 5 + y * 11) % 16);
    std::memcpy(raster.pixels, scrambled.pixels, sizeof raster.pixels);
    for (int y = 0; y < screen_height; ++y) std::memcpy(&wide[y + margin][margin], scrambled.pixels[y], screen_width);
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

// The portable paint of the whole area at (x, y) of the picture, on the wide picture; false
// where the area lies beyond even the margin, so wholly off the picture.
bool paint_wide(int x, int y, int width, uint8_t foreground, uint8_t background, const uint8_t* bits)
{
    const int left = x + margin;
    const int top = y + margin;
    if (left < 0 || top < 0 || left > wide_width - width || top > wide_height - 16) return false;
    // The paint's rows are screen_width apart: painted on rows of that length, then moved.
    static uint8_t rows[16][screen_width];
    paint_portable(rows[0], width, foreground, background, bits);
    for (int row = 0; row < 16; ++row) std::memcpy(&wide[top + row][left], rows[row], static_cast<size_t>(width));
    return true;
}

// Puts the scrambled picture back into the wide picture's window where an area at y went.
void unpaint_wide(int y)
{
    for (int row = y < 0 ? 0 : y; row < y + 16 && row < screen_height; ++row)
        std::memcpy(&wide[row + margin][margin], scrambled.pixels[row], screen_width);
}

// Whether the whole picture is the wide picture's window.
bool picture_as_wide()
{
    for (int row = 0; row < screen_height; ++row)
        if (std::memcmp(raster.pixels[row], &wide[row + margin][margin], screen_width) != 0) return false;
    return true;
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
    scramble(inside);

    // raster_paint at the place as given, on every path (the portable one too: where the
    // edges cut the area it paints pixel by pixel whatever the path), against the wide
    // picture: the visible part of the area painted, every other pixel as it was.
    const bool painted = paint_wide(x, y, width, foreground, background, bits);
    const PaintPath fastest = raster_paint_path;
    for (const PaintPath path : {PaintPath::portable, PaintPath::sse2, PaintPath::ssse3}) {
        if (!paint_path_runs(path)) continue;
        raster_paint_path = path;
        raster_paint(x, y, width, foreground, background, bits);
        CHECK(picture_as_wide());
        scramble(band_of(y));
    }
    raster_paint_path = fastest;
    if (painted) unpaint_wide(y);
    return 0;
}
