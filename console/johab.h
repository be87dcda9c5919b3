#pragma once
// Korean texts are written in the source as UTF-8 and held by the program in Johab:
//   print_text("다 읽었습니다."_johab);
// The literal is converted while compiling; a character that Johab cannot hold here
// (anything but ASCII, a modern syllable, a compatibility jamo or U+3000) does not compile.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/vocabulary.h"

namespace johab {

// Field codes of the modern jamo, in Unicode order.
inline constexpr uint8_t initial_codes[initial_count] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                         12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr uint8_t medial_codes[medial_count] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                                       18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
inline constexpr uint8_t final_codes[final_count] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                     15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
// The Johab code of the modern syllable first_syllable + s (s from 0 to syllable_count - 1).
constexpr uint16_t syllable_code(int s)
{
    return make_johab_code(initial_codes[s / (medial_count * final_count)],
                           medial_codes[s / final_count % medial_count], final_codes[s % final_count]);
}

// Compatibility consonants, from first_compat_consonant: the initial each stands for and
// the final, fill where it stands for none.
inline constexpr uint8_t compat_initial[compat_consonant_count] = {
    2, 3, 1, 4, 1, 1, 5, 6, 7, 1, 1, 1, 1, 1, 1, 1, 8, 9, 10, 1, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr uint8_t compat_final[compat_consonant_count] = {
    2, 3, 4, 5, 6, 7, 8, 1, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 19, 1, 20, 21, 22, 23, 24, 1, 25, 26, 27, 28, 29};

// Converts n bytes of UTF-8 into Johab at out (room for n bytes is enough); returns the
// Johab length, or -1 for a character that has no Johab form here.
constexpr long from_utf8(const char* in, std::size_t n, char* out)
{
    std::size_t i = 0;
    long length = 0;
    auto put_code = [&](unsigned code) {
        out[length++] = static_cast<char>(code >> 8);
        out[length++] = static_cast<char>(code & 0xFF);
    };
    while (i < n) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out[length++] = static_cast<char>(b);
            ++i;
            continue;
        }
        if ((b & 0xF0) != 0xE0 || i + 3 > n) return -1;
        if ((static_cast<unsigned char>(in[i + 1]) & 0xC0) != 0x80 ||
            (static_cast<unsigned char>(in[i + 2]) & 0xC0) != 0x80)
            return -1;
        const unsigned c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 6) |
                           (static_cast<unsigned char>(in[i + 2]) & 0x3Fu);
        i += 3;
        if (c >= first_syllable && c <= last_syllable) {
            put_code(syllable_code(static_cast<int>(c - first_syllable)));
        } else if (c >= first_compat_consonant && c <= last_compat_consonant) {
            const int16_t initial = compat_initial[c - first_compat_consonant];
            const int16_t final = initial == fill_initial ? compat_final[c - first_compat_consonant] : fill_final;
            put_code(make_johab_code(initial, fill_medial, final));
        } else if (c >= first_compat_vowel && c <= last_compat_vowel) {
            put_code(make_johab_code(fill_initial, medial_codes[c - first_compat_vowel], fill_final));
        } else if (c == ideographic_space) {
            put_code(make_johab_code(fill_initial, fill_medial, fill_final));
        } else {
            return -1;
        }
    }
    return length;
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N];
    constexpr Utf8Literal(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

template <std::size_t N>
struct Converted {
    std::array<char, N> bytes{};
    std::size_t length = 0;
};

template <Utf8Literal S>
constexpr auto convert()
{
    constexpr std::size_t n = sizeof(S.bytes) - 1;
    Converted<n + 1> result{};
    const long length = from_utf8(S.bytes, n, result.bytes.data());
    if (length < 0) throw "this text holds a character that Johab cannot encode";
    result.length = static_cast<std::size_t>(length);
    return result;
}

template <Utf8Literal S>
inline constexpr auto converted = convert<S>();

// Johab back to UTF-8, as the trace shows it: a modern syllable as itself, a lone jamo
// with fill in the other fields as its compatibility jamo, the all-fill code as U+3000,
// any other pair as U+FFFD. A lone lead byte at the end also gives U+FFFD.
std::string to_utf8(std::string_view text);
// What to_utf8 makes of one two-byte code.
char32_t code_point(uint16_t code);
inline constexpr char32_t replacement = 0xFFFD;
// Appends c (below U+10000) to out as UTF-8.
void append_utf8(std::string& out, char32_t c);

} // namespace johab

template <johab::Utf8Literal S>
constexpr std::string_view operator""_johab()
{
    return {johab::converted<S>.bytes.data(), johab::converted<S>.length};
}
