#pragma once
// Numbers typed at a prompt and numbers in the game's files are read by one scanner:
// an optional sign, digits with an optional decimal point, and an optional exponent
// (E, e, D or d, an optional sign, digits). Reading stops at the first byte that cannot
// continue the number; no hexadecimal, no inf or nan, no locale. The prompts read their
// answers as choices from a list, and the screens print numbers, as below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ScannedNumber {
    bool found;   // false: the text does not begin with a number (its value is then 0)
    double value;
};

ScannedNumber scan_number(std::string_view text);

// Rounds to the nearest whole number, a value exactly halfway going to the even neighbour.
double round_half_even(double value);

struct NumericChoice {
    bool accepted;
    int16_t number;
};

// Reads a typed answer as a decimal number; accepted when 0 < value < bound and the value
// rounded (halves to even) is one of 1 ... bound - 1.
NumericChoice numeric_choice(std::string_view answer, int16_t bound);
// The same, for a list whose last entry is not bound - 1: a value that rounds to 0 or to
// a number above last names nothing and is refused.
NumericChoice numeric_choice(std::string_view answer, int16_t bound, int16_t last);
// A number as the game prints it: a blank before 0 or more, a minus sign before a negative.
std::string number_text(int16_t value);
