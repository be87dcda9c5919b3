// The committed pl.dat and game.dat read item by item with the game's own reader: every
// record whole on its own line, nothing left over, and values that suit the screens that
// show them and the tips the visitors give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/johab.h"
#include "game/data_files.h"
#include "game/game_state.h"
#include "game/rules.h"

namespace {

std::string read_bytes(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Our files write numbers as plain decimal integers in the game's range: the bytes that
// an item took, less the separator that closed it, are digits with an optional minus.
bool plain_number(std::string_view taken)
{
    while (!taken.empty() && (taken.back() == ',' || taken.back() == '\r' || taken.back() == '\n'))
        taken.remove_suffix(1);
    if (!taken.empty() && taken.front() == '-') taken.remove_prefix(1);
    return !taken.empty() && taken.size() <= 5 && taken.find_first_not_of("0123456789") == std::string_view::npos;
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
    ItemReader reader = open_items(bytes);
    EXPECT_EQ(reader.bytes.size(), bytes.size()) << name << " holds a Ctrl-Z";
    std::vector<Record> records;
    for (int r = 1; r <= count; ++r) {
        const std::size_t start = reader.position;
        Record record;
        for (int i = 0; i < texts + numbers; ++i) {
            const std::size_t item_start = reader.position;
            ItemFault fault = ItemFault::none;
            if (i < texts) {
                TextItem item = read_text_item(reader);
                fault = item.fault;
                record.texts.push_back(std::move(item.text));
            } else {
                const NumberItem item = read_number_item(reader);
                fault = item.fault;
                record.numbers.push_back(item.number);
                EXPECT_TRUE(plain_number(reader.bytes.substr(item_start, reader.position - item_start)))
                    << name << " record " << r << " item " << i + 1 << ": not a plain number";
            }
            if (fault != ItemFault::none) {
                ADD_FAILURE() << name << " record " << r << ": " << fault_name(fault);
                return records;
            }
        }
        EXPECT_EQ(bytes.find("\r\n", start), reader.position - 2) << name << " record " << r << " is not one line";
        records.push_back(record);
    }
    EXPECT_EQ(reader.position, bytes.size()) << name << " has bytes after its last record";
    return records;
}

TEST(DataFiles, RosterHoldsTwentyPlayersThatFitTheScreensAndTheTips)
{
    const std::vector<Record> roster = load("pl.dat", 20, 2, 7);
    ASSERT_EQ(roster.size(), 20u);
    std::set<std::string> names;
    for (const Record& player : roster) {
        SCOPED_TRACE(johab::to_utf8(player.texts[0]));
        ASSERT_EQ(player.numbers.size(), 7u);
        EXPECT_FALSE(player.texts[0].empty());
        EXPECT_FALSE(player.texts[1].empty());
        EXPECT_TRUE(names.insert(player.texts[0]).second) << "two players of one name";
        // The status line prints "게임대표 1 :" from column 5 and the name from column 17,
        // and the main menu starts at column 25: three syllables (six cells) leave a gap.
        EXPECT_LE(player.texts[0].size(), 6u) << "a name longer than three syllables";
        // The six skills are levels; only the rating (stat5) may be negative.
        for (int i : {0, 1, 2, 3, 5, 6}) EXPECT_GT(player.numbers[i], 0) << "stat" << i + 1;
    }

    // The players the visitors' tips name, and what the tips say of them.
    auto id_of = [&roster](std::string_view name, std::string_view alias) {
        for (std::size_t i = 0; i < roster.size(); ++i)
            if (roster[i].texts[0] == name && roster[i].texts[1] == alias) return static_cast<int16_t>(i + 1);
        ADD_FAILURE() << "no player " << johab::to_utf8(name) << " " << johab::to_utf8(alias);
        return int16_t{0};
    };
    static const std::vector<int> none(7, 0);
    auto numbers = [&roster](int16_t id) -> const std::vector<int>& { return id == 0 ? none : roster[id - 1].numbers; };
    const int16_t chungram = id_of("남궁현"_johab, "청람"_johab);
    const int16_t baekya = id_of("도재혁"_johab, "백야"_johab);
    const int haemu = numbers(id_of("곽도윤"_johab, "해무"_johab))[4];
    const int pado = numbers(id_of("하민규"_johab, "파도"_johab))[4];
    const std::vector<int>& chungran = numbers(id_of("설지환"_johab, "청란"_johab));
    const int hangyeol = numbers(id_of("변태준"_johab, "한결"_johab))[4];
    const int mandeuk = numbers(id_of("기은철"_johab, "만득"_johab))[4];
    id_of("류"_johab, "진"_johab);
    id_of("석"_johab, "현"_johab);
    std::vector<int> ratings;
    for (const Record& record : roster) ratings.push_back(record.numbers[4]);
    std::sort(ratings.rbegin(), ratings.rend());

    EXPECT_EQ(std::min(numbers(chungram)[4], numbers(baekya)[4]), ratings[1]) << "청람 and 백야 are the best two";
    // With both as representatives the game's own test passes at the lowest draw.
    game = GameState{};
    for (std::size_t i = 0; i < roster.size(); ++i) game.player_stat5[i + 1] = static_cast<int16_t>(roster[i].numbers[4]);
    game.rep1 = chungram;
    game.rep2 = baekya;
    EXPECT_TRUE(tournament_won(0)) << "with 청람 and 백야 the tournament is certain";
    for (int16_t star : {chungram, baekya})
        for (int weak : {numbers(star)[5], numbers(star)[6]})
            for (int i = 0; i < 4; ++i)
                EXPECT_LT(weak, numbers(star)[i]) << "청람 and 백야 are weak in maker lines 5 and 6 (stat6, stat7)";
    EXPECT_LE(numbers(baekya)[4] - haemu, 5) << "해무 rivals 백야";
    EXPECT_EQ(pado, ratings.back()) << "파도 is now the weakest";
    EXPECT_LE(*std::max_element(chungran.begin(), chungran.end()) - *std::min_element(chungran.begin(), chungran.end()), 5)
        << "청란's numbers are even";
    // Good, and easy to get: a higher rating is what makes a player agree more often.
    EXPECT_GT(std::min(hangyeol, mandeuk), ratings[5]) << "한결 and 만득 are among the five best";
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
