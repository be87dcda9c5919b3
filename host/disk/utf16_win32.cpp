// UTF-8 and UTF-16 through the system's own converter: see utf16.h.
#include "host/disk/utf16.h"

#include <windows.h>

// Each conversion runs the system's converter twice, first without a buffer to learn the length,
// then to fill a string of that size. The words for a fault pass through the second conversion.
std::wstring wide_from_utf8(std::string_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8_from_wide(std::wstring_view text)
{
    // The converter treats a size of zero as a fault, so empty text is answered here.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string windows_error_words(unsigned long error)
{
    wchar_t* words = nullptr;
    // With no arguments to fill inserts such as %1, they must be left as they stand.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::wstring text = length > 0 && words != nullptr ? std::wstring(words, length) : std::wstring();
    // The system allocated this buffer; the text was copied out above.
    if (words != nullptr) ::LocalFree(words);
    // "Access is denied." with its line end becomes "Access is denied", which fits inside a longer
    // line.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) return "system error " + std::to_string(error);
    return utf8_from_wide(text);
}
