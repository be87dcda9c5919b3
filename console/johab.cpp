// Johab back to UTF-8, for the trace and the tools: what a reader of a line of text should
// see for each Latin byte and each two-byte code.
#include "console/johab.h"

namespace johab {

namespace {

// Field code -> 1-based position in Unicode order of the modern jamo, 0 for fill and for
// codes that are no modern jamo.
struct FieldOrder {
    uint8_t initial[32];
    uint8_t medial[32];
    uint8_t final[32];
};

constexpr FieldOrder make_field_order()
{
    FieldOrder order{};
    for (int i = 0; i < initial_count; ++i) order.initial[initial_codes[i]] = static_cast<uint8_t>(i + 1);
    for (int i = 0; i < medial_count; ++i) order.medial[medial_codes[i]] = static_cast<uint8_t>(i + 1);
    for (int i = 1; i < final_count; ++i)
        order.final[final_codes[i]] = static_cast<uint8_t>(i); // final_codes[0] is fill
    return order;
}

constexpr FieldOrder field_order = make_field_order();

// The compatibility jamo of a consonant alone, by its initial or its final field code.
struct CompatConsonants {
    char16_t by_initial[32];
    char16_t by_final[32];
};

constexpr CompatConsonants make_compat_consonants()
{
    CompatConsonants compat{};
    for (int i = 0; i < 30; ++i) {
        if (compat_initial[i] != fill_initial) compat.by_initial[compat_initial[i]] = static_cast<char16_t>(0x3131 + i);
        if (compat_final[i] != fill_final) compat.by_final[compat_final[i]] = static_cast<char16_t>(0x3131 + i);
    }
    return compat;
}

constexpr CompatConsonants compat_consonants = make_compat_consonants();

constexpr char32_t replacement = 0xFFFD;

char32_t code_point(unsigned code)
{
    const int initial = (code >> 10) & 31;
    const int medial = (code >> 5) & 31;
    const int final = code & 31;
    const unsigned c = field_order.initial[initial];
    const unsigned v = field_order.medial[medial];
    const unsigned f = field_order.final[final];
    if (c != 0 && v != 0 && (f != 0 || final == fill_final))
        return first_syllable + ((c - 1) * medial_count + (v - 1)) * final_count + f;
    if (c != 0 && medial == fill_medial && final == fill_final) return compat_consonants.by_initial[initial];
    if (initial == fill_initial && v != 0 && final == fill_final) return 0x314F + (v - 1);
    if (initial == fill_initial && medial == fill_medial && f != 0) return compat_consonants.by_final[final];
    if (initial == fill_initial && medial == fill_medial && final == fill_final) return 0x3000;
    return replacement;
}

// Every code point made here lies in U+0800 ... U+FFFF: three bytes.
void put_utf8(std::string& out, char32_t c)
{
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

std::string to_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3 / 2 + 3);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<char>(b0);
            i += 1;
        } else if (i + 1 == text.size()) {
            put_utf8(out, replacement);
            i += 1;
        } else {
            put_utf8(out, code_point(b0 << 8 | static_cast<unsigned char>(text[i + 1])));
            i += 2;
        }
    }
    return out;
}

} // namespace johab
