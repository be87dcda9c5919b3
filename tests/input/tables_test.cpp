// The jamo lookups and the layout data of the two-set keyboard.
#include <gtest/gtest.h>

#include <string>

#include "console/glyph.h"
#include "console/int16.h"
#include "console/johab.h"
#include "input/input.h"

namespace {

struct CodeCase {
    int16_t code;
    int16_t expected;
};

TEST(Lookups, InitialToFinal)
{
    const CodeCase cases[] = {{4, 5}, {2, 2}, {20, 29}, {6, 0}, {10, 0}, {15, 0}, {1, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(initial_to_final(c.code), c.expected) << "initial " << c.code;
}

TEST(Lookups, FinalToInitial)
{
    // 4 is the compound ㄳ, 18 a code no final has; neither stands for one consonant.
    const CodeCase cases[] = {{22, 12}, {5, 4}, {2, 2}, {29, 20}, {4, 0}, {18, 0}, {1, 0}};
    for (const auto& c : cases) EXPECT_EQ(final_to_initial(c.code), c.expected) << "final " << c.code;
}

struct PairCase {
    int16_t first;
    int16_t second;
    int16_t expected;
};

TEST(Lookups, CombineFinal)
{
    const PairCase cases[] = {
        {9, 2, 10},  // ㄹ + ㄱ = ㄺ
        {2, 11, 4},  // ㄱ + ㅅ = ㄳ, the first row
        {19, 11, 20}, // ㅂ + ㅅ = ㅄ, the last row
        {2, 2, 0},   // a consonant typed twice never makes a doubled final
        {10, 11, 0}, // a compound grows no third component
        {11, 9, 0},  // the components in the wrong order
        {4, 2, 0},   // the initial code of ㄴ is no final code
    };
    for (const auto& c : cases)
        EXPECT_EQ(combine_final(c.first, c.second), c.expected) << c.first << " + " << c.second;
}

TEST(Lookups, CombineVowel)
{
    const PairCase cases[] = {
        {13, 3, 14},  // ㅗ + ㅏ = ㅘ
        {27, 29, 28}, // ㅡ + ㅣ = ㅢ
        {20, 10, 22}, // ㅜ + ㅔ = ㅞ
        {3, 29, 0},   // ㅐ comes only from its own key
        {3, 13, 0},   // ㅏ + ㅗ, the wrong order
        {14, 29, 0},  // ㅘ + ㅣ: no three-part vowel
    };
    for (const auto& c : cases)
        EXPECT_EQ(combine_vowel(c.first, c.second), c.expected) << c.first << " + " << c.second;
}

struct SplitCase {
    int16_t before;
    int16_t kept;
    int16_t returned;
};

TEST(Lookups, SplitFinalKeepsTheFirstPartAndReturnsTheSecond)
{
    const SplitCase cases[] = {{10, 9, 2}, {20, 19, 11}, {7, 5, 20}, {9, 9, 0}, {1, 1, 0}, {2, 2, 0}};
    for (const auto& c : cases) {
        InputState state = {mode_korean, 7, 3, c.before};
        EXPECT_EQ(split_final(state), c.returned) << "final " << c.before;
        EXPECT_EQ(state.final, c.kept) << "final " << c.before;
        EXPECT_EQ(state.initial, 7);
        EXPECT_EQ(state.medial, 3);
    }
}

TEST(Lookups, SplitVowelKeepsTheFirstPartAndReturnsTheSecond)
{
    const SplitCase cases[] = {{28, 27, 29}, {14, 13, 3}, {23, 20, 29}, {3, 3, 0}, {2, 2, 0}};
    for (const auto& c : cases) {
        InputState state = {mode_korean, 7, c.before, 9};
        EXPECT_EQ(split_vowel(state), c.returned) << "medial " << c.before;
        EXPECT_EQ(state.medial, c.kept) << "medial " << c.before;
        EXPECT_EQ(state.final, 9);
    }
}

// Every compound is put together and taken apart by the same row, and every consonant
// pair reads the same in both directions: a column mixed up in one lookup shows here.
TEST(Lookups, CombineAndSplitAreInverse)
{
    for (const auto& row : final_compounds) {
        EXPECT_EQ(combine_final(row[0], row[1]), row[2]);
        InputState state = {mode_korean, 2, 3, row[2]};
        EXPECT_EQ(split_final(state), row[1]);
        EXPECT_EQ(state.final, row[0]);
    }
    for (const auto& row : vowel_compounds) {
        EXPECT_EQ(combine_vowel(row[0], row[1]), row[2]);
        InputState state = {mode_korean, 2, row[2], 1};
        EXPECT_EQ(split_vowel(state), row[1]);
        EXPECT_EQ(state.medial, row[0]);
    }
    for (const auto& pair : consonant_pairs) {
        EXPECT_EQ(initial_to_final(pair[0]), pair[1]);
        EXPECT_EQ(final_to_initial(pair[1]), pair[0]);
    }
}

struct WidthCase {
    std::string text;
    int16_t expected;
};

TEST(Lookups, LastCharWidth)
{
    const WidthCase cases[] = {
        {"", 0},
        {"ab", 1},
        {"a\x88\x61", 2},      // a, 가
        {"\x88\x61" "a", 1},   // 가, a
        {"\x84\x41", 2},       // the empty syllable: its second byte is below 0x80
        {"\x88\x41\x84\x41", 2},
        {"a\x88", 2},          // a lone lead byte at the end
        {"\x88\x61\x88", 2},
        {"\x88" "a" "b", 1},   // the lead byte takes the a along; b stands alone
    };
    for (const auto& c : cases) EXPECT_EQ(last_char_width(c.text), c.expected) << testing::PrintToString(c.text);
}

// Each key's jamo, written as it stands on the key caps a ... z.
std::string layout_text(const int16_t (&keys)[26])
{
    std::string text;
    for (const int16_t code : keys) {
        const uint16_t johab = is_vowel_key(code) ? make_johab_code(1, key_medial(code), 1) : make_johab_code(code, 2, 1);
        text.push_back(static_cast<char>(johab >> 8));
        text.push_back(static_cast<char>(johab & 0xFF));
    }
    return text;
}

TEST(Layout, LetterKeysCarryTheTwoSetJamo)
{
    EXPECT_EQ(layout_text(key_plain), "ㅁㅠㅊㅇㄷㄹㅎㅗㅑㅓㅏㅣㅡㅜㅐㅔㅂㄱㄴㅅㅕㅍㅈㅌㅛㅋ"_johab);
    EXPECT_EQ(layout_text(key_shifted), "ㅁㅠㅊㅇㄸㄹㅎㅗㅑㅓㅏㅣㅡㅜㅒㅖㅃㄲㄴㅆㅕㅍㅉㅌㅛㅋ"_johab);
}

// A lookup takes the first matching row, so a key that two rows share would hide a row.
TEST(Layout, NoTableHoldsASearchKeyTwice)
{
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j) {
            EXPECT_NE(consonant_pairs[i][0], consonant_pairs[j][0]);
            EXPECT_NE(consonant_pairs[i][1], consonant_pairs[j][1]);
        }
    for (int i = 0; i < 7; ++i)
        for (int j = i + 1; j < 7; ++j) {
            EXPECT_FALSE(vowel_compounds[i][0] == vowel_compounds[j][0] &&
                         vowel_compounds[i][1] == vowel_compounds[j][1]);
            EXPECT_NE(vowel_compounds[i][2], vowel_compounds[j][2]);
        }
    for (int i = 0; i < 11; ++i)
        for (int j = i + 1; j < 11; ++j) {
            EXPECT_FALSE(final_compounds[i][0] == final_compounds[j][0] &&
                         final_compounds[i][1] == final_compounds[j][1]);
            EXPECT_NE(final_compounds[i][2], final_compounds[j][2]);
        }
}

} // namespace
