// The paint of raster_paint for processors with SSSE3: one byte shuffle (pshufb) spreads a
// row's bitmap bytes over its pixels. Built with -mssse3 for this file alone
// (console/CMakeLists.txt), so the rest of the program runs on any x86-64; raster_paint
// calls it only where the processor has SSSE3. A row is 16 pixels, so the vectors are 16
// bytes: AVX2's 32-byte vectors of two rows measured slower, their upper halves needing an
// extract before each store. The selection is a lambda of this file, not paint.h's inline
// helpers: those compiled here with SSSE3 could be the copy the linker keeps for everyone.
#include "console/paint.h"

#if defined(QUADH_PAINT_SSSE3) && defined(__SSSE3__)
#include <tmmintrin.h>

void paint_ssse3(uint8_t* to, int width, uint8_t foreground, uint8_t background, const uint8_t* bits)
{
    const __m128i bit = _mm_setr_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    const __m128i background16 = _mm_set1_epi8(static_cast<char>(background));
    const __m128i difference16 = _mm_set1_epi8(static_cast<char>(foreground ^ background));
    const auto select = [&](__m128i spread) {
        const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
        return _mm_xor_si128(background16, _mm_and_si128(set, difference16));
    };
    // Picks bytes 2k and 2k + 1 of a 16-byte block, each eight times.
    __m128i pick = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
    const __m128i two = _mm_set1_epi8(2);
    if (width == 16) {
        // Rows k and 8 + k from the two halves of the bitmap.
        const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits));
        const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + 16));
        for (int k = 0; k < 8; ++k, to += screen_width, pick = _mm_add_epi8(pick, two)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), select(_mm_shuffle_epi8(top, pick)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8 * screen_width),
                             select(_mm_shuffle_epi8(bottom, pick)));
        }
    } else {
        // Rows 2k and 2k + 1 of eight pixels from one shuffle, the second from its high half.
        const __m128i rows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits));
        for (int k = 0; k < 8; ++k, to += 2 * screen_width, pick = _mm_add_epi8(pick, two)) {
            const __m128i pixels = select(_mm_shuffle_epi8(rows, pick));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), pixels);
            _mm_storeh_pi(reinterpret_cast<__m64*>(to + screen_width), _mm_castsi128_ps(pixels));
        }
    }
}
#endif
