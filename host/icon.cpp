// quadh-icon SIZE OUT.png: the game's icon, SIZE x SIZE pixels: "최강" composed by the
// game's own glyph composer in white on the game's dark grey, inside the yellow border of
// its screens, at the largest whole scale that keeps the text within the middle seven
// tenths (where a launcher that rounds the icon's corners leaves it whole). The web page's
// icons are made with it at build time; a desktop's can be too.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "host/png.h"

namespace {

constexpr int16_t text_colour = 15;
constexpr int16_t field_colour = 8;
constexpr int16_t border_colour = 14;
constexpr std::string_view icon_text = "최강"_johab;
constexpr int text_width = 32; // two syllables of 16 x 16
constexpr int text_height = 16;

} // namespace

int main(int argc, char** argv)
{
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "usage: quadh-icon SIZE OUT.png   (SIZE 16 ... 4096)\n");
        return 2;
    }
    // The composer draws into the raster: the text at its top left corner.
    raster_reset();
    draw_text_run(1, 1, text_colour, field_colour, icon_text);

    const int scale = std::max(1, size * 7 / 10 / text_width);
    const int left = (size - text_width * scale) / 2;
    const int top = (size - text_height * scale) / 2;
    const int border = std::max(1, size / 24);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int colour = field_colour;
            if (x < border || y < border || x >= size - border || y >= size - border) colour = border_colour;
            const int tx = x - left, ty = y - top;
            if (tx >= 0 && ty >= 0 && tx < text_width * scale && ty < text_height * scale)
                colour = raster.pixels[ty / scale][tx / scale];
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(x)] = static_cast<uint8_t>(colour);
        }
    }
    const std::string fault = write_png_pixels(argv[2], size, size, pixels.data());
    if (!fault.empty()) {
        std::fprintf(stderr, "quadh-icon: %s\n", fault.c_str());
        return 1;
    }
    return 0;
}
