/*
 * Feeds short byte strings to the item reader and checks, read by read, which texts, numbers and
 * faults come back. Each case pairs its bytes with an ordered list of expected reads, and
 * expect_reads takes them one after another from a single reader, so where one read stops is where
 * the next begins. The first test asks for texts, the second for numbers, and the third mixes both
 * as the records of the data files do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data_files.h"

using namespace std::string_literals;

namespace {

// One read from the stream and what it must give.
struct Read {
    // Chooses the read function, not the kind of the bytes: "abc" read as a number must give 0.
    bool number;
    ItemFault fault;
    std::string text;
    int16_t value;
};

Read text(std::string t) { return {false, ItemFault::none, std::move(t), 0}; }
Read number(int16_t v) { return {true, ItemFault::none, "", v}; }
// The empty text and the 0 in these three are fillers: where a fault is expected, only the fault
// is compared.
const Read text_past_end{false, ItemFault::past_end, "", 0};
const Read number_past_end{true, ItemFault::past_end, "", 0};
const Read overflow{true, ItemFault::overflow, "", 0};

// Bytes after the last listed read are not looked at, so a case that must show the end of the
// input lists a past_end read of its own.
struct Case {
    const char* name;
    std::string bytes;
    std::vector<Read> reads;
};

void expect_reads(const Case& c)
{
    ItemReader reader = open_items(c.bytes);
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        const Read& want = c.reads[i];
        // The expectations do not stop the loop, so one wrong split can fail several later reads
        // too; the first read named, counted from 1, is the one to look at.
        SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(i + 1));
        if (want.number) {
            const NumberItem got = read_number_item(reader);
            EXPECT_EQ(got.fault, want.fault);
            if (want.fault == ItemFault::none) {
                EXPECT_EQ(got.number, want.value);
            }
        } else {
            const TextItem got = read_text_item(reader);
            EXPECT_EQ(got.fault, want.fault);
            if (want.fault == ItemFault::none) {
                EXPECT_EQ(got.text, want.text);
            }
        }
    }
}

} // namespace

TEST(ItemReader, TextItems)
{
    // The s suffix on the NUL case is needed: without it the string would be built only up to the
    // first NUL, as "a". An item can also end without a separator: in "ab"cd,e the closing quote
    // ends the first item, and cd is read as the second.
    const Case cases[] = {
        {"comma and line end separate", "abc,def\r\nghi\r\n", {text("abc"), text("def"), text("ghi"), text_past_end}},
        {"blanks around a bare text go", "   abc  ,  x y  \r\n", {text("abc"), text("x y")}},
        {"tabs before it go, tabs after it stay", "\t \tabc\t,d", {text("abc\t"), text("d")}},
        {"a quoted text keeps blanks and commas", "\"  a,b \" ,c", {text("  a,b "), text("c")}},
        {"a quoted text runs over line ends", "\"two\r\nlines\"\r\nnext", {text("two\r\nlines"), text("next")}},
        {"a quote later in a bare text is kept", "ab\"c\",d", {text("ab\"c\""), text("d")}},
        {"after the closing quote the rest is the next item", "\"ab\"cd,e", {text("ab"), text("cd"), text("e")}},
        {"an unclosed quote runs to the end", "\"abc", {text("abc"), text_past_end}},
        {"an LF is dropped and ends nothing", "ab\ncd,e", {text("abcd"), text("e")}},
        {"a CR right after an LF is dropped too", "ab\n\rcd\r\nx", {text("abcd"), text("x")}},
        {"LF line ends join the lines", "one\ntwo\nthree\n", {text("onetwothree"), text_past_end}},
        {"NUL bytes are dropped", "a\0b\0,c"s, {text("ab"), text("c")}},
        {"an empty line is one empty item", "a\r\n\r\nb\r\n", {text("a"), text(""), text("b")}},
        {"a comma at a line end adds an empty item", "a,\r\nb", {text("a"), text(""), text("b")}},
        {"a lone CR ends the item and the line", "a\rb", {text("a"), text("b")}},
        {"the last line needs no line end", "a\r\nlast", {text("a"), text("last"), text_past_end}},
        {"Ctrl-Z ends the input", "abc\x1a,def\r\n", {text("abc"), text_past_end}},
        {"Ctrl-Z inside quotes ends it too", "\"ab\x1a\"c", {text("ab"), text_past_end}},
        {"blanks alone are no item", "   ", {text_past_end}},
        {"an empty file has no item", "", {text_past_end}},
        {"Johab bytes pass unchanged", "\x94\x69\x88\x61,\x8b\xb1\r\n", {text("\x94\x69\x88\x61"), text("\x8b\xb1")}},
    };
    for (const Case& c : cases) expect_reads(c);
}

TEST(ItemReader, NumberItems)
{
    // Rounding comes before the range test: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and overflows, while -32768.5 goes to the even -32768 and still fits. Each overflow stands
    // alone in its case, so nothing is asserted about the reads after one. The literal "5\x1a" "6"
    // is in two parts because the hex escape would otherwise take the 6 as another digit.
    const Case cases[] = {
        {"separated by commas, blanks and line ends", "12 34,56\r\n-7\r\n", {number(12), number(34), number(56), number(-7)}},
        {"halves round to the even neighbour", "7.5,6.5,-7.5,2.5,0.5,1.5,2.51",
         {number(8), number(6), number(-8), number(2), number(0), number(2), number(3)}},
        {"exponents with E or D", "1e2 1D2 -3E-1 25E-1 +5", {number(100), number(100), number(0), number(2), number(5)}},
        {"a non-number and the empty item are 0", "abc,,12", {number(0), number(0), number(12)}},
        {"the number ends where it cannot go on", "12abc,3 4.5.6,", {number(12), number(3), number(4)}},
        {"tabs and LFs before it are skipped", "\t42,\n\t7\r\n", {number(42), number(7)}},
        {"an empty line is the number 0", "1\r\n\r\n2", {number(1), number(0), number(2)}},
        {"blanks around it on a line", "  5   \r\n  6  ", {number(5), number(6), number_past_end}},
        {"the last of the range", "32767,-32768,32767.4,-32768.5", {number(32767), number(-32768), number(32767), number(-32768)}},
        {"rounded first, then tested", "32767.5", {overflow}},
        {"just below the range", "-32768.51", {overflow}},
        {"above the range", "32768", {overflow}},
        {"below the range", "-32769", {overflow}},
        {"far out of range", "1e9", {overflow}},
        {"Ctrl-Z ends the input", "5\x1a" "6", {number(5), number_past_end}},
        {"nothing left", "5\r\n  ", {number(5), number_past_end}},
    };
    for (const Case& c : cases) expect_reads(c);
}

TEST(ItemReader, RecordsOfTheDataFiles)
{
    // A roster line: two texts, seven numbers; the next record follows on its own line.
    const Case roster{"roster lines", "Kim, \"Ace, Jr.\" ,67,81,69,67,85,85,34\r\nLee,Bo,1,2,3,4,5,6,7",
                      {text("Kim"), text("Ace, Jr."), number(67), number(81), number(69), number(67), number(85),
                       number(85), number(34), text("Lee"), text("Bo"), number(1), number(2), number(3),
                       number(4), number(5), number(6), number(7), text_past_end}};
    // No read tells where a record ends: the line end after 34 closes that item as a comma would,
    // and Lee is simply the tenth read.
    expect_reads(roster);
    // A blank line shifts every later item by one place: the next record's name is read
    // as a number (two items, "Game" and "B", both 0), and the file ends one item early.
    const Case shifted{"a blank line between records", "Game A,1,2,300\r\n\r\nGame B,3,4,500\r\n",
                       {text("Game A"), number(1), number(2), number(300), text(""), number(0), number(0),
                        number(3), text("4"), number(500), number_past_end}};
    // With the pattern kept at one text and three numbers, the second record comes out as "", 0,
    // 0, 3; then 4 is taken for a name and 500 for its first number.
    expect_reads(shifted);
}
