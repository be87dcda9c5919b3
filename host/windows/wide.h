#pragma once
// Windows speaks UTF-16; the program's own texts and paths are UTF-8.
#include <string>
#include <string_view>

// The UTF-16 form of UTF-8 text (a byte that is no UTF-8 becomes U+FFFD).
std::wstring widen(std::string_view utf8);
// The UTF-8 form of UTF-16 text.
std::string narrow(std::wstring_view utf16);
