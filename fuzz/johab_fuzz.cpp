// The UTF-8 and Johab converters on arbitrary bytes (the first byte chooses which), and
// datconv's two conversions of whole data files.
//
// UTF-8 that converts to Johab comes back byte for byte; Johab shown as UTF-8 is always
// well-formed UTF-8, one character for each code. A data file that datconv converts one
// way converts back to exactly the bytes it came from, and a refusal names a line and
// column inside the input.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/johab.h"
#include "tools/conversion.h"
#include "check.h"
#include "utf8.h"

namespace {

std::size_t characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::size_t johab_characters(std::string_view johab)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < johab.size(); i += static_cast<unsigned char>(johab[i]) < 0x80 ? 1 : 2) ++n;
    return n;
}

void check_refusal(const Conversion& c, std::string_view in)
{
    long lines = 1;
    for (char b : in) lines += b == '\n';
    CHECK(c.line >= 1 && c.line <= lines);
    CHECK(c.column >= 1 && static_cast<std::size_t>(c.column) <= in.size() + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        std::string johab(in.size(), '\0');
        const long length = johab::from_utf8(in.data(), in.size(), johab.data());
        if (length >= 0) {
            CHECK(static_cast<std::size_t>(length) <= in.size());
            CHECK(johab::to_utf8(std::string_view(johab.data(), static_cast<std::size_t>(length))) == in);
        }
        break;
    }
    case 1: {
        const std::string utf8 = johab::to_utf8(in);
        CHECK(is_utf8(utf8));
        CHECK(characters(utf8) == johab_characters(in));
        break;
    }
    case 2: {
        const Conversion to = utf8_to_johab(in);
        if (!to.fault.empty()) {
            check_refusal(to, in);
            break;
        }
        const Conversion back = johab_to_utf8(to.out);
        CHECK(back.fault.empty());
        CHECK(back.out == in);
        break;
    }
    default: {
        const Conversion to = johab_to_utf8(in);
        if (!to.fault.empty()) {
            long lines = 1;
            for (std::size_t i = 0; i + 1 < in.size(); ++i) lines += in[i] == '\r' && in[i + 1] == '\n';
            CHECK(to.line >= 1 && to.line <= lines);
            break;
        }
        CHECK(is_utf8(to.out));
        const Conversion back = utf8_to_johab(to.out);
        CHECK(back.fault.empty());
        CHECK(back.out == in);
    }
    }
    return 0;
}
