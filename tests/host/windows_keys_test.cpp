// The Windows window's keys: the PC's set-1 scan codes, with the extended bit, name the
// key table's rows; the codes that Windows shares between the keypad and the navigation
// keys are told apart by that bit alone.
#include <gtest/gtest.h>

#include <set>

#include "host/common/keymap.h"
#include "host/common/scancode_set1.h"

namespace {

constexpr int E = set1_extended;

struct Set1Case {
    int code;
    const char* row; // KeyboardEvent.code of the row; nullptr: no row
};

TEST(WindowsKeys, Set1CodesNameTheirRows)
{
    const Set1Case cases[] = {
        {0x1E, "KeyA"},          {0x2C, "KeyZ"},          {0x02, "Digit1"},      {0x0B, "Digit0"},
        {0x1C, "Enter"},         {E | 0x1C, "NumpadEnter"}, {0x35, "Slash"},     {E | 0x35, "NumpadDivide"},
        {0x4B, "Numpad4"},       {E | 0x4B, "ArrowLeft"}, {0x47, "Numpad7"},     {E | 0x47, "Home"},
        {0x53, "NumpadDecimal"}, {E | 0x53, "Delete"},    {0x44, "F10"},         {0x57, "F11"},
        {0x58, "F12"},           {0x56, "IntlBackslash"}, {0xF2, "Lang1"},       {0x72, "Lang1"},
        {0x2A, nullptr} /* left Shift */, {E | 0x1D, nullptr} /* right Ctrl */, {0x45, nullptr} /* Num Lock */,
    };
    for (const Set1Case& c : cases) {
        const KeyRow* row = key_row_for_scancode(usage_for_set1(c.code));
        if (c.row == nullptr) {
            EXPECT_EQ(usage_for_set1(c.code), 0) << std::hex << c.code;
        } else {
            ASSERT_NE(row, nullptr) << std::hex << c.code;
            EXPECT_STREQ(row->code, c.row) << std::hex << c.code;
        }
    }
}

// Every key of the table can be typed in the Windows window.
TEST(WindowsKeys, EveryRowHasACode)
{
    std::set<int> reached;
    for (int code = 0; code < 2 * set1_extended; ++code)
        if (const int usage = usage_for_set1(code); usage != 0) reached.insert(usage);
    for (int i = 0; i < key_row_count; ++i) EXPECT_EQ(reached.count(key_rows[i].scancode), 1u) << key_rows[i].code;
}

} // namespace
