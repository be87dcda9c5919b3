// The line editor driven by key scripts through the scripted host, the same key path as a
// headless run: what read_line returns, what it leaves on the screen and when it blinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyph.h"
#include "console/hex.h"
#include "console/johab.h"
#include "console/raster.h"
#include "host/headless/headless.h"
#include "input/input.h"
#include "input/line_editor.h"
#include "tests/support/json.h"

namespace {

// Where every case puts its field, and in which colours.
constexpr int16_t field_column = 5;
constexpr int16_t field_row = 10;
constexpr int16_t field_foreground = 15;
constexpr int16_t field_background = 8;
constexpr int16_t screen_background = 1;

// Johab of a UTF-8 text, for texts built at run time.
std::string johab_from_utf8(std::string_view utf8)
{
    std::string out(utf8.size(), '\0');
    const long length = johab::from_utf8(utf8.data(), utf8.size(), out.data());
    out.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
    return out;
}

// A fresh screen, English mode as at program start, and the script's keys on the keyboard.
void start(const std::string& script)
{
    input.mode = mode_english;
    clear_screen(screen_background);
    ASSERT_EQ(headless_begin(script), "") << script;
}

struct LineCase {
    const char* what;
    const char* script;
    std::string expected; // the returned Johab bytes
    int16_t max_length = 20;
    std::string initial = "";
};

// Korean cases switch with the mode key first; "K" stands for it below.
#define K "LShift+Space "

const LineCase line_cases[] = {
    {"Enter at once", "Enter", ""},
    {"English letters", "a b Enter", "ab"},
    {"English capitals through Shift", "A LShift+b Enter", "AB"},
    {"consonant, vowel, final", K "r k s Enter", std::string("간"_johab)},
    {"a final moves on to the next vowel", K "r k s k Enter", std::string("가나"_johab)},
    {"compound final ㄺ", K "e k f r Enter", std::string("닭"_johab)},
    {"a compound final splits before a vowel", K "e k f r k Enter", std::string("달가"_johab)},
    {"a simple final moves on", K "r k r k Enter", std::string("가가"_johab)},
    {"compound vowel after ㅇ", K "d h k Enter", std::string("와"_johab)},
    {"compound vowel alone", K "h k Enter", std::string("ㅘ"_johab)},
    {"a vowel that does not combine starts a new syllable", K "h k l Enter", std::string("ㅘㅣ"_johab)},
    {"two consonants stay apart", K "r r Enter", std::string("ㄱㄱ"_johab)},
    {"shifted ㄲ closes a syllable", K "r k R Enter", std::string("갂"_johab)},
    {"left Shift selects the shifted key too", K "r k LShift+r Enter", std::string("갂"_johab)},
    {"ㄸ never closes a syllable", K "r k E Enter", std::string("가ㄸ"_johab)},
    {"vowel first, then a final", K "k r Enter", "\x84\x62"},
    {"vowel first, the final moves on", K "k r k Enter", std::string("ㅏ가"_johab)},
    {"ㄳ splits before a vowel", K "r k r t k Enter", std::string("각사"_johab)},
    {"ㅆ as final leaves as ㅆ", K "r k T k Enter", std::string("가싸"_johab)},
    {"plain row of keys", K "q w e r t y u i o p Enter", std::string("ㅂㅈㄷㄱ쇼ㅕㅑㅐㅔ"_johab)},
    {"shifted row of keys", K "Q W E R T O P Enter", std::string("ㅃㅉㄸㄲ썌ㅖ"_johab)},

    // Backspace takes 닭 apart jamo by jamo, then deletes committed characters whole.
    {"Backspace 1", "x " K "r k e k f r Backspace Enter", std::string("x가달"_johab)},
    {"Backspace 2", "x " K "r k e k f r Backspace Backspace Enter", std::string("x가다"_johab)},
    {"Backspace 3", "x " K "r k e k f r Backspace Backspace Backspace Enter", std::string("x가ㄷ"_johab)},
    {"Backspace 4", "x " K "r k e k f r Backspace Backspace Backspace Backspace Enter",
     std::string("x가"_johab)},
    {"Backspace 5", "x " K "r k e k f r Backspace Backspace Backspace Backspace Backspace Enter", "x"},
    {"Backspace 6", "x " K "r k e k f r Backspace Backspace Backspace Backspace Backspace Backspace Enter",
     ""},
    {"Backspace then more jamo", K "r k f r Backspace r k Enter", std::string("갈가"_johab)},
    {"Backspace on ㅘ", K "h k Backspace Enter", std::string("ㅗ"_johab)},
    {"Backspace on ㅢ", K "m l Backspace Enter", std::string("ㅡ"_johab)},
    {"Backspace on a vowel alone", K "k Backspace Enter", ""},
    {"Backspace on an empty field", "Backspace Backspace a Enter", "a"},
    {"Ctrl+H is Backspace", "a b Ctrl+H Enter", "a"},
    {"Backspace over a lone lead byte", "Backspace Enter", "", 20, "\x88"},

    // Caps Lock changes the case delivered, never the table.
    {"Caps Lock, no Shift: ㅏ", K "CapsLock k Enter", std::string("ㅏ"_johab)},
    {"Caps Lock, no Shift: ㄱ, not ㄲ", K "CapsLock r Enter", std::string("ㄱ"_johab)},
    {"Caps Lock and Shift: ㄲ", K "CapsLock R Enter", std::string("ㄲ"_johab)},
    {"Caps Lock in English", "CapsLock a R Enter", "Ar"},

    // Keys that are no letter commit the syllable and are typed.
    {"a digit commits", K "r k 1 s Enter", std::string("가1ㄴ"_johab)},
    {"punctuation commits", K "r k s . Enter", std::string("간."_johab)},
    {"the space bar commits", K "r k Space s k Enter", std::string("가 나"_johab)},
    {"right Shift with space types a space", "RShift+Space a Enter", " a"},
    {"right Shift with space in Korean", K "r k RShift+Space Enter", std::string("가 "_johab)},
    {"the mode key commits and types nothing", K "r k LShift+Space a Enter", std::string("가a"_johab)},

    // Keys without a character, and control characters, change nothing, not even mid-syllable.
    {"arrows and F-keys", "a Up Down Left Right Home End PgUp PgDn Ins Del F1 F12 b Enter", "ab"},
    {"Tab, Esc and control codes", "a Tab Esc Ctrl+A Ctrl+Z Alt+x Ctrl+1 b Enter", "ab"},
    {"ignored keys inside a syllable", K "r Left k Esc s F5 Tab Enter", std::string("간"_johab)},

    // The last two cells of the field stay free: with max_length 5 the text holds 3 bytes.
    {"English up to the limit", "1 2 3 4 Enter", "123", 5},
    {"a syllable and a Latin character", K "r k 1 2 Enter", std::string("가1"_johab), 5},
    {"a syllable dropped when Enter commits it", K "1 2 r k Enter", "12", 5},
    {"a syllable dropped when the next one commits it", K "1 2 r k s k Enter", "12", 5},
    {"a second syllable dropped", K "r k r k Enter", std::string("가"_johab), 5},
    {"room again after Backspace", "1 2 3 4 Backspace 5 6 Enter", "125", 5},
    {"max_length 3 holds one byte", "a b Enter", "a", 3},
    {"max_length 2 holds nothing", "a " K "r k Enter", "", 2},
    {"max_length 0 holds nothing", "a Backspace b Enter", "", 0},
    {"a negative max_length is an empty field", "a Enter", "", -4},

    // Initial texts are shown whole, cut to max_length, and refuse additions until shortened.
    {"initial text of max_length - 1", "Enter", "abcdefghi", 10, "abcdefghi"},
    {"initial text of max_length", "Enter", "abcdefghij", 10, "abcdefghij"},
    {"initial text longer than max_length", "Enter", "abcdefghij", 10, "abcdefghijkl"},
    {"additions to a full initial text refused", "x " K "r k Enter", "abcdefghi", 10, "abcdefghi"},
    {"one Backspace is not enough", "Backspace Backspace x Enter", "abcdefgh", 10, "abcdefghij"},
    {"room after Backspace", "Backspace Backspace Backspace x Enter", "abcdefgx", 10, "abcdefghij"},
    {"Korean initial text", "Backspace Enter", std::string("가"_johab), 20, std::string("가나"_johab)},
};

#undef K

TEST(ReadLine, ReturnsTheTypedText)
{
    for (const auto& c : line_cases) {
        SCOPED_TRACE(c.what);
        start(c.script);
        const std::string text = read_line(field_column, field_row, field_foreground, field_background, c.initial,
                                           c.max_length);
        EXPECT_EQ(hex_bytes(text, " "), hex_bytes(c.expected, " "))
            << c.script << "\n  got: " << johab::to_utf8(text);
        EXPECT_EQ(headless_steps_left(), 0) << "Enter came too early";
        EXPECT_EQ(input.initial, 1);
        EXPECT_EQ(input.medial, 2);
        EXPECT_EQ(input.final, 1);
    }
}

// The mode is the one state that outlives a call.
TEST(ReadLine, ModeCarriesOverToTheNextCall)
{
    start("LShift+Space r k Enter r k Enter LShift+Space r k Enter");
    EXPECT_EQ(read_line(1, 1, 15, 8, "", 20), "가"_johab);
    EXPECT_EQ(input.mode, mode_korean);
    EXPECT_EQ(read_line(1, 2, 15, 8, "", 20), "가"_johab);
    EXPECT_EQ(read_line(1, 3, 15, 8, "", 20), "rk");
    EXPECT_EQ(input.mode, mode_english);
}

// The tones of a trace, as "hz/ms", in order.
std::vector<std::string> tones(const std::string& trace)
{
    std::vector<std::string> found;
    for (const Json& event : parse_trace(trace)) {
        if (event.text_of("ev") == "tone")
            found.push_back(std::to_string(event.number_of("hz")) + "/" + std::to_string(event.number_of("ms")));
    }
    return found;
}

// The mode key sounds 3000 Hz into Korean and 2000 Hz back into English; nothing else does.
TEST(ReadLine, ModeKeySoundsTheTone)
{
    trace_capture_begin();
    start("a LShift+Space r k LShift+Space b RShift+Space Enter");
    EXPECT_EQ(read_line(field_column, field_row, field_foreground, field_background, "", 20), "a가b "_johab);
    const std::string trace = trace_capture_take();
    trace_stop();
    EXPECT_EQ(tones(trace), (std::vector<std::string>{"3000/27", "2000/27"})) << trace;
    EXPECT_EQ(input.mode, mode_english);
}

// The trace shows each call: where, how wide, and the exact bytes returned.
TEST(ReadLine, TracesTheCallAndTheAnswer)
{
    trace_capture_begin();
    start("LShift+Space r k s Enter");
    read_line(7, 12, 15, 8, "", 9);
    const std::string trace = trace_capture_take();
    trace_stop();
    const std::vector<Json> events = parse_trace(trace);
    std::vector<std::string> names;
    for (const Json& event : events) names.push_back(event.text_of("ev"));
    const auto call = std::find(names.begin(), names.end(), "read_line");
    const auto answer = std::find(names.begin(), names.end(), "line");
    ASSERT_NE(call, names.end()) << trace;
    ASSERT_NE(answer, names.end()) << trace;
    EXPECT_LT(call, answer);
    const Json& call_event = events[static_cast<std::size_t>(call - names.begin())];
    EXPECT_EQ(call_event.number_of("col"), 7);
    EXPECT_EQ(call_event.number_of("row"), 12);
    EXPECT_EQ(call_event.number_of("max"), 9);
    EXPECT_EQ(events[static_cast<std::size_t>(answer - names.begin())].text_of("hex"), "8865") << trace;
}

// ----- the picture -----

using Picture = std::vector<uint8_t>;

Picture current_picture()
{
    return Picture(&raster.pixels[0][0], &raster.pixels[0][0] + sizeof raster.pixels);
}

// What the field should look like: blanked, the given Johab text in it, some cells inverted
// (cells counted from the field's first cell).
Picture field_picture(int16_t max_length, std::string_view shown, const std::vector<int>& inverted)
{
    clear_screen(screen_background);
    draw_text_run(field_column, field_row, field_foreground, field_background,
                  std::string(static_cast<std::size_t>(max_length), ' '));
    draw_text_run(field_column, field_row, field_foreground, field_background, shown);
    for (const int cell : inverted) invert_cell(static_cast<int16_t>(field_column - 1 + cell), field_row - 1);
    return current_picture();
}

// The first cell, in field cells, where two pictures differ; "" when they are alike.
std::string first_difference(const Picture& got, const Picture& expected)
{
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] == expected[i]) continue;
        const int x = static_cast<int>(i % screen_width), y = static_cast<int>(i / screen_width);
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): field cell " +
               std::to_string(x / cell_width - (field_column - 1)) + ", text row " + std::to_string(y / cell_height + 1) +
               ", colour " + std::to_string(got[i]) + " instead of " + std::to_string(expected[i]);
    }
    return "";
}

struct PictureCase {
    const char* what;
    const char* script;
    int passes;             // editor passes to run, one poll each; 0: until Enter
    const char* shown;      // UTF-8 of what the field shows
    std::vector<int> inverted; // inverted cells, counted from the field's first cell
    int16_t max_length = 20;
};

const PictureCase picture_cases[] = {
    // The cursor blinks once the clock is more than 0.2 s past the last blink.
    {"no cursor for 0.2 s", "wait:0.20", 20, "", {}},
    {"first blink after 21 polls", "wait:0.21", 21, "", {0}},
    {"cursor stays for 0.2 s", "wait:0.41", 41, "", {0}},
    {"cursor goes again", "wait:0.42", 42, "", {}},
    {"and comes back", "wait:0.63", 63, "", {0}},
    {"cursor behind the text", "a b wait:0.19", 21, "ab", {2}},
    {"typing hides the cursor", "wait:0.21 a", 22, "a", {}},
    {"Backspace hides the cursor", "a b wait:0.19 Backspace", 22, "a", {}},

    // A syllable in progress stands in its two cells and flashes at the same rhythm.
    {"syllable in progress", "LShift+Space r k s", 4, "간", {}},
    {"syllable in progress, inverted", "LShift+Space r k s wait:0.17", 21, "간", {0, 1}},
    {"syllable in progress, back to normal", "LShift+Space r k s wait:0.38", 42, "간", {}},
    {"a shown cursor is taken back under a new syllable", "wait:0.21 LShift+Space r", 23, "ㄱ", {}},
    {"a cursor taken back under a syllable blinks on afresh", "wait:0.21 LShift+Space r Backspace wait:0.18", 42, "", {0}},
    {"and is hidden again by Enter", "wait:0.21 LShift+Space r Backspace wait:0.18 Enter", 0, "", {}},
    {"syllable after committed text", "LShift+Space r k s k", 5, "가나", {}},
    {"Backspace to the empty syllable", "LShift+Space r k Backspace Backspace", 5, "", {}},

    // A refused addition is drawn and erased again.
    {"refused character", "1 2 3 4", 4, "123", {}, 5},
    {"refused syllable, the next in progress", "1 2 LShift+Space r k s k", 7, "12나", {}, 5},

    // Nothing stays inverted after Enter.
    {"Enter with the cursor shown", "a wait:0.21 Enter", 0, "a", {}},
    {"Enter with an inverted syllable", "LShift+Space r k wait:0.21 Enter", 0, "가", {}},
    {"Enter dropping an inverted syllable", "1 2 LShift+Space r k wait:0.21 Enter", 0, "12", {}, 5},
};

TEST(ReadLine, DrawsTheFieldTheCursorAndTheSyllable)
{
    for (const auto& c : picture_cases) {
        SCOPED_TRACE(c.what);
        const std::string shown = johab_from_utf8(c.shown);
        const Picture expected = field_picture(c.max_length, shown, c.inverted);
        start(c.script);
        LineState line = begin_line(field_column, field_row, field_foreground, field_background, "", c.max_length);
        if (c.passes == 0) {
            while (!edit_pass(line)) {
            }
        } else {
            for (int pass = 0; pass < c.passes; ++pass) ASSERT_FALSE(edit_pass(line)) << "pass " << pass;
        }
        EXPECT_EQ(first_difference(current_picture(), expected), "") << c.script;
        EXPECT_EQ(headless_steps_left(), 0) << c.script;
    }
}

} // namespace

namespace {

// Any key with a character or a key code ends the wait; Caps Lock alone does not.
TEST(WaitKey, ReturnsTheNextKeyOfAnyKind)
{
    trace_capture_begin();
    start("wait:0.30 CapsLock Up a Enter");
    const int32_t begin = clock_hundredths();
    const Key arrow = wait_key();
    EXPECT_EQ(arrow.length, 2);
    EXPECT_EQ(arrow.bytes[0], 0);
    EXPECT_GT(clock_hundredths() - begin, 30);
    const Key letter = wait_key();
    EXPECT_EQ(letter.length, 1);
    EXPECT_EQ(letter.bytes[0], 'A');
    const Key enter = wait_key();
    EXPECT_EQ(enter.length, 1);
    EXPECT_EQ(enter.bytes[0], 13);
    EXPECT_EQ(headless_steps_left(), 0);
    const std::string trace = trace_capture_take();
    trace_stop();
    std::size_t waits = 0;
    for (const Json& event : parse_trace(trace)) waits += event.text_of("ev") == "wait_key";
    EXPECT_EQ(waits, 3u) << trace;
}

} // namespace
