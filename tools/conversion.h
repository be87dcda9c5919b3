#pragma once
// The conversions of datconv, apart from its files: the game's data files as UTF-8 text
// with LF line ends, and as the game reads them, Johab with CR LF line ends. Every
// character must come back unchanged the other way; anything that would not is refused
// with its line and column.
#include <string>
#include <string_view>

struct Conversion {
    std::string out;
    std::string fault; // "" when the whole input converted
    long line;
    long column; // in characters, counting from 1
};

Conversion utf8_to_johab(std::string_view in);
Conversion johab_to_utf8(std::string_view in);
