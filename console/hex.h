#pragma once
// Bytes as lower-case hexadecimal, two digits a byte: how the trace, the web page's events,
// the tools and the tests show bytes that are not to be read as text.
#include <string>
#include <string_view>

inline std::string hex_bytes(std::string_view bytes, std::string_view between = "")
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * (2 + between.size()));
    for (const char c : bytes) {
        if (!out.empty()) out += between;
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}
