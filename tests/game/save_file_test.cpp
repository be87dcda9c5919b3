/*
 * Checks the exact bytes of a saved game, the reading back of its fields, the tracking of unsaved
 * progress, and table lookups by id. The code under test works on the globals `game` and
 * `progress`, so a test sets fields there, calls the writer or the reader, and compares text or
 * fields. Byte checks split the output into lines and spell out each zone; reading checks flatten
 * the saved fields into one list. Because that state is shared, tests reset what they depend on
 * before using it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/data_files.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/progress.h"
#include "game/save_file.h"
#include "tests/support/fresh_game.h"

// save_game() leaves its bytes here under the file's name, "quadh.sav"; the other tests take the
// same text straight from save_file_bytes().
extern std::map<std::string, std::string> test_files;

namespace {

// A text followed by that many blanks, so that each zone of an expected line is spelt out.
std::string zone(const char* text, int blanks) { return text + std::string(blanks, ' '); }

// A zone is 14 characters wide: " 0 " is 3 and 11 blanks fill it. The last number on a line is not
// padded, so the line is 3 * 14 + 3 = 45 characters before its CR LF.
const std::string empty_slot_line = zone(" 0 ", 11) + zone(" 0 ", 11) + zone(" 0 ", 11) + " 0 \r\n";

// Each line keeps its CR LF, so a comparison also checks the line end. Text after the last CR LF
// becomes a line of its own, and empty input gives no lines.
std::vector<std::string> lines_of(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end + 2 - start));
        start = end + 2;
    }
    return lines;
}

// Every saved field, in file order.
std::vector<int16_t> saved_values()
{
    // The order must match the file's, since one test expects the numbers 1, 2, 3 and so on to
    // land here in sequence. Slots count from 1; element 0 is not part of a save.
    std::vector<int16_t> values;
    for (int i = 1; i <= slot_count; ++i) {
        values.push_back(game.slot_monitor[i]);
        values.push_back(game.slot_pad[i]);
        values.push_back(game.slot_game[i]);
        values.push_back(game.slot_spare[i]);
    }
    for (int16_t v : {game.area, game.used_area, game.relations, game.fame, game.money, game.rep1, game.rep2,
                      game.day, game.month, game.entrants})
        values.push_back(v);
    return values;
}

class SaveFile : public FreshGame {
protected:
    void SetUp() override
    {
        FreshGame::SetUp();
        test_files.clear();
    }
};

} // namespace

TEST_F(SaveFile, AfterTheFirstNewGameInTheFirstArcade)
{
    game.area = 500;
    game.relations = 300;
    game.money = 6000;
    save_game();
    const std::vector<std::string> lines = lines_of(test_files["quadh.sav"]);
    ASSERT_EQ(lines.size(), 18u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(lines[i], empty_slot_line) << "line " << i + 1;
    EXPECT_EQ(empty_slot_line.size(), 45u + 2);
    // Four zones of 14 make 56, and " 6000 " adds 6, which gives the 62 checked below.
    const std::string line17 = zone(" 500 ", 9) + zone(" 0 ", 11) + zone(" 300 ", 9) + zone(" 0 ", 11) + " 6000 \r\n";
    EXPECT_EQ(lines[16], line17);
    EXPECT_EQ(line17.size(), 62u + 2);
    // The test sets neither day nor month: the two 1s are the values a fresh game starts with.
    EXPECT_EQ(lines[17], zone(" 0 ", 11) + zone(" 0 ", 11) + zone(" 1 ", 11) + zone(" 1 ", 11) + " 0 \r\n");
}

TEST_F(SaveFile, SignsDigitsAndZones)
{
    game.slot_monitor[3] = 6;
    game.slot_pad[3] = 5;
    game.slot_game[3] = 60;
    game.slot_spare[3] = -1;
    game.slot_monitor[16] = -32768;
    game.slot_pad[16] = 32767;
    game.slot_game[16] = 10000;
    game.slot_spare[16] = -999;
    game.area = 32767;
    game.used_area = -32768;
    game.relations = -1;
    game.fame = 0;
    game.money = -120;
    game.rep1 = 25;
    game.rep2 = 20;
    game.day = 4;
    game.month = 13;
    game.entrants = 3;
    const std::vector<std::string> lines = lines_of(save_file_bytes());
    ASSERT_EQ(lines.size(), 18u);
    // A minus sign takes the place of the leading blank, so "-1 " is as long as " 6 ". A longer
    // number gets fewer blanks: " 60 " needs 10 to fill its zone.
    EXPECT_EQ(lines[2], zone(" 6 ", 11) + zone(" 5 ", 11) + zone(" 60 ", 10) + "-1 \r\n");
    EXPECT_EQ(lines[15], zone("-32768 ", 7) + zone(" 32767 ", 7) + zone(" 10000 ", 7) + "-999 \r\n");
    EXPECT_EQ(lines[16], zone(" 32767 ", 7) + zone("-32768 ", 7) + zone("-1 ", 11) + zone(" 0 ", 11) + "-120 \r\n");
    EXPECT_EQ(lines[17], zone(" 25 ", 10) + zone(" 20 ", 10) + zone(" 4 ", 11) + zone(" 13 ", 10) + " 3 \r\n");
}

TEST_F(SaveFile, ReadBackGivesTheSameFieldsAndTheSameBytes)
{
    // Values no rule gives are kept as they are: an id past the roster or the catalogue,
    // a level past 6, an even day, the extremes of 16 bits.
    for (int i = 1; i <= slot_count; ++i) {
        game.slot_monitor[i] = static_cast<int16_t>(i % 10);
        game.slot_pad[i] = static_cast<int16_t>(16 - i);
        game.slot_game[i] = static_cast<int16_t>(i * 7 - 13);
        game.slot_spare[i] = static_cast<int16_t>(i == 1 ? -32768 : i == 2 ? 32767 : 0);
    }
    game.slot_game[5] = 99;
    game.area = 600;
    game.used_area = 480;
    game.relations = 350;
    game.fame = -77;
    game.money = -5;
    game.rep1 = 25;
    game.rep2 = 0;
    game.day = 8;
    game.month = 11;
    game.entrants = 2;
    const std::string bytes = save_file_bytes();
    const std::vector<int16_t> saved = saved_values();

    // Wiping the state proves that the values compared below come from the bytes. The three fields
    // set next are not saved, and must survive the read.
    game = GameState{};
    game.deal_flag = 2;
    game.game_popularity[7] = 1;
    game.player_name[3] = "Kim";
    ItemReader reader = open_items(bytes);
    EXPECT_EQ(read_saved_fields(reader), ItemFault::none);
    EXPECT_EQ(saved_values(), saved);
    EXPECT_EQ(save_file_bytes(), bytes);
    // Only the saved fields change.
    EXPECT_EQ(game.deal_flag, 2);
    EXPECT_EQ(game.game_popularity[7], 1);
    EXPECT_EQ(game.player_name[3], "Kim");
}

TEST_F(SaveFile, TheReaderTakesAnyDivisionIntoItems)
{
    std::string bytes;
    // Separators vary by position: 1 is followed by a comma, 2 by a blank, 9 by CR LF. Line ends
    // therefore fall after every ninth item, not where the writer puts them.
    for (int n = 1; n <= saved_field_count; ++n)
        bytes += std::to_string(n) + (n % 9 == 0 ? "\r\n" : n % 2 ? "," : " ");
    ItemReader reader = open_items(bytes);
    EXPECT_EQ(read_saved_fields(reader), ItemFault::none);
    std::vector<int16_t> expected;
    for (int n = 1; n <= saved_field_count; ++n) expected.push_back(static_cast<int16_t>(n));
    EXPECT_EQ(saved_values(), expected);
}

TEST_F(SaveFile, FaultsInASaveFile)
{
    // A fresh game ends with " 0 \r\n", which the first case relies on to cut off exactly one
    // number.
    const std::string full = save_file_bytes();
    struct Case {
        const char* name;
        std::string bytes;
        ItemFault fault;
    };
    // "40000 " goes in front as an extra item, so the overflow is met at once. "abc " replaces the
    // first " 0 ", which keeps the number of items unchanged and leaves the letters as the only
    // difference.
    const Case cases[] = {
        {"the last number missing", full.substr(0, full.rfind(" 0 \r\n")), ItemFault::past_end},
        {"an empty file", "", ItemFault::past_end},
        {"Ctrl-Z before the end", "\x1a" + full, ItemFault::past_end},
        {"a number past 16 bits", "40000 " + full, ItemFault::overflow},
        {"letters read as 0 and play goes on", "abc " + full.substr(3), ItemFault::none},
    };
    for (const Case& c : cases) {
        ItemReader reader = open_items(c.bytes);
        EXPECT_EQ(read_saved_fields(reader), c.fault) << c.name;
    }
}

// Unsaved progress, which every host asks before its leave question: none while nothing
// has been kept (the program still loading its data), none right after the fields were
// kept, some once a field differs from those kept.
TEST_F(SaveFile, ProgressIsUnsavedOnlyOnceAFieldDiffersFromThoseKept)
{
    // `progress` is a global that the fixture's own SetUp does not reset, so it is cleared here
    // and again at the end, lest kept fields reach another test.
    progress = ProgressState{};
    game.money = 1234;
    EXPECT_FALSE(progress_unsaved());
    keep_progress();
    EXPECT_FALSE(progress_unsaved());
    game.money = 1235;
    EXPECT_TRUE(progress_unsaved());
    keep_progress();
    EXPECT_FALSE(progress_unsaved());
    progress = ProgressState{};
}

// Saved ids are read back unchecked, so a slot may hold one that no table has. The last valid ids,
// 20 and 60, are filled in to pin the upper bounds: 21 and 61 must already read as empty.
TEST(Lookups, AnIdOutsideATableReadsAsEmpty)
{
    game = GameState{};
    game.player_name[20] = "Last";
    game.player_stat5[20] = 90;
    game.game_name[60] = "Sixty";
    game.game_price[60] = 1200;
    game.game_popularity[60] = 1;
    for (int id : {-1, 0, 21, 25, 32767}) {
        EXPECT_EQ(player_name_of(id), "") << id;
        EXPECT_EQ(player_alias_of(id), "") << id;
        EXPECT_EQ(player_rating(id), 0) << id;
    }
    for (int id : {-32768, 0, 61, 99}) {
        EXPECT_EQ(game_name_of(id), "") << id;
        EXPECT_EQ(game_price_of(id), 0) << id;
        EXPECT_EQ(game_popularity_of(id), 0) << id;
    }
    EXPECT_EQ(player_name_of(20), "Last");
    EXPECT_EQ(player_rating(20), 90);
    EXPECT_EQ(game_name_of(60), "Sixty");
    EXPECT_EQ(game_price_of(60), 1200);
    EXPECT_EQ(game_popularity_of(60), 1);
}
