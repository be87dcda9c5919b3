// The committed pl.dat and game.dat read item by item the way the game reads them: every
// record whole on its own line, nothing left over, and values that suit the screens that
// show them and the tips the visitors give.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/johab.h"

namespace {

std::string read_bytes(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The game's item reader, cut down to what tells a well-formed file from a faulty one.
struct Items {
    std::string_view bytes; // up to the first Ctrl-Z
    std::size_t at;
};

Items open_items(std::string_view bytes)
{
    return {bytes.substr(0, std::min(bytes.find('\x1A'), bytes.size())), 0};
}

void skip_blanks(Items& items)
{
    while (items.at < items.bytes.size() && items.bytes[items.at] == ' ') ++items.at;
}

void close_item(Items& items)
{
    if (items.at < items.bytes.size() && items.bytes[items.at] == ',') {
        ++items.at;
        return;
    }
    skip_blanks(items);
    if (items.at >= items.bytes.size()) return;
    if (items.bytes[items.at] == ',') {
        ++items.at;
    } else if (items.bytes[items.at] == '\r') {
        ++items.at;
        if (items.at < items.bytes.size() && items.bytes[items.at] == '\n') ++items.at;
    }
}

// An item's raw bytes, or false when the input has ended where the item should begin.
bool next_item(Items& items, bool is_number, std::string& item)
{
    skip_blanks(items);
    if (items.at >= items.bytes.size()) return false;
    item.clear();
    const std::string_view b = items.bytes;
    if (!is_number && b[items.at] == '"') {
        const std::size_t end = std::min(b.find('"', items.at + 1), b.size());
        item = b.substr(items.at + 1, end - items.at - 1);
        items.at = std::min(end + 1, b.size());
    } else {
        const std::string_view stops = is_number ? " ,\r" : ",\r";
        while (items.at < b.size() && stops.find(b[items.at]) == std::string_view::npos) {
            const char c = b[items.at];
            if (is_number) {
                item += c; // a number is checked as written, LFs and all
            } else if (c == '\n') {
                if (items.at + 1 < b.size() && b[items.at + 1] == '\r') ++items.at;
            } else if (c != '\0') {
                item += c;
            }
            ++items.at;
        }
        if (!is_number) {
            item.erase(0, item.find_first_not_of(" \t\n"));
            item.erase(item.find_last_not_of(' ') + 1);
        }
    }
    close_item(items);
    return true;
}

// Our files write numbers as plain decimal integers in the game's range.
bool plain_number(const std::string& item, int& value)
{
    const std::size_t digits = item.find_first_not_of('-') == 1 ? 1 : 0;
    if (item.size() == digits || item.size() > digits + 5) return false;
    if (item.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    value = std::stoi(item);
    return value >= -32768 && value <= 32767;
}

struct Record {
    std::vector<std::string> texts;
    std::vector<int> numbers;
};

// Reads `count` records of `texts` text items then `numbers` number items, checking that
// each record fills exactly one line and that nothing follows the last one.
std::vector<Record> load(const char* name, int count, int texts, int numbers)
{
    const std::string bytes = read_bytes(std::string(DATA_DIR) + "/" + name);
    Items items = open_items(bytes);
    EXPECT_EQ(items.bytes.size(), bytes.size()) << name << " holds a Ctrl-Z";
    std::vector<Record> records;
    for (int r = 1; r <= count; ++r) {
        const std::size_t start = items.at;
        Record record;
        std::string item;
        for (int i = 0; i < texts + numbers; ++i) {
            if (!next_item(items, i >= texts, item)) {
                ADD_FAILURE() << name << ": input past end of file in record " << r;
                return records;
            }
            int value = 0;
            if (i < texts) {
                record.texts.push_back(item);
            } else if (plain_number(item, value)) {
                record.numbers.push_back(value);
            } else {
                ADD_FAILURE() << name << " record " << r << " item " << i + 1
                              << ": not a plain number: " << item;
            }
        }
        EXPECT_EQ(bytes.find("\r\n", start), items.at - 2) << name << " record " << r << " is not one line";
        records.push_back(record);
    }
    EXPECT_EQ(items.at, bytes.size()) << name << " has bytes after its last record";
    return records;
}

TEST(DataFiles, RosterHoldsTwentyPlayersThatFitTheTips)
{
    const std::vector<Record> roster = load("pl.dat", 20, 2, 7);
    ASSERT_EQ(roster.size(), 20u);
    std::set<std::string> names;
    for (const Record& player : roster) {
        SCOPED_TRACE(player.texts[0]);
        ASSERT_EQ(player.numbers.size(), 7u);
        EXPECT_FALSE(player.texts[0].empty());
        EXPECT_FALSE(player.texts[1].empty());
        EXPECT_TRUE(names.insert(player.texts[0]).second) << "two players of one name";
        const int rating = player.numbers[4];
        EXPECT_GE(rating, 20);
        EXPECT_LE(rating, 120);
        for (int stat : player.numbers) EXPECT_GT(stat, 0);
    }

    // The players the visitors' tips name, and what the tips say of them.
    auto rating_of = [&roster](std::string_view name, std::string_view alias) {
        for (const Record& player : roster)
            if (player.texts[0] == name && player.texts[1] == alias) return player.numbers[4];
        ADD_FAILURE() << "no player " << johab::to_utf8(name) << " " << johab::to_utf8(alias);
        return 0;
    };
    const int chungram = rating_of("남궁현수"_johab, "청람"_johab);
    const int baekya = rating_of("도재혁"_johab, "백야"_johab);
    const int haemu = rating_of("곽도윤"_johab, "해무"_johab);
    const int pado = rating_of("하민규"_johab, "파도"_johab);
    rating_of("설지환"_johab, "청란"_johab);
    rating_of("류"_johab, "진"_johab);
    rating_of("석"_johab, "현"_johab);
    rating_of("변태준"_johab, "한결"_johab);
    rating_of("기은철"_johab, "만득"_johab);
    std::vector<int> ratings;
    for (const Record& player : roster) ratings.push_back(player.numbers[4]);
    std::sort(ratings.rbegin(), ratings.rend());
    EXPECT_EQ(std::min(chungram, baekya), ratings[1]) << "청람 and 백야 are the best two";
    EXPECT_LE(baekya - haemu, 5) << "해무 rivals 백야";
    EXPECT_EQ(pado, ratings.back()) << "파도 is now the weakest";
}

TEST(DataFiles, CatalogueHoldsSixtyGamesInSixMakerLines)
{
    const std::vector<Record> catalogue = load("game.dat", 60, 1, 3);
    ASSERT_EQ(catalogue.size(), 60u);
    std::set<std::string> names;
    for (std::size_t id = 1; id <= catalogue.size(); ++id) {
        const Record& game = catalogue[id - 1];
        SCOPED_TRACE(johab::to_utf8(game.texts[0]));
        ASSERT_EQ(game.numbers.size(), 3u);
        EXPECT_FALSE(game.texts[0].empty());
        EXPECT_TRUE(names.insert(game.texts[0]).second) << "two games of one name";
        // The game list prints "id: name" from column 5 and the price from column 38: an
        // id of two digits leaves 28 cells, and a text's width in cells is its length.
        EXPECT_LE(game.texts[0].size(), 28u);
        EXPECT_EQ(game.numbers[0], static_cast<int>((id - 1) / 10 + 1)) << "code_a is the maker line";
        EXPECT_GE(game.numbers[1], 1990);
        EXPECT_LE(game.numbers[1], 1999);
        EXPECT_GE(game.numbers[2], 600);
        EXPECT_LE(game.numbers[2], 2500) << "a new arcade has 6000 money";
    }
}

} // namespace
