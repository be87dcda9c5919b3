/*
 * Checks the game's rules by setting the shared game and random_state by hand, calling a rule and
 * comparing what it leaves behind. Chance is steered, not mocked: a test picks a generator state
 * whose coming draws it knows, and state_after() then tells how many draws the rule took. Most
 * tests loop over a table of cases inside one fixture object, so a row has to set again whatever
 * an earlier row changed. The order goes from reading a typed answer, through purchases, slots and
 * scouting, to the turns of the month and the year, which build on the smaller rules. Sums are
 * expected to wrap as 16-bit values do.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/johab.h"
#include "game/game_state.h"
#include "game/number.h"
#include "game/rules.h"
#include "game/screens.h"
#include "tests/rules/draws.h"
#include "tests/support/fresh_game.h"

namespace {

// States whose next five draws of random_int(10) add up to a chosen sum, the first such
// from 1 on. (Five draws of this generator never add up to more than 45.)
uint32_t state_with_draw_sum(int sum)
{
    struct Known {
        int sum;
        uint32_t state;
    };
    // The states are tied to this generator. Only the sums that the tests ask for are listed, so a
    // new case with another sum needs a row here first.
    static constexpr Known known[] = {
        {0, 0x00C9C7},  {20, 0x00000D}, {21, 0x00002B}, {22, 0x000001}, {23, 0x000011},
        {25, 0x000023}, {42, 0x000524}, {43, 0x0019AB}, {45, 0x0122DB},
    };
    for (const Known& k : known) {
        if (k.sum != sum) continue;
        int total = 0;
        // The stored state is replayed before use, so a changed generator is reported as a stale
        // table and not only as a wrong sum of money. draws_from() puts the generator back, and
        // the caller still has to load the returned state itself.
        for (int d : draws_from(k.state, 5, 10)) total += d;
        EXPECT_EQ(total, sum) << "the table's state for " << sum;
        return k.state;
    }
    // The failure is recorded without stopping the test; the 0 merely lets the caller run on.
    ADD_FAILURE() << "no state in the table for the draw sum " << sum;
    return 0;
}

// Clears what operate_arcade() reads per slot, so that only the slot a case then fills can earn.
// Slots count from 1 and element 0 is left alone, as are money, day and the popularity of the
// games.
void empty_park()
{
    for (int i = 1; i <= slot_count; ++i) {
        game.slot_game[i] = 0;
        game.slot_monitor[i] = 0;
        game.slot_pad[i] = 0;
    }
}

// Several tests lean on the state this fixture starts from: the generator at random_start, day 1
// and no used area. They set none of these themselves, so a change to the starting state breaks
// their sums.
class Rules : public FreshGame {};

} // namespace

TEST(NumericChoice, ReadsRoundsAndRefusesAsThePromptsDo)
{
    struct Case {
        const char* answer;
        int16_t bound;
        // The highest number accepted after rounding. It is apart from the bound because the
        // scouting list has both at 20: a typed 20 fails the bound, yet 19.5 rounds to 20 and
        // passes.
        int16_t last;
        bool accepted;
        int16_t number;
    };
    const Case cases[] = {
        // the maker-line and offer prompts: 1 ... 6 below the bound 7
        {"6", 7, 6, true, 6},
        {"1", 7, 6, true, 1},
        {"0", 7, 6, false, 0},
        {"7", 7, 6, false, 0},
        {"-1", 7, 6, false, 0},
        {"abc", 7, 6, false, 0},
        {"", 7, 6, false, 0},
        {"   ", 7, 6, false, 0},
        {"2.5", 7, 6, true, 2},
        {"3.5", 7, 6, true, 4},
        {"2.6", 7, 6, true, 3},
        {"2.4", 7, 6, true, 2},
        {" 3", 7, 6, true, 3},
        {"  3", 7, 6, true, 3},
        {"3x", 7, 6, true, 3},
        {"3 4", 7, 6, true, 3},
        {"+3", 7, 6, true, 3},
        {"3.", 7, 6, true, 3},
        {".5e1", 7, 6, true, 5},
        {"4e0x", 7, 6, true, 4},
        {"6.9999", 7, 6, false, 0},
        {"-0", 7, 6, false, 0},
        {"x3", 7, 6, false, 0},
        // inside the interval, but rounding to an end that names nothing
        {"0.5", 7, 6, false, 0},
        {"0.3", 7, 6, false, 0},
        {"0.51", 7, 6, true, 1},
        {"6.5", 7, 6, true, 6},
        {"6.51", 7, 6, false, 0},
        // the catalogue id 1 ... 60
        {"45", 61, 60, true, 45},
        {"60", 61, 60, true, 60},
        {"61", 61, 60, false, 0},
        {"60.5", 61, 60, true, 60},
        {"60.6", 61, 60, false, 0},
        // the slot 1 ... 16
        {"16", 17, 16, true, 16},
        {"17", 17, 16, false, 0},
        {"1e9", 17, 16, false, 0},
        {"1e1", 17, 16, true, 10},
        {"16.5", 17, 16, true, 16},
        {"16.7", 17, 16, false, 0},
        // the scouting list: below 20, and 19.5 and above round to player 20
        {"19", 20, 20, true, 19},
        {"20", 20, 20, false, 0},
        {"19.5", 20, 20, true, 20},
        {"19.9", 20, 20, true, 20},
        {"-3", 20, 20, false, 0},
        {"0.4", 20, 20, false, 0},
        {"abc", 20, 20, false, 0},
        {"", 20, 20, false, 0},
    };
    for (const Case& c : cases) {
        const NumericChoice choice = numeric_choice(c.answer, c.bound, c.last);
        EXPECT_EQ(choice.accepted, c.accepted) << '"' << c.answer << "\" bound " << c.bound;
        // For a refused answer the number is left unchecked, so the 0 in those rows promises
        // nothing.
        if (c.accepted) {
            EXPECT_EQ(choice.number, c.number) << '"' << c.answer << "\" bound " << c.bound;
        }
    }
}

// Without a third argument the last number is the bound less one: 6.6 rounds to 7, above 6, and is
// refused, while 16.5 rounds to the even 16 and passes.
TEST(NumericChoice, TwoArgumentFormListsOneBelowTheBound)
{
    EXPECT_TRUE(numeric_choice("6", 7).accepted);
    EXPECT_FALSE(numeric_choice("6.6", 7).accepted);
    EXPECT_TRUE(numeric_choice("16.5", 17).accepted);
    EXPECT_FALSE(numeric_choice("16.6", 17).accepted);
}

TEST(NumberText, BlankBeforeNaturalsMinusBeforeNegatives)
{
    EXPECT_EQ(number_text(0), " 0");
    EXPECT_EQ(number_text(16), " 16");
    EXPECT_EQ(number_text(-120), "-120");
    // The lowest 16-bit value has no positive counterpart in 16 bits, so code that negates it in
    // that width before printing the digits would fail here.
    EXPECT_EQ(number_text(-32768), "-32768");
}

// A machine takes an area of 30, and both conditions allow equality: 270 + 30 fills 300 exactly
// and passes, 480 + 30 is 510 and fails in 500. In the last row 32750 + 30 wraps to -32756, which
// counts as room.
TEST_F(Rules, PurchaseTestNeedsRoomAndMoney)
{
    struct Case {
        int16_t area, used_area, money, price, deal_flag;
    };
    const Case cases[] = {
        {300, 270, 6000, 2000, 2}, // the tenth purchase in 300
        {300, 300, 6000, 2000, 0}, // the eleventh
        {500, 470, 6000, 2000, 2},
        {500, 480, 6000, 2000, 0}, // the seventeenth in 500
        {500, 0, 2000, 2000, 2},   // money equal to the price
        {500, 0, 1999, 2000, 0},
        {500, 480, 1999, 2000, 0},
        {500, 0, -5, 0, 0},
        {500, 32750, 6000, 100, 2}, // a hand-made used area: + 30 wraps below the area
    };
    for (const Case& c : cases) {
        game.area = c.area;
        game.used_area = c.used_area;
        game.money = c.money;
        game.game_price[33] = c.price;
        // 7 is neither of the two results, 2 for a yes and 0 for a no, so a check that forgot to
        // write the flag would show.
        game.deal_flag = 7;
        EXPECT_EQ(check_game_purchase(33), c.deal_flag == 2);
        EXPECT_EQ(game.deal_flag, c.deal_flag) << c.area << " " << c.used_area << " " << c.money;
        // The check only answers; money and area change when the game is installed.
        EXPECT_EQ(game.money, c.money);
        EXPECT_EQ(game.used_area, c.used_area);
    }
}

// The score is popularity plus both levels plus five draws of 0 ... 9, and the net result steps up
// at 23, 29, 34, 44 and 59. Rows sit on either side of these steps: 1 + 6 + 6 + 20 = 33 brings 35,
// and one point more brings 75.
TEST_F(Rules, OperatingOneSlotAtEveryThreshold)
{
    struct Case {
        int16_t popularity, monitor, pad;
        int draw_sum;
        int net; // score in the comment
    };
    const Case cases[] = {
        {0, 0, 0, 22, -35},  // 22
        {1, 0, 0, 22, -15},  // 23
        {0, 0, 0, 25, -15},  // 25
        {1, 3, 2, 22, -15},  // 28
        {1, 3, 2, 23, 35},   // 29
        {1, 6, 6, 20, 35},   // 33
        {1, 6, 6, 21, 75},   // 34
        {0, 0, 0, 43, 75},   // 43
        {1, 0, 0, 43, 105},  // 44
        {1, 6, 6, 45, 105},  // 58, the best that levels 0 ... 6 can reach
        {1, 10, 6, 42, 130}, // 59, with a level from a hand-made save
        {1, 40, 6, 42, 130}, // 89
        {1, 6, 6, 0, -35},   // 13
    };
    for (const Case& c : cases) {
        const int score = c.popularity + c.monitor + c.pad + c.draw_sum;
        empty_park();
        game.slot_game[7] = 12;
        // Popularity belongs to the game id, not to the slot, so it is set for game 12 although
        // the machine stands in slot 7. empty_park() does not clear it, but the next row
        // overwrites it.
        game.game_popularity[12] = c.popularity;
        game.slot_monitor[7] = c.monitor;
        game.slot_pad[7] = c.pad;
        game.money = 1000;
        game.day = 5;
        const uint32_t start = state_with_draw_sum(c.draw_sum);
        random_state.x = start;
        operate_arcade();
        EXPECT_EQ(game.money, 1000 + c.net) << "score " << score;
        EXPECT_EQ(game.day, 7);
        // One occupied slot takes exactly five draws, whatever the score.
        EXPECT_EQ(random_state.x, state_after(start, 5)) << "score " << score;
        // slot_earnings() is the income before the 15 that operating takes off per occupied slot:
        // a score of 29 earns 50 and leaves 35.
        EXPECT_EQ(slot_earnings(static_cast<int16_t>(score)), c.net + 15) << "score " << score;
    }
}

TEST_F(Rules, FiveFivesWithNothingElseScoreTwentyFive)
{
    const uint32_t start = 0x03F1BE;
    // Guards the hand-picked state. With five fives the score of 25 lies in the band 23 ... 28,
    // which loses 15, hence 185 out of 200.
    ASSERT_EQ(draws_from(start, 5, 10), (std::vector<int>{5, 5, 5, 5, 5}));
    game.slot_game[1] = 3;
    game.money = 200;
    random_state.x = start;
    operate_arcade();
    EXPECT_EQ(game.money, 185);
}

// Empty slots cost nothing and draw nothing. The day still moves by two and may reach 31, where it
// stays: starting a new month is the work of turn_month().
TEST_F(Rules, EmptyParkOnlyMovesTheDay)
{
    game.money = 777;
    game.day = 29;
    operate_arcade();
    EXPECT_EQ(game.money, 777);
    EXPECT_EQ(game.day, 31);
    EXPECT_EQ(random_state.x, random_start);
}

TEST_F(Rules, SlotsTwoAndFiveDrawFiveEachInSlotOrder)
{
    // Slot 2 has levels that slot 5 has not, so giving slot 5 the first five draws would
    // change the money; from the first state it does.
    game.slot_game[2] = 1;
    game.slot_monitor[2] = 6;
    game.slot_pad[2] = 6;
    game.slot_game[5] = 50;
    // What a slot adds to the money at a given score, with the charge of 15 already taken off.
    auto net = [](int score) { return slot_earnings(static_cast<int16_t>(score)) - 15; };
    const uint32_t start = random_start;
    const std::vector<int> d = draws_from(start, 10, 10);
    const int first = d[0] + d[1] + d[2] + d[3] + d[4];
    const int second = d[5] + d[6] + d[7] + d[8] + d[9];
    // If both orders gave the same money, the comparison below could not tell them apart, so the
    // test stops here should the first ten draws ever change that way. The 12 is the two levels of
    // 6 in slot 2.
    ASSERT_NE(net(first + 12) + net(second), net(second + 12) + net(first));
    game.money = 3000;
    random_state.x = start;
    operate_arcade();
    EXPECT_EQ(game.money, 3000 + net(first + 12) + net(second));
    EXPECT_EQ(random_state.x, state_after(start, 10));
}

TEST_F(Rules, OperatingRunsAllSlotsBelowZeroAndWrapsPastTheTop)
{
    for (int i = 1; i <= slot_count; ++i) game.slot_game[i] = static_cast<int16_t>(i);

    // A hand-made level far below 0 keeps every score under 23: 16 times -35.
    for (int i = 1; i <= slot_count; ++i) game.slot_monitor[i] = -100;
    game.money = 100;
    operate_arcade();
    // Money has no floor at 0: 100 - 560 leaves -460. The 80 draws checked below are 16 slots with
    // five each.
    EXPECT_EQ(game.money, 100 - 16 * 35);
    EXPECT_EQ(game.day, 3);
    EXPECT_EQ(random_state.x, state_after(random_start, 80));

    // Levels far above make every slot earn 130: 2080 in one pass, past 32767.
    for (int i = 1; i <= slot_count; ++i) game.slot_monitor[i] = 100;
    // The generator simply runs on from the first pass, since with a level of 100 no draw can
    // bring a score below 59. The sum 33080 does not fit in 16 bits and becomes -32456.
    game.money = 31000;
    operate_arcade();
    EXPECT_EQ(game.money, 31000 + 2080 - 65536);
}

TEST_F(Rules, RerollDrawsSixtyInIdOrderAndKeepsOnEightOrNine)
{
    // Gives each game a value above 100, so a kept popularity cannot be mistaken for the 1 that a
    // re-roll writes, nor for that of another game.
    for (int id = 1; id <= game_count; ++id) game.game_popularity[id] = static_cast<int16_t>(id + 100);
    const std::vector<int> draws = draws_from(random_start, 60, 10);
    int kept = 0;
    for (int d : draws) kept += d >= 8;
    ASSERT_GT(kept, 0) << "the sequence must hold an 8 or a 9 for this test to tell";
    reroll_popularity();
    for (int id = 1; id <= game_count; ++id)
        EXPECT_EQ(game.game_popularity[id], draws[id - 1] < 8 ? 1 : id + 100) << "game " << id;
    // A game whose popularity is kept has used up its draw as well, so the count is 60 whatever
    // the draws were.
    EXPECT_EQ(random_state.x, state_after(random_start, 60));
    // A second re-roll goes on from where the first one left the generator.
    reroll_popularity();
    EXPECT_EQ(random_state.x, state_after(random_start, 120));
}

// The threshold is fame * 50 + relations, cut to 16 bits: 649 * 50 + 300 = 32750 still fits, while
// 650 gives 32800 and turns into -32736. With fame -661 the product alone is below the 16-bit
// range, but the sum -32750 is back inside, so only the total decides.
TEST_F(Rules, ScoutingThresholdWrapsInSixteenBits)
{
    struct Case {
        int16_t fame, relations, threshold;
    };
    const Case cases[] = {
        {0, 300, 300},
        {10, 100, 600},
        {649, 300, 32750},
        {650, 300, 32800 - 65536},
        {-662, 300, -32800 + 65536},
        {-661, 300, -32750},
    };
    for (const Case& c : cases) {
        game.fame = c.fame;
        game.relations = c.relations;
        EXPECT_EQ(scouting_threshold(), c.threshold) << "fame " << c.fame;
    }
}

TEST_F(Rules, ScoutingTestIsStrictAndItsSumWraps)
{
    const int d = draws_from(random_start, 1, 100)[0];
    game.fame = 2;
    game.relations = 100; // threshold 200
    // One below, equal to and one above the threshold plus the draw: only the last succeeds, since
    // a tie is a refusal. The state is reset for each rating so that all three meet the same draw.
    for (int rating : {200 + d - 1, 200 + d, 200 + d + 1}) {
        random_state.x = random_start;
        game.player_stat5[4] = static_cast<int16_t>(rating);
        game.deal_flag = 7;
        EXPECT_EQ(check_scouting(4), rating > 200 + d);
        EXPECT_EQ(game.deal_flag, rating > 200 + d ? 1 : 0) << "rating " << rating << " draw " << d;
        EXPECT_EQ(random_state.x, state_after(random_start, 1));
    }

    // threshold + d passes 32767 and turns negative: a rating of 1 then beats it.
    const uint32_t start = state_drawing(10, 100);
    // With fame 0 the threshold is the relations alone, and 32760 + 10 wraps to -32766.
    game.fame = 0;
    game.relations = 32760;
    game.player_stat5[4] = 1;
    random_state.x = start;
    check_scouting(4);
    EXPECT_EQ(game.deal_flag, 1);
    // An id outside the roster has rating 0.
    random_state.x = random_start;
    // Fame is still 0 from above, so the threshold is 100 and a rating of 0 cannot beat it. The
    // flag was left at 1 by the previous check, so the 0 must be newly written.
    game.relations = 100;
    check_scouting(0);
    EXPECT_EQ(game.deal_flag, 0);
}

// The result is a code and not a head count: 0 for nobody, 1 for both places filled, 2 for the
// first only, 3 for the second only. Any value but 0 fills a place, even one that names no player.
TEST(Tournament, EntrantsOfTheTwoPlaces)
{
    struct Case {
        int16_t rep1, rep2, entrants;
    };
    const Case cases[] = {{0, 0, 0}, {7, 0, 2}, {0, 12, 3}, {7, 12, 1}, {5, 5, 1}, {-4, 0, 2}, {0, 99, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(entrants_of(c.rep1, c.rep2), c.entrants) << c.rep1 << ", " << c.rep2;
    }
}

// The two ratings and the draw must come to more than 210, so 119 + 92 = 211 wins and 119 + 91
// does not. A sum of ratings past 32767 wraps first: 32700 + 100 becomes -32736 and loses.
TEST_F(Rules, TournamentWinAddsBothRatingsToTheDraw)
{
    struct Case {
        int16_t rep1, rep2, rating1, rating2, draw;
        bool won;
    };
    const Case cases[] = {
        {1, 2, 100, 11, 99, false}, // 210 is not above 210
        {1, 2, 100, 12, 99, true},
        {3, 0, 119, 0, 92, true},   // an empty place adds 0
        {3, 0, 119, 0, 91, false},
        {0, 4, 0, 150, 61, true},
        {5, 5, 106, 0, 0, true},    // one player in both places counts twice
        {6, 7, 32700, 100, 50, false}, // the ratings' sum wraps below 0
        {0, 0, 0, 0, 99, false},
    };
    for (const Case& c : cases) {
        // Ratings from earlier rows would otherwise stay in the roster, as rows share player ids.
        game = GameState{};
        game.rep1 = c.rep1;
        game.rep2 = c.rep2;
        if (c.rep1 != 0) game.player_stat5[c.rep1] = c.rating1;
        // When one player holds both places, the rating set above must stand; writing rating2,
        // which is 0 in that row, would wipe it out.
        if (c.rep2 != 0 && c.rep2 != c.rep1) game.player_stat5[c.rep2] = c.rating2;
        EXPECT_EQ(tournament_won(c.draw), c.won) << c.rating1 << " + " << c.rating2 << " + " << c.draw;
    }
    game = GameState{};
    game.rep1 = 25; // outside the roster: rating 0
    EXPECT_FALSE(tournament_won(99));
}

// Tips 0, 1 and 9 are compared in full as Johab bytes, which fixes both ends of the numbering that
// monthly_visitor() draws from. For those in between the loop asks only that they are not empty.
TEST(Visitors, TheTenTipsInDrawOrder)
{
    EXPECT_EQ(visitor_tip(0), std::string_view("곽도윤 해무는 능력치 조정이후 백야에 맞먹습니다."_johab));
    EXPECT_EQ(visitor_tip(1), std::string_view("청람과 백야를 얻으면 게임대회는 따논당상입니다."_johab));
    EXPECT_EQ(visitor_tip(9), std::string_view("청람과 백야는 최고라 불리지만 나코와 싱크 워크스루에 약하죠."_johab));
    for (int t = 0; t < 10; ++t) EXPECT_FALSE(visitor_tip(static_cast<int16_t>(t)).empty());
}

TEST_F(Rules, InstallingAndFittingInTheChosenSlot)
{
    game.game_price[45] = 1045;
    game.money = 6000;
    install_game(45, 3);
    install_game(7, 3); // replaced: no refund, the area and the days count again
    EXPECT_EQ(game.slot_game[3], 7);
    EXPECT_EQ(game.money, 6000 - 1045 - game.game_price[7]);
    // The slot holds one machine, yet the area of both installations is counted. Each installation
    // also takes two days, so day 1 becomes day 5.
    EXPECT_EQ(game.used_area, 2 * machine_area);
    EXPECT_EQ(game.day, 5);

    // An upgrade goes through when the new level is above the present one and the money covers its
    // price, equality included.
    struct Case {
        bool pad;
        int16_t before, money, level;
        bool fitted;
    };
    const Case cases[] = {
        {false, 0, 1100, 1, true},  // the money equal to the price
        {false, 0, 1099, 1, false},
        {true, 2, 6000, 3, true},
        {true, 3, 6000, 3, false},  // not below the level
        {false, 5, 6000, 2, false}, // a lower level is no upgrade
        {true, 5, 2600, 6, true},
    };
    for (const Case& c : cases) {
        // References to whole arrays let one body serve both kinds of upgrade; the other array is
        // watched to show that fitting a pad leaves the monitor alone and the reverse.
        int16_t(&levels)[slot_count + 1] = c.pad ? game.slot_pad : game.slot_monitor;
        int16_t(&others)[slot_count + 1] = c.pad ? game.slot_monitor : game.slot_pad;
        levels[9] = c.before;
        others[9] = 0;
        game.money = c.money;
        const bool fitted = c.pad ? fit_pad(c.level, 9) : fit_monitor(c.level, 9);
        EXPECT_EQ(fitted, c.fitted) << c.before << " to " << c.level;
        EXPECT_EQ(levels[9], c.fitted ? c.level : c.before);
        // The full price of the new level is due, with nothing taken off for the level already
        // there.
        EXPECT_EQ(game.money, c.fitted ? c.money - upgrade_price(c.level) : c.money);
        EXPECT_EQ(others[9], 0);
    }
}

// Signing costs fame, 50 for each point of rating: 49 * 50 = 2450 leaves 550 of 3000. A place
// other than 1 or 2 is refused before any fame is taken.
TEST_F(Rules, SigningTakesPlaceOneOrTwoOnly)
{
    game.player_stat5[9] = 49;
    game.fame = 3000;
    EXPECT_FALSE(sign_representative(9, 3));
    EXPECT_FALSE(sign_representative(9, 0));
    EXPECT_EQ(game.fame, 3000);
    EXPECT_TRUE(sign_representative(9, 2));
    EXPECT_EQ(game.rep2, 9);
    EXPECT_EQ(game.rep1, 0);
    EXPECT_EQ(game.fame, 3000 - 49 * 50);
}

// The first draw, of 0 or 1, decides whether someone comes, and 0 means yes. Only then do two more
// follow, first the visitor and then the tip, so the order of the draws is part of the rule.
TEST_F(Rules, AMonthsVisitorDrawsOnceOrThrice)
{
    // With no rating at 0, a visitor who wrongly came would change the fame and be noticed below.
    for (int id = 1; id <= player_count; ++id) game.player_stat5[id] = static_cast<int16_t>(40 + id);

    const uint32_t stay = state_drawing(1, 2);
    random_state.x = stay;
    game.fame = 5;
    EXPECT_FALSE(monthly_visitor().came);
    EXPECT_EQ(random_state.x, state_after(stay, 1));
    EXPECT_EQ(game.fame, 5);

    // The visitor's rating is added to the fame whatever its sign.
    const uint32_t visit = state_drawing(0, 2);
    // Works out the expected guest from the state after the first draw; the draw gives 0 ... 19
    // and player ids start at 1.
    const int visitor = 1 + draws_from(state_after(visit, 1), 1, 20)[0];
    const int tip = draws_from(state_after(visit, 2), 1, 10)[0];
    for (int16_t rating : {int16_t{40}, int16_t{0}, int16_t{-30}, int16_t{32767}}) {
        game.player_stat5[visitor] = rating;
        game.fame = 10;
        random_state.x = visit;
        const VisitorTip came = monthly_visitor();
        EXPECT_TRUE(came.came);
        EXPECT_EQ(came.visitor, visitor);
        EXPECT_EQ(came.tip, tip);
        EXPECT_EQ(random_state.x, state_after(visit, 3));
        // The cast wraps the expected value as the game's own sum does: 10 + 32767 becomes -32759.
        EXPECT_EQ(game.fame, static_cast<int16_t>(10 + rating)) << rating;
    }
}

TEST_F(Rules, TheMonthTurnsOnDayThirtyOneOnly)
{
    // The market's sixty draws, then the visitor's: a start chosen so that one comes.
    const uint32_t start = state_before(state_drawing(0, 2), game_count);
    struct Case {
        int16_t day, month;
        bool turned;
        int16_t day_after, month_after;
    };
    // The day must be exactly 31; a 32 does not turn the month. The month is merely counted up, so
    // 12 becomes 13 here, and going back to 1 is left to turn_year().
    const Case cases[] = {
        {31, 3, true, 1, 4},  {31, 11, true, 1, 12}, {31, 12, true, 1, 13},
        {30, 3, false, 30, 3}, {32, 3, false, 32, 3}, {1, 3, false, 1, 3},
    };
    for (const Case& c : cases) {
        game.day = c.day;
        game.month = c.month;
        random_state.x = start;
        const MonthTurn turn = turn_month();
        EXPECT_EQ(turn.turned, c.turned) << c.day;
        EXPECT_EQ(turn.visitor.came, c.turned) << c.day;
        EXPECT_EQ(game.day, c.day_after);
        EXPECT_EQ(game.month, c.month_after);
        // A turn uses one draw for each game of the market and three for the visitor who comes
        // from this start; a day that turns nothing must leave the generator untouched.
        EXPECT_EQ(random_state.x, c.turned ? state_after(start, game_count + 3) : start) << c.day;
    }
}

// The tournament is held in month 12 alone, and the month then goes back to 1 even if nobody was
// entered. With a representative it takes two draws, of which the first decides the win: 100 + 100
// + 11 = 211 is just enough.
TEST_F(Rules, TheYearsTournamentWithChosenDraws)
{
    game.player_stat5[7] = 100;
    game.player_stat5[12] = 11;
    struct Case {
        int16_t month, rep1, rep2;
        int draw; // the win test's draw
        bool held;
        int16_t entrants;
        bool won;
        int draws;
    };
    const Case cases[] = {
        {12, 7, 12, 99, true, 1, false, 2}, // 99 + 100 + 11 is not above 210
        {12, 12, 7, 99, true, 1, false, 2},
        {12, 7, 7, 11, true, 1, true, 2},   // one player in both places counts twice
        {12, 7, 0, 99, true, 2, false, 2},
        {12, 0, 12, 99, true, 3, false, 2},
        {12, 0, 0, 99, true, 0, false, 0},  // no representative: no draw at all
        {11, 7, 7, 99, false, 9, false, 0}, // entrants stays as it was
        {13, 7, 7, 99, false, 9, false, 0}, // a month above 12 is never reset
    };
    for (const Case& c : cases) {
        game.month = c.month;
        game.rep1 = c.rep1;
        game.rep2 = c.rep2;
        // 9 is none of the codes 0 ... 3, so it shows whether the field was written or left alone.
        game.entrants = 9;
        game.fame = 10;
        game.money = 100;
        const uint32_t start = state_drawing(c.draw, 100);
        random_state.x = start;
        const YearTurn turn = turn_year();
        EXPECT_EQ(turn.tournament.held, c.held) << c.month << " " << c.rep1 << " " << c.rep2;
        EXPECT_EQ(turn.tournament.won, c.won) << c.month << " " << c.rep1 << " " << c.rep2;
        EXPECT_EQ(game.entrants, c.entrants);
        if (c.held) {
            EXPECT_EQ(turn.tournament.entrants, c.entrants);
        }
        EXPECT_EQ(game.month, c.held ? 1 : c.month);
        EXPECT_EQ(game.fame, c.won ? 10 + tournament_fame_prize : 10);
        EXPECT_EQ(game.money, c.won ? 100 + tournament_money_prize : 100);
        EXPECT_EQ(random_state.x, state_after(start, c.draws));
        EXPECT_FALSE(turn.bankrupt);
    }
}

// Bankrupt means money below 0 once the prize is in. The prize of 500 lifts -500 to 0, which is
// enough, while -501 ends at -1. In month 3 there is no tournament to help, so -1 is already the
// end.
TEST_F(Rules, BankruptcyIsTestedAfterTheTournamentsMoney)
{
    game.rep1 = 7;
    game.player_stat5[7] = 200;
    struct Case {
        int16_t month, money;
        bool bankrupt;
    };
    const Case cases[] = {{3, -1, true}, {3, 0, false}, {12, -500, false}, {12, -501, true}};
    for (const Case& c : cases) {
        game.month = c.month;
        game.money = c.money;
        random_state.x = state_drawing(50, 100); // 50 + 200 wins
        EXPECT_EQ(turn_year().bankrupt, c.bankrupt) << c.month << " " << c.money;
    }
}
