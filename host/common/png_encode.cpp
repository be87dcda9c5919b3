// A PNG is the signature and chunks: IHDR (the size and layout), PLTE (the palette), tRNS
// (the clear entry's opacity, only where it is used), IDAT (the rows, each behind filter
// byte 0, deflated by zlib) and IEND. Each chunk is its length, its type, its data and the
// CRC-32 of type and data, numbers big-endian.
#include "host/common/png_encode.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

void put_u32(std::string& out, uint32_t value)
{
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

void put_chunk(std::string& out, std::string_view type, std::string_view data)
{
    put_u32(out, static_cast<uint32_t>(data.size()));
    const std::size_t typed_from = out.size();
    out += type;
    out += data;
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + typed_from);
    put_u32(out, static_cast<uint32_t>(::crc32(0L, typed, static_cast<uInt>(out.size() - typed_from))));
}

} // namespace

std::string encode_indexed_png(int width, int height, const uint8_t* pixels, std::string& png)
{
    png.clear();
    if (width <= 0 || height <= 0) return "a picture of no pixels";
    const std::size_t row = static_cast<std::size_t>(width);
    const std::size_t count = row * static_cast<std::size_t>(height);
    // The clear entry is written only where a pixel uses it: a screen stays 16 colours.
    const bool clear_used = std::find(pixels, pixels + count, png_clear_colour) != pixels + count;

    std::string header;
    put_u32(header, static_cast<uint32_t>(width));
    put_u32(header, static_cast<uint32_t>(height));
    header += std::string_view("\x08\x03\x00\x00\x00", 5); // 8 bits, indexed, deflate, filter set 0, no interlace

    std::string entries;
    for (int i = 0; i < palette::colour_count; ++i) {
        entries += static_cast<char>(vga_palette[i] >> 16);
        entries += static_cast<char>(vga_palette[i] >> 8);
        entries += static_cast<char>(vga_palette[i]);
    }
    std::string opacity(palette::colour_count, '\xff');
    if (clear_used) {
        entries.append(3, '\0');
        opacity += '\0';
    }

    std::string filtered;
    filtered.reserve(count + static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        filtered += '\0'; // filter: none; the colour numbers deflate well as they are
        filtered.append(reinterpret_cast<const char*>(pixels) + static_cast<std::size_t>(y) * row, row);
    }
    uLongf packed_size = ::compressBound(static_cast<uLong>(filtered.size()));
    std::string packed(packed_size, '\0');
    const int packed_ok = ::compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                                      reinterpret_cast<const Bytef*>(filtered.data()),
                                      static_cast<uLong>(filtered.size()), Z_BEST_COMPRESSION);
    if (packed_ok != Z_OK) return packed_ok == Z_MEM_ERROR ? "out of memory" : "zlib could not compress the picture";
    packed.resize(packed_size);

    png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "PLTE", entries);
    if (clear_used) put_chunk(png, "tRNS", opacity);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");
    return "";
}

std::string encode_png(const RasterState& picture, std::string& png)
{
    return encode_indexed_png(screen_width, screen_height, &picture.pixels[0][0], png);
}
