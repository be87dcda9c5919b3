// The editor's step function on its own, fed keys with no host behind it: what each key
// sequence leaves in the text and in progress, what its last pass commits, and the console
// operations that pass asks for, in their order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/johab.h"
#include "input/editor_step.h"
#include "input/input.h"

namespace {

// Keys, separated by spaces: a character as the keyboard delivers it; "S+c" with left
// Shift, "C+c" with Caps Lock, "CS+c" with both; "Mode" (space with left Shift), "Enter",
// "BS", "Esc", "Up" (a key without a character); "Tick" a poll without a key. "@N" after
// any of them sets the clock of that poll in hundredths (0 otherwise, the clock the field
// opened at).
EditorInput parse_event(std::string token)
{
    EditorInput event{0, {0, {0, 0}}, 0};
    if (const std::size_t at = token.find('@'); at != std::string::npos) {
        event.now = std::stoi(token.substr(at + 1));
        token.resize(at);
    }
    const auto character = [&event](char c) { event.key = {1, {static_cast<uint8_t>(c), 0}}; };
    if (token == "Tick") {
    } else if (token == "Mode") {
        character(' ');
        event.shift_flags = shift_bit_left;
    } else if (token == "Enter") {
        character(13);
    } else if (token == "BS") {
        character(8);
    } else if (token == "Esc") {
        character(27);
    } else if (token == "Up") {
        event.key = {2, {0, 0x48}};
    } else if (token.size() == 1) {
        character(token[0]);
    } else {
        const std::size_t plus = token.find('+');
        for (const char c : token.substr(0, plus))
            event.shift_flags |= c == 'S' ? shift_bit_left : c == 'C' ? shift_bit_caps_lock : 0;
        character(token[plus + 1]);
    }
    return event;
}

std::string utf8(const char* johab_bytes, std::size_t length)
{
    return johab::to_utf8(std::string_view(johab_bytes, length));
}

// "run 2 가, text 2, blanks 2 2, invert 3, tone 3000/27"; the empty syllable is U+3000.
std::string describe(const EditorOps& ops)
{
    std::ostringstream out;
    for (int i = 0; i < ops.count; ++i) {
        const EditorOp& op = ops.items[i];
        if (i > 0) out << ", ";
        switch (op.kind) {
        case EditorOpKind::draw_run:
            out << "run " << op.cell << ' ' << utf8(op.bytes, static_cast<std::size_t>(op.length));
            break;
        case EditorOpKind::draw_text: out << "text " << op.length; break;
        case EditorOpKind::draw_blanks: out << "blanks " << op.cell << ' ' << op.length; break;
        case EditorOpKind::invert: out << "invert " << op.cell; break;
        case EditorOpKind::tone: out << "tone " << op.hz << '/' << op.ms; break;
        }
    }
    return out.str();
}

struct StepCase {
    const char* what;
    const char* keys;
    const char* text;        // UTF-8 of the text after the last key
    const char* in_progress; // UTF-8 of the syllable then in progress
    const char* committed;   // UTF-8 of what the last pass committed
    const char* ops;         // what the last pass (or the opening, with no keys) draws
    int16_t max_length = 20;
    const char* initial = "";
};

const StepCase step_cases[] = {
    // The opening blanks the whole field, then shows the initial text cut to it.
    {"opening", "", "", "", "", "blanks 0 20, text 0"},
    {"opening with a text cut to the field", "", "abcdefghij", "", "", "blanks 0 10, text 10", 10, "abcdefghijkl"},
    {"opening a field of negative width", "", "", "", "", "blanks 0 0, text 0", -3},

    {"Enter at once", "Enter", "", "", "", ""},
    {"an English character", "a b", "ab", "", "b", "run 1 b"},
    {"a final joins the syllable", "Mode r k s", "", "간", "", "run 0 간"},
    {"a simple final moves on to the vowel", "Mode r k s k", "가", "나", "가", "run 0 가, run 2 나"},
    {"a compound final", "Mode e k f r", "", "닭", "", "run 0 닭"},
    {"a compound final splits before a vowel", "Mode e k f r k", "달", "가", "달", "run 0 달, run 2 가"},
    {"two consonants stay apart", "Mode r r", "ㄱ", "ㄱ", "ㄱ", "run 0 ㄱ, run 2 ㄱ"},
    {"ㄸ never closes a syllable", "Mode r k S+E", "가", "ㄸ", "가", "run 0 가, run 2 ㄸ"},
    {"shifted ㄲ closes one", "Mode r k S+R", "", "갂", "", "run 0 갂"},
    {"a digit commits and is typed", "Mode r k 1", "가1", "", "가1", "run 0 가, run 2 1"},
    {"the mode key commits and sounds", "Mode r k Mode", "가", "", "가", "run 0 가, tone 2000/27"},
    {"into Korean at 3000 Hz", "Mode", "", "", "", "tone 3000/27"},
    {"Enter commits", "Mode r k Enter", "가", "", "가", "run 0 가"},

    // Caps Lock changes the case delivered, never the table.
    {"Caps Lock, no Shift, K is ㅏ", "Mode C+K", "", "ㅏ", "", "run 0 ㅏ"},
    {"Caps Lock and Shift, r is ㄲ", "Mode CS+r", "", "ㄲ", "", "run 0 ㄲ"},
    {"Caps Lock, a letter in the other case is typed", "Mode r C+r", "ㄱr", "", "ㄱr", "run 0 ㄱ, run 2 r"},

    // Backspace takes the syllable apart and shows what is left; then it deletes whole characters.
    {"Backspace on a compound final", "Mode e k f r BS", "", "달", "", "run 0 달"},
    {"Backspace to the empty syllable", "Mode r BS", "", "", "", "run 0 \u3000"},
    {"Backspace deletes a syllable whole", "x Mode r k 1 BS BS", "x", "", "", "text 1, run 1 \u3000"},
    {"Backspace on an empty field", "BS", "", "", "", "text 0, run 0 \u3000"},

    // Keys without a character and control characters change nothing, even mid-syllable.
    {"Esc and an arrow in a syllable", "Mode r Esc Up", "", "ㄱ", "", ""},

    // A refused addition is drawn, then the text and two blanks are drawn over it.
    {"a refused character", "1 2 3 4", "123", "", "", "run 3 4, text 3, blanks 3 2", 5},
    {"a refused syllable, the next in progress", "1 2 Mode r k s k", "12", "나", "",
     "run 2 가, text 2, blanks 2 2, run 2 나", 5},
    {"Enter refusing the syllable", "1 2 Mode r k Enter", "12", "", "", "run 2 가, text 2, blanks 2 2", 5},

    // The blink: due once the clock is more than 20 hundredths past the last one.
    {"no blink at 20", "Tick@20", "", "", "", ""},
    {"the cursor at 21", "Tick@21", "", "", "", "invert 0"},
    {"a key hides the cursor", "a Tick@21 b@21", "ab", "", "b", "invert 1, run 1 b"},
    {"Enter hides the cursor", "a Tick@21 Enter@21", "a", "", "", "invert 1"},
    {"a syllable flashes in both its cells", "Mode r k Tick@21", "", "가", "", "invert 0, invert 1"},
    // The longest pass: a blink over the syllable, then a key that refuses it and itself.
    {"blink and two refusals in one pass", "1 2 Mode r k 3@21", "12", "", "",
     "invert 2, invert 3, run 2 가, text 2, blanks 2 2, run 2 3, text 2, blanks 2 2", 4},
};

TEST(EditorStep, KeySequences)
{
    // The run's own record holds something else throughout: the steps must not read it.
    input = {mode_korean, 20, 29, 29};
    for (const StepCase& c : step_cases) {
        SCOPED_TRACE(c.what);
        InputState state{mode_english, 7, 7, 7};
        LineState line = open_line(5, 10, 15, 8, c.initial, c.max_length, 0);
        EditorStep step = open_step(state, line);
        take_step(state, line, step);
        std::istringstream keys(c.keys);
        std::string token;
        std::string last;
        while (keys >> token) {
            step = step_editor(state, line, parse_event(token));
            take_step(state, line, step);
            last = token;
        }
        EXPECT_EQ(johab::to_utf8(line.text), c.text) << c.keys;
        EXPECT_EQ(line.position, static_cast<int16_t>(line.text.size()));
        EXPECT_EQ(utf8(step.in_progress, step.in_progress_length), c.in_progress) << c.keys;
        EXPECT_EQ(utf8(step.committed, step.committed_length), c.committed) << c.keys;
        EXPECT_EQ(describe(step.ops), c.ops) << c.keys;
        EXPECT_EQ(step.done, last.rfind("Enter", 0) == 0) << c.keys;
    }
    input = {mode_english, 1, 2, 1};
}

// The blink toggles the cursor and restarts its clock; the next is due 21 later.
TEST(EditorStep, BlinkRhythm)
{
    InputState state{mode_english, 1, 2, 1};
    LineState line = open_line(1, 1, 15, 8, "", 10, 100);
    EXPECT_EQ(next_blink_time(line), 121);
    const std::vector<std::pair<int32_t, const char*>> polls = {
        {120, ""}, {121, "invert 0"}, {141, ""}, {142, "invert 0"}, {500, "invert 0"}};
    const std::vector<bool> shown = {false, true, true, false, true};
    for (std::size_t i = 0; i < polls.size(); ++i) {
        const EditorStep step = step_editor(state, line, {polls[i].first, {0, {0, 0}}, 0});
        take_step(state, line, step);
        EXPECT_EQ(describe(step.ops), polls[i].second) << "poll at " << polls[i].first;
        EXPECT_EQ(line.cursor_shown, shown[i]) << "poll at " << polls[i].first;
    }
    EXPECT_EQ(next_blink_time(line), 521);
}

} // namespace

// What the last pass of each key sequence tells a host that cannot show the field: what it
// committed, what Backspace took, the mode, and where the next character goes.
TEST(EditorStep, NewsOfTheLastPass)
{
    struct NewsCase {
        const char* keys;
        const char* completed; // UTF-8
        const char* removed;   // UTF-8
        bool mode_changed;
        int16_t cursor;
        int16_t max_length = 20;
    };
    const NewsCase cases[] = {
        {"a b", "b", "", false, 2},
        {"Mode", "", "", true, 0},
        {"Mode r k s", "", "", false, 0},
        {"Mode r k s k", "가", "", false, 2},
        {"Mode r k Mode", "가", "", true, 2},
        {"Mode r k Enter", "가", "", false, 2},
        {"Mode r k 1", "가1", "", false, 3},
        // Backspace in a syllable takes one jamo: a final, a compound's second part, a vowel, the initial.
        {"Mode r k s BS", "", "ㄴ", false, 0},
        {"Mode e k f r BS", "", "ㄱ", false, 0},
        {"Mode r h k BS", "", "ㅏ", false, 0},
        {"Mode r k BS", "", "ㅏ", false, 0},
        {"Mode r BS", "", "ㄱ", false, 0},
        // Outside a syllable it takes the last character, a syllable whole.
        {"x Mode r k 1 BS", "", "1", false, 3},
        {"x Mode r k 1 BS BS", "", "가", false, 1},
        {"BS", "", "", false, 0},
        // Keys that change nothing, and a refused character, tell nothing.
        {"Mode r Esc Up", "", "", false, 0},
        {"1 2 3 4", "", "", false, 3, 5},
    };
    for (const NewsCase& c : cases) {
        SCOPED_TRACE(c.keys);
        InputState state{mode_english, johab::fill_initial, johab::fill_medial, johab::fill_final};
        LineState line = open_line(5, 10, 15, 8, "", c.max_length, 0);
        EditorStep step = open_step(state, line);
        take_step(state, line, step);
        EditorNews news = editor_news(state, line, step);
        std::istringstream keys(c.keys);
        std::string token;
        while (keys >> token) {
            step = step_editor(state, line, parse_event(token));
            news = editor_news(state, line, step);
            take_step(state, line, step);
        }
        EXPECT_EQ(utf8(news.completed, news.completed_length), c.completed);
        EXPECT_EQ(utf8(news.removed, news.removed_length), c.removed);
        EXPECT_EQ(news.mode_changed, c.mode_changed);
        EXPECT_EQ(news.korean, state.mode == mode_korean);
        EXPECT_EQ(news.cursor, c.cursor);
        EXPECT_EQ(news.column, 5);
        EXPECT_EQ(news.row, 10);
    }
}
