#pragma once
// The numbers every room speaks in, each named once: the picture and its text cells, the
// palette's colour numbers, and how a Johab code and a Unicode syllable are laid out.
#include <cstdint>

// The picture is 640 x 480 pixels: 80 columns x 30 rows of 8 x 16-pixel cells. A Latin
// byte fills one cell, a syllable two. The console's positions count cells from 1, the
// cell primitives from 0.
inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;
inline constexpr int cell_width = 8;
inline constexpr int cell_height = 16;
inline constexpr int screen_columns = screen_width / cell_width; // 80
inline constexpr int screen_rows = screen_height / cell_height;  // 30

// The colour numbers of the standard 16-colour VGA palette, in its order.
namespace palette {
enum : int16_t {
    black, blue, green, cyan, red, magenta, brown, light_grey,                           // 0 ... 7
    dark_grey, light_blue, light_green, light_cyan, light_red, light_magenta, yellow, white, // 8 ... 15
    colour_count
};
} // namespace palette

// The same palette as 0xRRGGBB, by colour number: what every host shows, and the PNG files.
inline constexpr uint32_t vga_palette[palette::colour_count] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace johab {

// The field codes that hold no jamo. A syllable being typed with all three is empty; the
// code of all three together is the ideographic space.
inline constexpr int16_t fill_initial = 1;
inline constexpr int16_t fill_medial = 2;
inline constexpr int16_t fill_final = 1;
// Each field is five bits: codes 0 ... 31, of which the jamo take some.
inline constexpr int field_code_count = 32;

// The modern syllables U+AC00 ... U+D7A3 in Unicode order: by initial, within it by
// medial, within that by final, "no final" first.
inline constexpr char32_t first_syllable = 0xAC00;
inline constexpr int initial_count = 19;
inline constexpr int medial_count = 21;
inline constexpr int final_count = 28; // "no final" included
inline constexpr int syllable_count = initial_count * medial_count * final_count; // 11172
inline constexpr char32_t last_syllable = first_syllable + syllable_count - 1;

// The compatibility jamo: the 30 consonants U+3131 ... U+314E, then the 21 vowels
// U+314F ... U+3163, each in Unicode order; and the ideographic space, Johab's all-fill code.
inline constexpr char32_t first_compat_consonant = 0x3131;
inline constexpr int compat_consonant_count = 30;
inline constexpr char32_t last_compat_consonant = first_compat_consonant + compat_consonant_count - 1;
inline constexpr char32_t first_compat_vowel = last_compat_consonant + 1;
inline constexpr char32_t last_compat_vowel = first_compat_vowel + medial_count - 1;
inline constexpr char32_t ideographic_space = 0x3000;

} // namespace johab

// A two-byte Johab code, high byte first: bit 15 set, then the initial, medial and final
// field codes, five bits each.
constexpr uint16_t make_johab_code(int16_t initial, int16_t medial, int16_t final)
{
    return static_cast<uint16_t>(0x8000 | (initial << 10) | (medial << 5) | final);
}
