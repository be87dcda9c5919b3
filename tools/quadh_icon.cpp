// quadh-icon [--maskable] SIZE OUT.png: the desktop icon, SIZE x SIZE pixels, as a PNG.
// --maskable draws it for a launcher that cuts its own shape out of the picture: opaque,
// the icon within the circle of four fifths of the size that every such shape keeps.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/icon.h"
#include "host/common/png.h"

int main(int argc, char** argv)
{
    const bool maskable = argc == 4 && std::string_view(argv[1]) == "--maskable";
    if (maskable) {
        --argc;
        ++argv;
    }
    int size = 0;
    const std::string_view text = argc == 3 ? argv[1] : "";
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || fault != std::errc{} || end != text.data() + text.size() || size < icon_smallest ||
        size > icon_largest) {
        std::fprintf(stderr, "usage: quadh-icon [--maskable] SIZE OUT.png   (SIZE %d ... %d pixels)\n", icon_smallest,
                     icon_largest);
        return 2;
    }
    std::vector<uint8_t> pixels = draw_icon(size);
    if (maskable) {
        // The rounded square whose corners touch that circle, centred on black.
        const int inner = std::max(icon_smallest, size * 4 / 5 * 7071 / 10000);
        const std::vector<uint8_t> icon = draw_icon(inner);
        const int at = (size - inner) / 2;
        pixels.assign(static_cast<std::size_t>(size) * size, 0);
        for (int y = 0; y < inner; ++y)
            for (int x = 0; x < inner; ++x) {
                const uint8_t c = icon[static_cast<std::size_t>(y) * inner + x];
                pixels[static_cast<std::size_t>(y + at) * size + x + at] = c == png_clear_colour ? 0 : c;
            }
    }
    const std::string error = write_indexed_png(argv[2], size, size, pixels.data());
    if (!error.empty()) {
        std::fprintf(stderr, "quadh-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
