#include "game/number.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/int16.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_digits(std::string_view text, std::size_t i)
{
    while (i < text.size() && is_digit(text[i])) ++i;
    return i;
}

} // namespace

ScannedNumber scan_number(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t integer_end = skip_digits(text, i);
    std::size_t end = integer_end;
    bool digits = integer_end > i;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction_end = skip_digits(text, end + 1);
        digits = digits || fraction_end > end + 1;
        end = fraction_end;
    }
    if (!digits) return {false, 0.0};

    // The exponent counts only when digits follow its letter (and sign).
    if (end < text.size() && (text[end] == 'E' || text[end] == 'e' || text[end] == 'D' || text[end] == 'd')) {
        std::size_t j = end + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponent_end = skip_digits(text, j);
        if (exponent_end > j) end = exponent_end;
    }

    // strtod reads the same grammar once the exponent letter is an E; the scan above has
    // already ruled out everything else that it would take (hexadecimal, inf, nan).
    std::string number(text.substr(0, end));
    for (char& c : number)
        if (c == 'D' || c == 'd') c = 'E';
    return {true, std::strtod(number.c_str(), nullptr)};
}

double round_half_even(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) return floor + 1.0;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

NumericChoice numeric_choice(std::string_view answer, int16_t bound, int16_t last)
{
    std::size_t start = 0;
    while (start < answer.size() && answer[start] == ' ') ++start;
    const ScannedNumber scanned = scan_number(answer.substr(start));
    const double value = scanned.found ? scanned.value : 0.0;
    if (!(value > 0.0 && value < bound)) return {false, 0};
    // Inside the interval the value rounds to 0 ... bound; an end that names nothing in
    // the list is refused like any other answer.
    const double chosen = round_half_even(value);
    if (chosen < 1.0 || chosen > last) return {false, 0};
    return {true, static_cast<int16_t>(chosen)};
}

NumericChoice numeric_choice(std::string_view answer, int16_t bound)
{
    return numeric_choice(answer, bound, wrap16(bound - 1));
}

std::string number_text(int16_t value)
{
    // Appended rather than prefixed: GCC 12 warns falsely (-Wrestrict) on "..." + string.
    std::string text(value >= 0 ? 1 : 0, ' ');
    text += std::to_string(value);
    return text;
}
