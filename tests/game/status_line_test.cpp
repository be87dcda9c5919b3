#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/johab.h"
#include "console/raster.h"
#include "game/flow.h"

namespace {

std::vector<uint8_t> picture()
{
    const uint8_t* first = &raster.pixels[0][0];
    return {first, first + sizeof raster.pixels};
}

// The picture of one text printed at (5, 13) in 15 on 8.
std::vector<uint8_t> picture_of_text(std::string_view text)
{
    clear_screen(8);
    set_colors(15, 8);
    set_cursor(5, 13);
    print_text(text);
    return picture();
}

} // namespace

// A status line is the label, " :", then the value: a blank before 0 or more, the minus
// sign right after the colon for a negative value, nothing after the digits.
TEST(StatusLine, NumbersAfterTheColon)
{
    struct Case {
        std::string_view label;
        int16_t value;
        std::string_view shown;
    };
    const Case cases[] = {
        {"면적"_johab, 500, "면적 : 500"_johab},
        {"명성"_johab, 0, "명성 : 0"_johab},
        {"돈"_johab, -120, "돈 :-120"_johab},
        {"돈"_johab, -32768, "돈 :-32768"_johab},
        {"날짜"_johab, 32767, "날짜 : 32767"_johab},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> expected = picture_of_text(c.shown);
        clear_screen(8);
        set_colors(15, 8);
        show_value(c.label, c.value, 5, 13);
        EXPECT_TRUE(picture() == expected) << johab::to_utf8(c.shown);
    }
}

TEST(StatusLine, TextsRightAfterTheColon)
{
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    const Case cases[] = {
        {"없음"_johab, "게임대표 1 :없음"_johab},
        {"", "게임대표 1 :"_johab},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> expected = picture_of_text(c.shown);
        clear_screen(8);
        set_colors(15, 8);
        show_text_value("게임대표 1"_johab, c.text, 5, 13);
        EXPECT_TRUE(picture() == expected) << johab::to_utf8(c.shown);
    }
}
