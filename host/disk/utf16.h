#pragma once
// Windows speaks UTF-16 in its file names, its command line and its messages; the program
// speaks UTF-8 everywhere. The two conversions and the system's words for a fault, for the
// Windows files of the hosts (utf16_win32.cpp).
#include <string>
#include <string_view>

// Invalid UTF-8 becomes U+FFFD, as an unpaired surrogate does the other way.
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

// What the system says of an error code of GetLastError(), in UTF-8, with no line end.
std::string windows_error_words(unsigned long error);
