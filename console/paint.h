#pragma once
// The inner loops of raster_paint: a 16-row area of width 8 or 16 that lies wholly inside
// the picture, `to` its top-left pixel and each row screen_width pixels below the last.
// Set bits of the bitmap get the foreground, the rest the background; nothing is read from
// the picture. Every path paints the same pixels.
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "console/raster.h"

enum class PaintPath : uint8_t {
    portable, // plain C++, for every target (the browser build among them)
    sse2,     // x86-64's baseline vector instructions
    ssse3,    // where the processor has it: SSE2 with a byte shuffle (a file of its own, built for SSSE3)
};

// The path raster_paint runs: the fastest at start; a benchmark or test may choose another
// that runs here.
extern PaintPath raster_paint_path;
// The fastest path this build has and this processor runs.
PaintPath fastest_paint_path();
// Whether this build has the path and this processor runs it.
bool paint_path_runs(PaintPath path);

namespace paint_detail {

// Eight pixels of one bitmap byte as 0xFF (bit set) or 0x00, leftmost pixel first; read as
// one 64-bit word, the masks select foreground or background for eight pixels at once.
struct ByteMasks {
    uint8_t pixels[256][8];
};

constexpr ByteMasks make_byte_masks()
{
    ByteMasks masks{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int bit = 0; bit < 8; ++bit) masks.pixels[byte][bit] = (byte & (0x80 >> bit)) ? 0xFF : 0x00;
    }
    return masks;
}

inline constexpr ByteMasks byte_masks = make_byte_masks();

inline constexpr uint64_t every_byte = 0x0101010101010101ull;

// Eight pixels of one bitmap byte: the background, with the set bits' pixels changed to
// the foreground by the difference of the two colours.
inline uint64_t byte_pixels(uint8_t byte, uint64_t background8, uint64_t difference8)
{
    uint64_t mask;
    std::memcpy(&mask, byte_masks.pixels[byte], 8);
    return background8 ^ (mask & difference8);
}

} // namespace paint_detail

inline void paint_portable(uint8_t* to, int width, uint8_t foreground, uint8_t background, const uint8_t* bits)
{
    using namespace paint_detail;
    const uint64_t background8 = background * every_byte;
    const uint64_t difference8 = (foreground ^ background) * every_byte;
    if (width == 8) {
        for (int row = 0; row < 16; ++row, to += screen_width) {
            const uint64_t pixels = byte_pixels(bits[row], background8, difference8);
            std::memcpy(to, &pixels, 8);
        }
    } else {
        // Both halves of a row in one store: the compiler makes it a single 16-byte move.
        for (int row = 0; row < 16; ++row, to += screen_width) {
            const uint64_t pixels[2] = {byte_pixels(bits[2 * row], background8, difference8),
                                        byte_pixels(bits[2 * row + 1], background8, difference8)};
            std::memcpy(to, pixels, 16);
        }
    }
}

#ifdef __SSE2__
namespace paint_detail {

// Sixteen pixels from a vector whose bytes 0 ... 7 all hold one bitmap byte and 8 ... 15
// another: each byte tested against its own bit, then background or foreground chosen.
struct Select16 {
    __m128i bit, background, difference;
};

inline Select16 make_select16(uint8_t foreground, uint8_t background)
{
    return {_mm_setr_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1),
            _mm_set1_epi8(static_cast<char>(background)),
            _mm_set1_epi8(static_cast<char>(foreground ^ background))};
}

inline __m128i select16(const Select16& s, __m128i spread)
{
    const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(spread, s.bit), s.bit);
    return _mm_xor_si128(s.background, _mm_and_si128(set, s.difference));
}

// Sixteen bitmap bytes b0 ... b15 become eight vectors, vector j holding b(2j) eight times
// then b(2j+1) eight times, by unpacking each byte with itself three times over.
inline void spread_pairs(__m128i bytes, __m128i out[8])
{
    const __m128i twice[2] = {_mm_unpacklo_epi8(bytes, bytes), _mm_unpackhi_epi8(bytes, bytes)};
    for (int h = 0; h < 2; ++h) {
        const __m128i four[2] = {_mm_unpacklo_epi16(twice[h], twice[h]), _mm_unpackhi_epi16(twice[h], twice[h])};
        for (int q = 0; q < 2; ++q) {
            out[4 * h + 2 * q] = _mm_unpacklo_epi32(four[q], four[q]);
            out[4 * h + 2 * q + 1] = _mm_unpackhi_epi32(four[q], four[q]);
        }
    }
}

} // namespace paint_detail

inline void paint_sse2(uint8_t* to, int width, uint8_t foreground, uint8_t background, const uint8_t* bits)
{
    using namespace paint_detail;
    const Select16 s = make_select16(foreground, background);
    __m128i spread[8];
    if (width == 8) {
        // Sixteen rows of one byte: each vector is two rows, the second stored from its high half.
        spread_pairs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits)), spread);
        for (int j = 0; j < 8; ++j, to += 2 * screen_width) {
            const __m128i pixels = select16(s, spread[j]);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), pixels);
            _mm_storeh_pi(reinterpret_cast<__m64*>(to + screen_width), _mm_castsi128_ps(pixels));
        }
    } else {
        // Eight rows of two bytes at a time: each vector is one row.
        for (int half = 0; half < 2; ++half) {
            spread_pairs(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + 16 * half)), spread);
            for (int j = 0; j < 8; ++j, to += screen_width)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), select16(s, spread[j]));
        }
    }
}
#endif

#ifdef QUADH_PAINT_SSSE3
// In console/paint_ssse3.cpp, the one file built for SSSE3; run it only where
// paint_path_runs(PaintPath::ssse3).
void paint_ssse3(uint8_t* to, int width, uint8_t foreground, uint8_t background, const uint8_t* bits);
#endif

// Paints with the given path, which must run here.
inline void paint_with(PaintPath path, uint8_t* to, int width, uint8_t foreground, uint8_t background,
                       const uint8_t* bits)
{
    switch (path) {
#ifdef QUADH_PAINT_SSSE3
    case PaintPath::ssse3:
        paint_ssse3(to, width, foreground, background, bits);
        return;
#endif
#ifdef __SSE2__
    case PaintPath::sse2:
        paint_sse2(to, width, foreground, background, bits);
        return;
#endif
    default:
        paint_portable(to, width, foreground, background, bits);
        return;
    }
}
