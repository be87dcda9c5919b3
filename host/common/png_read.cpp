// Reading a PNG back with libpng (the tests, on Linux: no libpng is built for Windows).
// libpng reports its errors by longjmp back into the function that set it up, so
// nothing with a destructor may live between setjmp and the calls that can fail; the file
// and libpng's records are closed by hand.
#include "host/common/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// libpng's messages go into this buffer rather than to standard error.
struct PngErrors {
    char message[200];
};

void on_error(png_structp png, png_const_charp message)
{
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

} // namespace

std::string read_png(const std::string& path, uint8_t (&pixels)[screen_height][screen_width])
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "cannot open " + path + ": " + std::strerror(errno);

    PngErrors errors{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, on_error, on_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        return "cannot read " + path + ": out of memory";
    }
    // Every layout is brought to 8-bit RGB; the colours are then looked up in the palette.
    std::vector<png_byte> rgb(static_cast<size_t>(screen_width) * screen_height * 3);
    png_bytep rows[screen_height];
    for (int y = 0; y < screen_height; ++y) rows[y] = &rgb[static_cast<size_t>(y) * screen_width * 3];

    volatile int outcome = 0; // 0 read, 1 libpng failed, 2 wrong size; volatile: set around a longjmp
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        if (png_get_image_width(png, info) != screen_width ||
            png_get_image_height(png, info) != screen_height) {
            outcome = 2;
        } else {
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_strip_alpha(png);
            png_set_gray_to_rgb(png);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            png_read_image(png, rows);
            png_read_end(png, nullptr);
        }
    } else {
        outcome = 1;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (outcome == 1) return "cannot read " + path + ": " + errors.message;
    if (outcome == 2) return path + " is not 640 x 480";

    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const png_byte* p = &rgb[(static_cast<size_t>(y) * screen_width + x) * 3];
            const uint32_t colour = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            int number = 0;
            while (number < palette::colour_count && vga_palette[number] != colour) ++number;
            if (number == palette::colour_count) {
                return path + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") has a colour outside the palette";
            }
            pixels[y][x] = static_cast<uint8_t>(number);
        }
    }
    return "";
}
