#pragma once
// Numbers typed at a prompt and numbers in the game's files are read by one scanner:
// an optional sign, digits with an optional decimal point, and an optional exponent
// (E, e, D or d, an optional sign, digits). Reading stops at the first byte that cannot
// continue the number; no hexadecimal, no inf or nan, no locale.
#include <cstddef>
#include <string_view>

struct ScannedNumber {
    bool found;   // false: the text does not begin with a number (its value is then 0)
    double value;
};

ScannedNumber scan_number(std::string_view text);

// Rounds to the nearest whole number, a value exactly halfway going to the even neighbour.
double round_half_even(double value);
