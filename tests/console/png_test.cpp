// The picture as PNG: what the file holds, the way back, and the error texts.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/raster.h"
#include "host/common/png.h"
#include "tests/console/picture.h"

namespace {

// Exercises write_png, write_indexed_png and read_png on temporary files, using the shared raster
// as the source picture. What is written is read back with libpng itself, so the writers are
// checked independently of read_png; read_png is then given both indexed files and RGB files made
// by libpng. Both directions rest on vga_palette, which turns a colour number into 0xRRGGBB. The
// project's functions return an empty string on success and an error text otherwise, so a test
// compares the result with "". Raster pixels must be below 16 before picture_as_rgb runs, since
// they index the palette.
std::string temp_path(const std::string& name)
{
    return testing::TempDir() + "quadh_png_test_" + name;
}

// Colours come in runs of three pixels, so 48 columns go through all 16, and each row is shifted
// by 7 against the one above. Pixel (7, 100) gets 7 / 3 + 700 = 702, and 702 % 16 = 14. A swapped
// row or a shifted column therefore changes the picture.
void paint_every_colour()
{
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x)
            raster.pixels[y][x] = static_cast<uint8_t>((x / 3 + y * 7) % 16);
    }
}

// Writes an RGB PNG of the given size through libpng's simplified interface.
void write_rgb_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The zeros mean no conversion to 8 bits and rows packed without padding, so rgb must hold
    // width * height * 3 bytes. A failed assertion leaves only this helper; the calling test goes
    // on.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0) << image.message;
}

std::vector<uint8_t> picture_as_rgb()
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // The palette entry is split from the top byte down: colour 6, 0xAA5500, is appended
            // as AA, 55, 00.
            const uint32_t colour = vga_palette[raster.pixels[y][x]];
            rgb.push_back(static_cast<uint8_t>(colour >> 16));
            rgb.push_back(static_cast<uint8_t>(colour >> 8));
            rgb.push_back(static_cast<uint8_t>(colour));
        }
    }
    return rgb;
}

TEST(Png, FileIsAn8BitIndexedPictureWithTheVgaPalette)
{
    paint_every_colour();
    const std::string path = temp_path("format.png");
    ASSERT_EQ(write_png(path, raster), "");

    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Everything with a destructor lives outside the reach of libpng's longjmp.
    std::vector<uint32_t> colours;
    // One byte a pixel, which is enough only for 8-bit indexes of a picture 640 wide; the reading
    // loop checks width and depth before it fills this.
    std::vector<uint8_t> row(screen_width);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour_type = 0;
    // Stays true if a wrong width or depth keeps the loop from running; the checks on width and
    // depth then report the fault.
    bool same = true;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below jumps back here with a nonzero value. The branch uses only
    // variables set before setjmp and not changed since, because others could hold indeterminate
    // values after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        FAIL() << "libpng could not read " << path;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    depth = png_get_bit_depth(png, info);
    colour_type = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    for (int i = 0; i < entries; ++i) {
        // Packed the way vga_palette is, so the two lists compare directly. The palette memory
        // belongs to libpng and goes with the read struct, hence the copy.
        colours.push_back(uint32_t{palette[i].red} << 16 | uint32_t{palette[i].green} << 8 | palette[i].blue);
    }
    // The indexes themselves, row by row.
    for (png_uint_32 y = 0; y < height && width == screen_width && depth == 8; ++y) {
        png_read_row(png, row.data(), nullptr);
        same = same && std::equal(row.begin(), row.end(), raster.pixels[y]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    std::remove(path.c_str());

    // The expectations wait until the file is closed and removed, so a failing one leaves nothing
    // behind.
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(colours, std::vector<uint32_t>(std::begin(vga_palette), std::end(vga_palette)));
    // The comparison with vga_palette alone would still pass if the table itself were changed; the
    // literal values pin it.
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF}));
    EXPECT_TRUE(same) << "the pixels are the colour numbers";
}

// Any size, as the icons need; a clear pixel is see-through, every other one opaque.
TEST(Png, IndexedPictureOfAnySizeWithClearPixels)
{
    constexpr int width = 5, height = 3;
    const std::vector<uint8_t> pixels = {png_clear_colour, 1, 2, 3, png_clear_colour, //
                                         4, 5, 6, 7, 8, //
                                         9, 10, 11, 12, 15};
    const std::string path = temp_path("clear.png");
    ASSERT_EQ(write_indexed_png(path, width, height, pixels.data()), "");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    // The format must be chosen between the two read calls and before PNG_IMAGE_SIZE, which
    // depends on it: 5 * 3 pixels of four bytes make 60.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0) << image.message;
    std::remove(path.c_str());

    ASSERT_EQ(image.width, static_cast<png_uint_32>(width));
    ASSERT_EQ(image.height, static_cast<png_uint_32>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Only the alpha of a clear pixel is checked, and png_clear_colour is not used as an index
        // into the palette.
        if (pixels[i] == png_clear_colour) {
            EXPECT_EQ(p[3], 0) << "pixel " << i << " is clear";
        } else {
            const uint32_t colour = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            EXPECT_EQ(p[3], 255) << "pixel " << i << " is opaque";
            EXPECT_EQ(colour, vga_palette[pixels[i]]) << "pixel " << i;
        }
    }
}

TEST(Png, ReadGivesBackTheColourNumbersOfAnyLayout)
{
    paint_every_colour();
    const Pixels want = snapshot();
    // 640 * 480 = 307200 bytes, kept in static storage and not on the stack.
    static uint8_t pixels[screen_height][screen_width];

    const std::string indexed = temp_path("indexed.png");
    ASSERT_EQ(write_png(indexed, raster), "");
    ASSERT_EQ(read_png(indexed, pixels), "");
    EXPECT_EQ(compare_pictures(Pixels(&pixels[0][0], &pixels[0][0] + sizeof pixels), want), "");
    std::remove(indexed.c_str());

    const std::string rgb = temp_path("rgb.png");
    // This file holds no colour numbers, so the reader has to find them from the colours. That has
    // one answer because the 16 palette colours all differ.
    write_rgb_png(rgb, screen_width, screen_height, picture_as_rgb());
    // Without this the pixels of the indexed read would still be there, and a read that stored
    // nothing would pass.
    std::memset(pixels, 0, sizeof pixels);
    ASSERT_EQ(read_png(rgb, pixels), "");
    EXPECT_EQ(compare_pictures(Pixels(&pixels[0][0], &pixels[0][0] + sizeof pixels), want), "");
    std::remove(rgb.c_str());
}

TEST(Png, FaultsComeBackAsText)
{
    static uint8_t pixels[screen_height][screen_width];
    // The name becomes part of a path through folders that do not exist, so the file cannot be
    // created.
    EXPECT_NE(write_png(temp_path("no/such/folder/x.png"), raster), "");
    EXPECT_NE(read_png(temp_path("missing.png"), pixels), "");

    const std::string not_png = temp_path("not.png");
    FILE* file = std::fopen(not_png.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is not a picture", file);
    std::fclose(file);
    EXPECT_NE(read_png(not_png, pixels), "");
    std::remove(not_png.c_str());

    const std::string small = temp_path("small.png");
    // A valid PNG in black, which is a palette colour, so its size is all that is wrong with it.
    write_rgb_png(small, 4, 4, std::vector<uint8_t>(4 * 4 * 3, 0));
    EXPECT_NE(read_png(small, pixels), "");
    std::remove(small.c_str());

    const std::string odd_colour = temp_path("odd.png");
    std::vector<uint8_t> rgb = picture_as_rgb();
    // Changes the red byte of column 7, row 100, at offset 64007 * 3 = 192021. No palette colour
    // has a red of 0x12, so the pixel matches none of them whatever the raster held.
    rgb[(100 * screen_width + 7) * 3] = 0x12;
    write_rgb_png(odd_colour, screen_width, screen_height, rgb);
    const std::string error = read_png(odd_colour, pixels);
    // The error must name the pixel, column first, both counted from 0.
    EXPECT_NE(error.find("(7, 100)"), std::string::npos) << error;
    std::remove(odd_colour.c_str());
}

} // namespace
