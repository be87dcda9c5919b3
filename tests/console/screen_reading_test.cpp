// What a screen reader is told at each prompt: a new screen whole and in reading order, then
// only what changed, the prompt's row last, and nothing where nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/glyph.h"
#include "console/johab.h"
#include "console/screen_reading.h"

namespace {

struct Put {
    int column, row;
    std::string text; // Johab
};

// One prompt: the screen cleared first or not, what is drawn, the prompt's row, and what
// is said there.
struct Prompt {
    bool clear;
    std::vector<Put> puts;
    int prompt_row;
    std::vector<std::string> said;
};

struct ReadingCase {
    const char* name;
    std::vector<Prompt> prompts;
};

using Lines = std::vector<std::string>;

// A menu drawn bottom up, as screens draw what they like in any order.
const std::vector<Put> menu = {
    {5, 12, "(1~3)"},
    {5, 3, std::string("  메뉴  "_johab)},
    {5, 10, "1. New   game"},
};
const Lines menu_said = {"메뉴", "1. New   game", "(1~3)"};

TEST(ScreenReading, SaysNewScreensWholeThenWhatChangedThenThePrompt)
{
    const ReadingCase cases[] = {
        {"a new screen top to bottom, each row trimmed, empty rows left out; the prompt's row "
         "last, not twice",
         {{true, menu, 12, menu_said}}},
        {"the prompt's row above others is said again at the end",
         {{true, menu, 10, {"메뉴", "1. New   game", "(1~3)", "1. New   game"}}}},
        {"nothing changed: nothing, at a field or at a key wait",
         {{true, menu, 12, menu_said}, {false, {}, 12, {}}, {false, {}, 3, {}}}},
        {"a changed row alone, then the prompt's row",
         {{true, menu, 12, menu_said}, {false, {{5, 20, "Money: 10"}}, 12, {"Money: 10", "(1~3)"}}}},
        {"the answer typed in the field changes the prompt's row, said once",
         {{true, menu, 12, menu_said}, {false, {{11, 12, "2"}}, 12, {"(1~3) 2"}}}},
        {"a row emptied says only the prompt's row",
         {{true, menu, 12, menu_said}, {false, {{5, 10, std::string(13, ' ')}}, 12, {"(1~3)"}}}},
        {"the screen filled anew is new, though it shows the same text",
         {{true, menu, 12, menu_said}, {true, menu, 12, menu_said}}},
        {"a blank screen says nothing, and the prompt's row is said only where it holds text",
         {{true, {}, 12, {}}, {true, menu, 15, {"메뉴", "1. New   game", "(1~3)"}}}},
        {"a prompt's row off the screen has no line",
         {{true, menu, 0, menu_said}, {false, {{5, 20, "x"}}, 31, {"x"}}, {false, {{5, 21, "y"}}, -300, {"y"}}}},
    };
    for (const ReadingCase& c : cases) {
        ScreenReading reading{};
        int n = 0;
        for (const Prompt& prompt : c.prompts) {
            if (prompt.clear) clear_screen(8);
            for (const Put& put : prompt.puts) draw_text_run(put.column, put.row, 15, 8, put.text);
            EXPECT_EQ(read_screen(reading, prompt.prompt_row), prompt.said) << c.name << ", prompt " << ++n;
        }
    }
}

} // namespace
