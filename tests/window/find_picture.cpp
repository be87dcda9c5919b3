// Where the game's picture is on the screen of a virtual X server: reads the server's
// screen (the XWD file that Xvfb -fbdir keeps up to date) and a PNG of the picture (taken
// with F12), and prints "X Y SCALE": the screen position of the picture's top left pixel
// and its whole-number scale, found where every pixel of the picture, scaled, is on the
// screen. Exit status 1, with what was seen, where the picture is not on the screen whole.
//   find_picture SCREEN.xwd PICTURE.png
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/common/png.h"

namespace {

struct Screen {
    int width, height;
    std::vector<uint32_t> rgb; // 0xRRGGBB, row by row
};

uint32_t big_endian(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The fields of the XWD header used here, by their index among its 32-bit fields.
enum {
    header_size,
    pixmap_width = 4,
    pixmap_height,
    byte_order = 7,
    bits_per_pixel = 11,
    bytes_per_line,
    ncolors = 19
};

bool read_screen(const char* path, Screen& screen)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100) return false;
    auto field = [&](int index) { return big_endian(bytes, static_cast<std::size_t>(index) * 4); };
    if (field(bits_per_pixel) != 32) return false;
    screen.width = static_cast<int>(field(pixmap_width));
    screen.height = static_cast<int>(field(pixmap_height));
    const std::size_t line = field(bytes_per_line);
    const std::size_t start = field(header_size) + field(ncolors) * 12;
    if (bytes.size() < start + line * static_cast<std::size_t>(screen.height)) return false;
    const bool lsb_first = field(byte_order) == 0;
    screen.rgb.resize(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height));
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const std::size_t at =
                start + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x) * 4;
            uint32_t pixel = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                const auto byte = static_cast<unsigned char>(bytes[at + (lsb_first ? 3 - i : i)]);
                pixel = pixel << 8 | byte;
            }
            screen.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) + x] =
                pixel & 0xFFFFFF;
        }
    }
    return true;
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right < 0: nothing
    void take(int x, int y)
    {
        if (x < left) left = x;
        if (y < top) top = y;
        if (x > right) right = x;
        if (y > bottom) bottom = y;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: find_picture SCREEN.xwd PICTURE.png\n", stderr);
        return 2;
    }
    Screen screen;
    if (!read_screen(argv[1], screen)) {
        std::fprintf(stderr, "find_picture: %s is no 32-bit XWD screen\n", argv[1]);
        return 2;
    }
    static uint8_t picture[screen_height][screen_width];
    if (const std::string fault = read_png(argv[2], picture); !fault.empty()) {
        std::fprintf(stderr, "find_picture: %s: %s\n", argv[2], fault.c_str());
        return 2;
    }
    // The parts that are not black, on the screen and in the picture, give the scale and
    // the position; every pixel is then compared.
    Box on_screen, in_picture;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (screen.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) + x] != 0)
                on_screen.take(x, y);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (picture[y][x] != 0) in_picture.take(x, y);
    if (on_screen.right < 0 || in_picture.right < 0) {
        std::fputs("find_picture: the screen or the picture is all black\n", stderr);
        return 1;
    }
    const int scale = (on_screen.right - on_screen.left + 1) / (in_picture.right - in_picture.left + 1);
    const int x0 = on_screen.left - in_picture.left * scale;
    const int y0 = on_screen.top - in_picture.top * scale;
    const bool inside = scale >= 1 && x0 >= 0 && y0 >= 0 && x0 + screen_width * scale <= screen.width &&
                        y0 + screen_height * scale <= screen.height;
    int differing = 0;
    for (int y = 0; inside && y < screen_height * scale; ++y)
        for (int x = 0; x < screen_width * scale; ++x)
            if (screen.rgb[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(screen.width) + x0 +
                           x] != vga_palette[picture[y / scale][x / scale] & 15])
                ++differing;
    if (!inside || differing > 0) {
        std::fprintf(stderr,
                     "find_picture: the picture is not on the %dx%d screen whole: what is not black spans "
                     "(%d, %d)-(%d, %d), which would put it at (%d, %d) scaled %d; %d pixels differ there\n",
                     screen.width, screen.height, on_screen.left, on_screen.top, on_screen.right,
                     on_screen.bottom, x0, y0, scale, differing);
        return 1;
    }
    std::printf("%d %d %d\n", x0, y0, scale);
}
