// Compares two 640 x 480 pictures pixel for pixel by their colours: a shot of quadh.exe and
// its golden. The Windows tree has no libpng, so this reads PNG itself over zlib, in the
// one layout the game's shots and goldens have: 8-bit indexed, not interlaced, any filters.
// Usage: shot_compare SHOT GOLDEN; exit status 0 when every pixel has the same colour.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

// The one picture size accepted: the header check, the inflated size and the row stride all rest
// on these two numbers.
constexpr int width = 640;
constexpr int height = 480;

// Reads four bytes, the highest first, so 00 00 02 80 gives 640. Each goes through unsigned char,
// since a plain char may be signed and 0x80 would spread ones over the higher bits. The caller
// makes sure that at + 3 is inside the bytes.
uint32_t big_endian(const std::string& bytes, std::size_t at)
{
    return uint32_t{static_cast<unsigned char>(bytes[at])} << 24 | uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16 |
           uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8 | static_cast<unsigned char>(bytes[at + 3]);
}

int paeth(int left, int up, int up_left)
{
    // With left 10, up 20 and up_left 12 the guess is 18; the distances are 8, 2 and 6, so up is
    // chosen.
    const int guess = left + up - up_left;
    const int to_left = std::abs(guess - left), to_up = std::abs(guess - up), to_up_left = std::abs(guess - up_left);
    // Ties go to left, then up, then up_left. The order is part of the PNG format: another choice
    // would give a wrong value here and in the pixels predicted from it.
    if (to_left <= to_up && to_left <= to_up_left) return left;
    return to_up <= to_up_left ? up : up_left;
}

// The picture's colours, 0xRRGGBB per pixel, or the fault.
std::string read_colours(const std::string& path, std::vector<uint32_t>& colours)
{
    // A read that gives no value becomes an empty string, which the size test then refuses as no
    // PNG.
    const std::string bytes = read_file(path).value_or("");
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return path + ": not a PNG file";
    std::string packed, palette;
    // A chunk is its data and 12 bytes more: 4 of length, 4 of type and 4 of checksum after the
    // data.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = big_endian(bytes, at);
        if (at + 12 + length > bytes.size()) return path + ": a chunk runs past the end";
        const std::string type = bytes.substr(at + 4, 4), data = bytes.substr(at + 8, length);
        if (type == "IHDR") {
            // The length is tested first, so the fixed offsets read here and below, up to 12, are
            // inside the data.
            if (length != 13 || big_endian(data, 0) != width || big_endian(data, 4) != height) return path + ": not 640 x 480";
            if (data[8] != 8 || data[9] != 3 || data[12] != 0) return path + ": not 8-bit indexed and non-interlaced";
        }
        if (type == "PLTE") palette = data;
        // The IDAT chunks are pieces of one zlib stream, so they are joined before anything is
        // inflated.
        if (type == "IDAT") packed += data;
        at += 12 + length;
    }
    // Each row is a filter byte and 640 palette indexes, 641 bytes, which makes 307680 for the
    // picture.
    std::vector<unsigned char> rows(static_cast<std::size_t>(height) * (width + 1));
    uLongf size = static_cast<uLongf>(rows.size());
    // size goes in as the room and comes out as the bytes written: a longer stream makes
    // uncompress fail, a shorter one is caught by the comparison.
    if (uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) != Z_OK ||
        size != rows.size())
        return path + ": the pixels do not inflate to 640 x 480";
    colours.assign(static_cast<std::size_t>(width) * height, 0);
    // The row above the first counts as zeros. row needs no clearing between rows, as only pixels
    // already written in the current one are read.
    std::vector<unsigned char> previous(width, 0), row(width);
    for (int y = 0; y < height; ++y) {
        const unsigned char* line = &rows[static_cast<std::size_t>(y) * (width + 1)];
        for (int x = 0; x < width; ++x) {
            // The filters work on restored values, not on the filtered bytes in line. A pixel is
            // one byte, so the left neighbour is one byte back.
            const int left = x > 0 ? row[x - 1] : 0, up = previous[x], up_left = x > 0 ? previous[x - 1] : 0;
            int value = line[1 + x];
            switch (line[0]) {
            case 0: break;
            case 1: value += left; break;
            case 2: value += up; break;
            case 3: value += (left + up) / 2; break;
            case 4: value += paeth(left, up, up_left); break;
            default: return path + ": row " + std::to_string(y) + " has an unknown filter";
            }
            // Filter sums wrap at 256: 250 + 10 is stored as 4.
            row[x] = static_cast<unsigned char>(value);
            // The entry's last byte must exist: index 5 uses bytes 15 to 17, so the palette needs
            // at least 18.
            if (3u * row[x] + 2 >= palette.size()) return path + ": a pixel outside the palette";
            const std::size_t entry = 3u * row[x];
            colours[static_cast<std::size_t>(y) * width + x] = uint32_t{static_cast<unsigned char>(palette[entry])} << 16 |
                                                               uint32_t{static_cast<unsigned char>(palette[entry + 1])} << 8 |
                                                               static_cast<unsigned char>(palette[entry + 2]);
        }
        previous = row;
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: shot_compare SHOT GOLDEN\n", stderr);
        return 2;
    }
    std::vector<uint32_t> shot, golden;
    // The pairs hold pointers, so the colours land in the vectors compared below. A picture that
    // cannot be read exits with 2, apart from the 1 for a difference.
    for (const auto& [path, colours] : {std::pair{argv[1], &shot}, std::pair{argv[2], &golden}}) {
        if (const std::string fault = read_colours(path, *colours); !fault.empty()) {
            std::fprintf(stderr, "%s\n", fault.c_str());
            return 2;
        }
    }
    // Both vectors hold 640 x 480 colours by now, so one bound serves both. Index 1285 is reported
    // as pixel (5, 2).
    for (std::size_t i = 0; i < shot.size(); ++i) {
        if (shot[i] != golden[i]) {
            std::fprintf(stderr, "%s: pixel (%zu, %zu) is %06x, the golden's %06x\n", argv[1], i % width, i / width,
                         static_cast<unsigned>(shot[i]), static_cast<unsigned>(golden[i]));
            return 1;
        }
    }
    return 0;
}
