// The _johab literal and the way back with to_utf8.
#include <gtest/gtest.h>

#include <string>

#include "console/johab.h"

namespace {

// The literal is converted while compiling.
static_assert("한글"_johab == std::string_view("\xD0\x65\x8B\x69", 4));
// Latin characters take one byte and a syllable two, so the length is 1 + 1 + 2 + 1 = 5.
static_assert("A 가."_johab == std::string_view("A \x88\x61.", 5));
// A lone jamo fills its unused fields. ㄱ can be an initial or a final and the literal picks the
// initial (0x8841), while ㄳ exists only as a final (0x8444). The wide space U+3000 becomes the
// all-fill code 0x8441.
static_assert("ㄱㅏㄳ　"_johab == std::string_view("\x88\x41\x84\x61\x84\x44\x84\x41", 8));
static_assert("뷁"_johab == std::string_view("\xA6\xCA", 2));
static_assert(""_johab.empty());

// Builds the three-byte form only, so c must lie in U+0800 ... U+FFFF. For 가, U+AC00, the bytes
// are EA B0 80.
std::string utf8_of(char32_t c)
{
    std::string out;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

TEST(ToUtf8, EachKindOfCode)
{
    struct Case {
        const char* name;
        std::string johab;
        std::string utf8;
    };
    // A code is a set top bit and three five-bit fields: 0x8872 splits into initial 2, medial 3,
    // final 18. Codes without a Unicode character of their own give one U+FFFD for the whole pair.
    const Case cases[] = {
        {"Latin and control bytes", "Az \\n\x01\x7f", "Az \\n\x01\x7f"},
        {"syllable without final", "\x88\x61", "가"},
        {"syllable with final", "\xD0\x65", "한"},
        {"initial alone", "\x88\x41", "ㄱ"},
        {"double initial alone", "\x8C\x41", "ㄲ"},
        {"medial alone", "\x84\x61", "ㅏ"},
        {"last medial alone", "\x87\xA1", "ㅣ"},
        {"cluster final alone", "\x84\x44", "ㄳ"},
        {"final alone that is also an initial", "\x84\x42", "ㄱ"},
        {"all fill", "\x84\x41", "\u3000"},
        {"fill initial, medial and final", "\x84\x62", "\uFFFD"},
        {"initial and final, fill medial", "\x88\x42", "\uFFFD"},
        {"final field 18 is no jamo", "\x88\x72", "\uFFFD"},
        {"final field 0 is not fill", "\x88\x60", "\uFFFD"},
        {"initial field 0", "\x80\x61", "\uFFFD"},
        {"initial field 21", "\xD4\x61", "\uFFFD"},
        {"medial field 8 is no jamo", "\x89\x01", "\uFFFD"},
        {"a Latin second byte still pairs", "\x88\x41Z", "ㄱZ"},
        {"lone lead byte at the end", "A\x88", "A\uFFFD"},
        {"mixed", std::string("다 읽었습니다."_johab), "다 읽었습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(johab::to_utf8(c.johab), c.utf8);
    }
}

// Every character that the literal accepts comes back unchanged.
TEST(ToUtf8, RoundTripOfEverySyllableAndJamo)
{
    std::string all;
    for (char32_t c = johab::first_syllable; c <= johab::last_syllable; ++c) all += utf8_of(c);
    for (char32_t c = 0x3131; c <= 0x3163; ++c) all += utf8_of(c);
    all += utf8_of(0x3000);
    all += "ASCII ~";
    std::string johab_text(all.size(), '\0');
    // Three UTF-8 bytes shrink to two Johab bytes and ASCII keeps its size, so a buffer as long as
    // the input suffices.
    const long length = johab::from_utf8(all.data(), all.size(), johab_text.data());
    // 51 compatibility jamo (0x3131 to 0x3163) and one wide space join the syllables at two bytes
    // each; "ASCII ~" adds 7.
    ASSERT_EQ(length, (johab::syllable_count + 51 + 1) * 2 + 7);
    // Cuts off the unused tail, whose zero bytes would otherwise be converted too.
    johab_text.resize(static_cast<size_t>(length));
    EXPECT_EQ(johab::to_utf8(johab_text), all);
}

TEST(FromUtf8, RefusesWhatJohabCannotHoldHere)
{
    // U+3164 comes directly after the last accepted jamo, U+3163, so it pins the upper end of that
    // range.
    const std::string refused[] = {
        "é",             // two-byte UTF-8
        "😀",             // four-byte UTF-8
        utf8_of(0x3164), // Hangul filler
        utf8_of(0x1100), // conjoining jamo
        "\xEA\xB0",      // cut short
        "\xEA\x41\x80",  // not a continuation byte
        "\x80",          // a stray continuation byte
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string out(text.size() + 2, '\0');
        // One refused character fails the whole conversion with -1 instead of a length.
        EXPECT_EQ(johab::from_utf8(text.data(), text.size(), out.data()), -1);
    }
}

} // namespace
