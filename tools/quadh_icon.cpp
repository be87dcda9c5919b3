// quadh-icon SIZE OUT.png: the desktop icon, SIZE x SIZE pixels, as a PNG.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/icon.h"
#include "host/common/png.h"

int main(int argc, char** argv)
{
    int size = 0;
    const std::string_view text = argc == 3 ? argv[1] : "";
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || fault != std::errc{} || end != text.data() + text.size() || size < icon_smallest ||
        size > icon_largest) {
        std::fprintf(stderr, "usage: quadh-icon SIZE OUT.png   (SIZE %d ... %d pixels)\n", icon_smallest,
                     icon_largest);
        return 2;
    }
    const std::vector<uint8_t> pixels = draw_icon(size);
    const std::string error = write_indexed_png(argv[2], size, size, pixels.data());
    if (!error.empty()) {
        std::fprintf(stderr, "quadh-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
