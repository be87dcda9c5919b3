#pragma once
// What the two-set automaton knows of the Korean alphabet, as constant data: 138 numbers,
// in this order: key_plain, key_shifted, consonant_pairs, vowel_compounds, final_compounds.
// They are built into the program; nothing fills them in at run time.
#include <cstdint>

#include "console/int16.h"

// What a letter key stands for, as one number: an initial code, or a vowel as
// vowel_key_base + its medial code.
inline constexpr int16_t vowel_key_base = 100;

constexpr bool is_vowel_key(int16_t code)
{
    return code >= vowel_key_base;
}

constexpr int16_t key_medial(int16_t code)
{
    return wrap16(code - vowel_key_base);
}

// Key code of each letter key a ... z.
inline constexpr int16_t key_plain[26] = {
    8, 126, 16, 13, 5, 7, 20, 113, 105, 107, 103, 129, 127,
    120, 104, 110, 9, 2, 4, 11, 111, 19, 14, 18, 119, 17,
};
// With Shift held only e, o, p, q, r, t and w differ: the doubled consonants, ㅒ and ㅖ.
inline constexpr int16_t key_shifted[26] = {
    8, 126, 16, 13, 6, 7, 20, 113, 105, 107, 103, 129, 127,
    120, 106, 112, 10, 3, 4, 12, 111, 19, 15, 18, 119, 17,
};

// Initial code, final code of each consonant that may close a syllable (not ㄸ ㅃ ㅉ).
inline constexpr int16_t consonant_pairs[16][2] = {
    {2, 2},   {3, 3},   {4, 5},   {5, 8},   {7, 9},   {8, 17},  {9, 19},  {11, 21},
    {12, 22}, {13, 23}, {14, 24}, {16, 25}, {17, 26}, {18, 27}, {19, 28}, {20, 29},
};

// First medial, second medial, compound medial.
inline constexpr int16_t vowel_compounds[7][3] = {
    {13, 3, 14}, {13, 4, 15}, {13, 29, 18}, {20, 7, 21}, {20, 10, 22}, {20, 29, 23}, {27, 29, 28},
};

// First component as a final code, second as an initial code (it arrives as a key and
// leaves again as the next syllable's initial), compound as a final code.
inline constexpr int16_t final_compounds[11][3] = {
    {2, 11, 4},  {5, 14, 6},  {5, 20, 7},  {9, 2, 10},  {9, 8, 11},  {9, 9, 12},
    {9, 11, 13}, {9, 18, 14}, {9, 19, 15}, {9, 20, 16}, {19, 11, 20},
};

static_assert(sizeof key_plain + sizeof key_shifted + sizeof consonant_pairs + sizeof vowel_compounds +
                  sizeof final_compounds == 138 * sizeof(int16_t),
              "the input tables hold 138 numbers");
