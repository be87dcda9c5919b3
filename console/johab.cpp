// Johab back to UTF-8, for the trace and the tools: what a reader of a line of text should
// see for each Latin byte and each two-byte code.
#include "console/johab.h"

namespace johab {

namespace {

// Field code -> 1-based position in Unicode order of the modern jamo, 0 for fill and for
// codes that are no modern jamo.
struct FieldOrder {
    uint8_t initial[field_code_count];
    uint8_t medial[field_code_count];
    uint8_t final[field_code_count];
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
    char16_t by_initial[field_code_count];
    char16_t by_final[field_code_count];
};

constexpr CompatConsonants make_compat_consonants()
{
    CompatConsonants compat{};
    for (int i = 0; i < compat_consonant_count; ++i) {
        const auto jamo = static_cast<char16_t>(first_compat_consonant + i);
        if (compat_initial[i] != fill_initial) compat.by_initial[compat_initial[i]] = jamo;
        if (compat_final[i] != fill_final) compat.by_final[compat_final[i]] = jamo;
    }
    return compat;
}

constexpr CompatConsonants compat_consonants = make_compat_consonants();

} // namespace

char32_t code_point(uint16_t code)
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
    if (initial == fill_initial && v != 0 && final == fill_final) return first_compat_vowel + (v - 1);
    if (initial == fill_initial && medial == fill_medial && f != 0) return compat_consonants.by_final[final];
    if (initial == fill_initial && medial == fill_medial && final == fill_final) return ideographic_space;
    return replacement;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
            append_utf8(out, replacement);
            i += 1;
        } else {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            append_utf8(out, code_point(static_cast<uint16_t>(b0 << 8 | b1)));
            i += 2;
        }
    }
    return out;
}

} // namespace johab
