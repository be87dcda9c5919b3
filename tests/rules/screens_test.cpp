// The rules that talk to the player: prompts, waits and keys come from a key script,
// and the trace tells which prompts and waits happened, in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/raster.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "game/screens.h"
#include "host/headless/headless.h"
#include "tests/rules/draws.h"
#include "tests/support/fresh_game.h"
#include "tests/support/json.h"

namespace {

// The trace in short: "read 5,20" for a prompt, its answer in quotes, "key" for a wait,
// any other event by its name in quotes.
std::string events(const std::string& trace)
{
    std::string out;
    for (const Json& event : parse_trace(trace)) {
        const std::string ev = event.text_of("ev");
        if (!out.empty()) out += " ";
        if (ev == "read_line")
            out += "read " + std::to_string(event.number_of("col")) + "," + std::to_string(event.number_of("row"));
        else if (ev == "line")
            out += "\"" + event.text_of("text") + "\"";
        else if (ev == "wait_key")
            out += "key";
        else
            out += "\"" + ev + "\"";
    }
    return out;
}

class Screens : public FreshGame {
protected:
    void SetUp() override
    {
        FreshGame::SetUp();
        game.area = 500;
        game.relations = 300;
        game.money = 6000;
        for (int id = 1; id <= game_count; ++id) game.game_price[id] = static_cast<int16_t>(1000 + id);
        for (int id = 1; id <= player_count; ++id) game.player_stat5[id] = static_cast<int16_t>(40 + id);
    }
    void TearDown() override { trace_stop(); }

    // Starts the script and captures the trace of what follows.
    void play(const char* script)
    {
        ASSERT_EQ(headless_begin(script), "");
        trace_capture_begin();
    }
    std::string taken() { return events(trace_capture_take()); }
};

} // namespace

// The prompts' fields hold three typed characters: "19.5" cannot be typed there, and
// numeric_choice's own table covers the longer answers.

TEST_F(Screens, MakerLinePromptRefusesWithoutAnotherScreen)
{
    for (const char* answer : {"0", "7", "-1", "abc", "", "0.4", "6.7"}) {
        play((std::string("\"") + answer + "\" Enter").c_str());
        buy_game();
        EXPECT_EQ(taken(), std::string("read 5,20 \"") + answer + "\"") << answer;
        EXPECT_EQ(headless_steps_left(), 0);
    }
    EXPECT_EQ(game.money, 6000);
    EXPECT_EQ(game.day, 1);
}

TEST_F(Screens, BuyingAGameFromAnyLineIntoASlot)
{
    // Line 1 is shown, game 45 is typed: it is tested and installed all the same.
    play("\"2.5\" Enter \"45\" Enter Space \"3x\" Enter Space");
    buy_game();
    EXPECT_EQ(taken(), "read 5,20 \"2.5\" read 5,20 \"45\" key read 5,26 \"3x\" key");
    EXPECT_EQ(game.slot_game[3], 45);
    EXPECT_EQ(game.money, 6000 - 1045);
    EXPECT_EQ(game.day, 3);
    EXPECT_EQ(game.used_area, 30);
    EXPECT_EQ(game.deal_flag, 2);

    // Replacing the game in an occupied slot: no refund, the area and the days count again.
    play("\"7\" Enter Space \"3\" Enter Space");
    choose_game(1);
    EXPECT_EQ(taken(), "read 5,20 \"7\" key read 5,26 \"3\" key");
    EXPECT_EQ(game.slot_game[3], 7);
    EXPECT_EQ(game.money, 6000 - 1045 - 1007);
    EXPECT_EQ(game.day, 5);
    EXPECT_EQ(game.used_area, 60);
}

TEST_F(Screens, RefusedPurchasesKeepBothWaitsOnTheGameList)
{
    struct Case {
        const char* script;
        int16_t money, used_area;
        const char* trace;
        int16_t deal_flag; // 9: not tested at all
    };
    const Case cases[] = {
        // the id refused: no test at all
        {"\"0\" Enter Space Space", 6000, 0, "read 5,20 \"0\" key key", 9},
        {"\"61\" Enter Space Space", 6000, 0, "read 5,20 \"61\" key key", 9},
        {"\".4\" Enter Space Space", 6000, 0, "read 5,20 \".4\" key key", 9},
        {"\"\" Enter Space Space", 6000, 0, "read 5,20 \"\" key key", 9},
        // too little money, by one
        {"\"5\" Enter Space Space", 1004, 0, "read 5,20 \"5\" key key", 0},
        // no room: 480 + 30 > 500
        {"\"5\" Enter Space Space", 6000, 480, "read 5,20 \"5\" key key", 0},
        // the test passes but the slot is refused: nothing bought, the second wait still comes
        {"\"5\" Enter Space \"17\" Enter Space", 6000, 0, "read 5,20 \"5\" key read 5,26 \"17\" key", 2},
        {"\"5\" Enter Space \"0.5\" Enter Space", 6000, 0, "read 5,20 \"5\" key read 5,26 \"0.5\" key", 2},
        {"\"5\" Enter Space \"\" Enter Space", 6000, 0, "read 5,20 \"5\" key read 5,26 \"\" key", 2},
    };
    for (const Case& c : cases) {
        game.money = c.money;
        game.used_area = c.used_area;
        game.deal_flag = 9;
        play(c.script);
        choose_game(1);
        EXPECT_EQ(taken(), c.trace) << c.script;
        EXPECT_EQ(game.deal_flag, c.deal_flag) << c.script;
        EXPECT_EQ(game.money, c.money) << c.script;
        EXPECT_EQ(game.used_area, c.used_area) << c.script;
        EXPECT_EQ(game.day, 1) << c.script;
        for (int i = 1; i <= slot_count; ++i) EXPECT_EQ(game.slot_game[i], 0) << c.script;
    }
}

TEST_F(Screens, MonitorAndPadUpgrades)
{
    struct Case {
        bool pad;
        const char* script; // offer, then slot
        int16_t level_before, money_before;
        int16_t level_after, money_after;
        const char* trace;
    };
    const Case cases[] = {
        {false, "\"1\" Enter \"4\" Enter", 0, 6000, 1, 6000 - 1100, "read 5,20 \"1\" read 5,26 \"4\""},
        {false, "\"3\" Enter \"4\" Enter", 2, 6000, 3, 6000 - 1700, "read 5,20 \"3\" read 5,26 \"4\""},
        {false, "\"3\" Enter \"4\" Enter", 3, 6000, 3, 6000, "read 5,20 \"3\" read 5,26 \"4\""},
        {false, "\"2\" Enter \"4\" Enter", 3, 6000, 3, 6000, "read 5,20 \"2\" read 5,26 \"4\""},
        {false, "\"6\" Enter \"4\" Enter", 5, 2600, 6, 0, "read 5,20 \"6\" read 5,26 \"4\""},
        {false, "\"6\" Enter \"4\" Enter", 5, 2599, 5, 2599, "read 5,20 \"6\" read 5,26 \"4\""},
        {false, "\"6.6\" Enter", 0, 6000, 0, 6000, "read 5,20 \"6.6\""},
        {false, "\"0.5\" Enter", 0, 6000, 0, 6000, "read 5,20 \"0.5\""},
        {false, "\"7\" Enter", 0, 6000, 0, 6000, "read 5,20 \"7\""},
        {false, "\"1\" Enter \"1e9\" Enter", 0, 6000, 0, 6000, "read 5,20 \"1\" read 5,26 \"1e9\""},
        {false, "\"1\" Enter \"17.\" Enter", 0, 6000, 0, 6000, "read 5,20 \"1\" read 5,26 \"17.\""},
        {false, "\"1\" Enter \"3.6\" Enter", 0, 6000, 1, 4900, "read 5,20 \"1\" read 5,26 \"3.6\""},
        {true, "\"1\" Enter \"4\" Enter", 0, 6000, 1, 6000 - 1100, "read 5,20 \"1\" read 5,26 \"4\""},
        {true, "\"5\" Enter \"4\" Enter", 4, 2300, 5, 0, "read 5,20 \"5\" read 5,26 \"4\""},
        {true, "\"4\" Enter \"4\" Enter", 4, 6000, 4, 6000, "read 5,20 \"4\" read 5,26 \"4\""},
        {true, "\"abc\" Enter", 0, 6000, 0, 6000, "read 5,20 \"abc\""},
    };
    for (const Case& c : cases) {
        SetUp();
        int16_t(&levels)[slot_count + 1] = c.pad ? game.slot_pad : game.slot_monitor;
        int16_t(&others)[slot_count + 1] = c.pad ? game.slot_monitor : game.slot_pad;
        levels[4] = c.level_before;
        others[4] = 2;
        game.money = c.money_before;
        play(c.script);
        if (c.pad)
            buy_pad();
        else
            buy_monitor();
        EXPECT_EQ(taken(), c.trace) << c.script;
        EXPECT_EQ(levels[4], c.level_after) << c.script;
        EXPECT_EQ(game.money, c.money_after) << c.script;
        EXPECT_EQ(others[4], 2) << c.script;
        for (int i = 1; i <= slot_count; ++i) {
            if (i != 4) {
                EXPECT_EQ(levels[i], 0) << c.script;
            }
        }
        EXPECT_EQ(game.day, 1);
        EXPECT_EQ(game.used_area, 0);
    }
}

TEST_F(Screens, ShowMachinesWaitsForOneKey)
{
    game.slot_game[1] = 3;
    game.slot_monitor[2] = 6;  // level 6, and levels from a hand-made file, list without fault
    game.slot_pad[3] = -4;
    game.slot_game[4] = 99;
    game.slot_monitor[5] = 32767;
    play("Down");
    show_machines();
    EXPECT_EQ(taken(), "key");
}

// The picture of slot 1's line (row 6 of the listing) for the given levels.
std::vector<uint8_t> slot_line(int16_t monitor, int16_t pad)
{
    game.slot_monitor[1] = monitor;
    game.slot_pad[1] = pad;
    raster_reset();
    set_colors(15, 0);
    list_slots();
    std::vector<uint8_t> pixels;
    for (int y = 5 * 16; y < 6 * 16; ++y)
        pixels.insert(pixels.end(), raster.pixels[y], raster.pixels[y] + screen_width);
    return pixels;
}

TEST_F(Screens, LevelsWithoutATextListAsTheNearestEnd)
{
    game.slot_game[1] = 3;
    game.game_name[3] = "abc";
    EXPECT_EQ(slot_line(6, 6), slot_line(5, 5));       // offer 6 stores level 6
    EXPECT_EQ(slot_line(32767, 7), slot_line(5, 5));   // a hand-made save
    EXPECT_EQ(slot_line(-1, -32768), slot_line(0, 0));
    EXPECT_NE(slot_line(4, 4), slot_line(5, 5));
    EXPECT_NE(slot_line(1, 0), slot_line(0, 0));
    EXPECT_NE(slot_line(0, 1), slot_line(0, 0));
}

TEST_F(Screens, TheVisitorWaitsForOneKeyAndDrawsNothing)
{
    game.fame = 5;
    play("Esc");
    show_visitor({true, 3, 9});
    EXPECT_EQ(taken(), "key");
    EXPECT_EQ(random_state.x, random_start);
    EXPECT_EQ(game.fame, 5);
}

TEST_F(Screens, SigningAfterASuccessfulTest)
{
    struct Case {
        const char* key;
        int16_t rep1, rep2, fame;
    };
    // Player 9 has rating 49: a signing costs 2450 fame.
    const Case cases[] = {
        {"1", 9, 3, 550}, {"2", 4, 9, 550}, {"3", 4, 3, 3000},
        {"Esc", 4, 3, 3000}, {"a", 4, 3, 3000}, {"F1", 4, 3, 3000}, {"RShift+1", 4, 3, 3000},
    };
    for (const Case& c : cases) {
        game.rep1 = 4;
        game.rep2 = 3;
        game.fame = 3000;
        play(c.key);
        assign_representative(9);
        EXPECT_EQ(taken(), "key") << c.key;
        EXPECT_EQ(game.rep1, c.rep1) << c.key;
        EXPECT_EQ(game.rep2, c.rep2) << c.key;
        EXPECT_EQ(game.fame, c.fame) << c.key;
    }
    // Signing again costs again; the cost wraps in 16 bits.
    game.player_stat5[9] = 700;
    game.fame = 0;
    play("2 2");
    assign_representative(9);
    assign_representative(9);
    EXPECT_EQ(game.rep2, 9);
    EXPECT_EQ(game.fame, static_cast<int16_t>(-70000 + 65536 * 2));
}

TEST_F(Screens, ScoutingPromptAndTest)
{
    // A relations far below makes every test pass; the refused answers draw nothing.
    game.relations = -1000;
    for (const char* answer : {"20", "0", "-3", "abc", "", "0.4", "25"}) {
        random_state.x = random_start;
        play((std::string("\"") + answer + "\" Enter").c_str());
        scout_player();
        EXPECT_EQ(taken(), std::string("read 5,26 \"") + answer + "\"") << answer;
        EXPECT_EQ(random_state.x, random_start) << answer;
        EXPECT_EQ(game.rep1, 0);
    }
    struct Case {
        const char* script;
        int16_t rep1;
        const char* trace;
    };
    const Case cases[] = {
        {"\"19\" Enter 1", 19, "read 5,26 \"19\" key"},
        {"\"1e1\" Enter 1", 10, "read 5,26 \"1e1\" key"},
        {"\" 7x\" Enter 1", 7, "read 5,26 \" 7x\" key"},
    };
    for (const Case& c : cases) {
        random_state.x = random_start;
        game.rep1 = 0;
        play(c.script);
        scout_player();
        EXPECT_EQ(taken(), c.trace) << c.script;
        EXPECT_EQ(game.rep1, c.rep1) << c.script;
        EXPECT_EQ(random_state.x, state_after(random_start, 1));
    }
    // A failed test returns at once: one draw, no key.
    game.relations = 300;
    game.fame = 0;
    game.rep1 = 0;
    random_state.x = random_start;
    play("\"5\" Enter");
    scout_player();
    EXPECT_EQ(taken(), "read 5,26 \"5\"");
    EXPECT_EQ(game.deal_flag, 0);
    EXPECT_EQ(random_state.x, state_after(random_start, 1));
}

TEST_F(Screens, TheTournamentGoesOnWithoutAKey)
{
    for (const TournamentResult result : {TournamentResult{true, 0, false}, TournamentResult{true, 1, true},
                                          TournamentResult{true, 3, false}}) {
        game.fame = 10;
        play("");
        show_tournament(result);
        EXPECT_EQ(taken(), "") << result.entrants;
        EXPECT_EQ(random_state.x, random_start);
        EXPECT_EQ(game.fame, 10);
    }
}
