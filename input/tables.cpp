// The jamo lookups over the input tables, the input record of the run and its mode's tone.
#include "input/input.h"

InputState input = {mode_english, johab::fill_initial, johab::fill_medial, johab::fill_final}; // nothing typed

int16_t mode_tone_hz(InputMode mode)
{
    return wrap16(1000 * mode + 2000);
}

int16_t initial_to_final(int16_t initial)
{
    for (const auto& pair : consonant_pairs)
        if (pair[0] == initial) return pair[1];
    return 0;
}

int16_t final_to_initial(int16_t final)
{
    for (const auto& pair : consonant_pairs)
        if (pair[1] == final) return pair[0];
    return 0;
}

int16_t combine_final(int16_t final, int16_t initial)
{
    for (const auto& row : final_compounds)
        if (row[0] == final && row[1] == initial) return row[2];
    return 0;
}

int16_t combine_vowel(int16_t first, int16_t second)
{
    for (const auto& row : vowel_compounds)
        if (row[0] == first && row[1] == second) return row[2];
    return 0;
}

int16_t split_final(InputState& state)
{
    for (const auto& row : final_compounds) {
        if (row[2] == state.final) {
            state.final = row[0];
            return row[1];
        }
    }
    return 0;
}

int16_t split_vowel(InputState& state)
{
    for (const auto& row : vowel_compounds) {
        if (row[2] == state.medial) {
            state.medial = row[0];
            return row[1];
        }
    }
    return 0;
}

// The scan has to run forward from the first byte: the second byte of a syllable may lie
// below 0x80 (the 0x41 of 0x8441), so the last byte alone cannot tell.
int16_t last_char_width(std::string_view text)
{
    int16_t width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            width = 2;
            i += 2;
        } else {
            width = 1;
            i += 1;
        }
    }
    return width;
}
