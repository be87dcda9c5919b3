#pragma once
// The game's rules: procedures over the game record that ask nothing and draw nothing and
// return what happened. The screens (game/screens.h) ask the player, call these and show
// the outcome. Every draw of chance is made inside the rule that needs it, so a screen
// calls a rule exactly where its draws belong between the player's prompts and key waits.
#include <cstdint>

// What a new game sets, arcade by arcade: the answers "1" to "4" of the new-game screen,
// with the money every arcade starts with.
struct Arcade {
    int16_t area;
    int16_t relations;
};
inline constexpr int arcade_count = 4;
inline constexpr Arcade arcades[arcade_count] = {{500, 300}, {300, 100}, {350, 120}, {600, 350}};
inline constexpr int16_t starting_money = 6000;

// Sets up a new game in arcade `index` (0 ... 3). Only these three fields: everything
// else carries over from earlier in the run.
void set_up_arcade(int index);

// ---- the shop (game/shop.cpp)

// The floor area that every machine takes.
inline constexpr int16_t machine_area = 30;

// Whether game `id` may be bought: room for one more machine and the money for it.
// deal_flag keeps the answer as the state shows it: 2 yes, 0 no (no room, or not the money).
bool check_game_purchase(int16_t id);
// Game `id` into `slot` (1 ... 16), paid, two days, its floor area taken. A game already in
// the slot is replaced without refund, and its floor area stays taken.
void install_game(int16_t id, int16_t slot);
// What the shop charges for a monitor or a pad of `level`.
int16_t upgrade_price(int16_t level);
// Fits a monitor or a pad of `level` into `slot` (1 ... 16) when the money is there and the
// slot is below that level; whether it was fitted.
bool fit_monitor(int16_t level, int16_t slot);
bool fit_pad(int16_t level, int16_t slot);

// ---- the business (game/business.cpp)

// One pass of opening the arcade: five draws for each occupied slot in slot order, the
// money, two days.
void operate_arcade();
// What one occupied slot's score adds to the money after its upkeep of 15: the four
// thresholds it passes and the penalty below 23.
int16_t slot_earnings(int16_t score);
// The monthly market, also made on a resume: one draw for each game in id order.
void reroll_popularity();

// ---- the star players (game/players.cpp)

// A month's visitor: whether one came, who, and which of the ten tips (0 ... 9) it gave.
struct VisitorTip {
    bool came;
    int16_t visitor;
    int16_t tip;
};
// The month's chance of a visit: one draw, and two more when a player comes, whose
// rating is added to the fame.
VisitorTip monthly_visitor();
// fame * 50 + relations, in 16 bits: a player agrees when the rating beats it plus a draw.
int16_t scouting_threshold();
// Whether player `id` agrees to sign (one draw of 100); deal_flag keeps it as 1 or 0.
bool check_scouting(int16_t id);
// Signs player `id` into place 1 or 2 at the price of fame; any other place signs nothing.
// Every signing costs the fame anew, also of a player who holds the place already.
bool sign_representative(int16_t id, int place);

// ---- the calendar and the tournament (game/calendar.cpp)

// What the yearly tournament came to: held when month 12 came; who took part (0 no
// representative, 1 both, 2 only representative 1, 3 only representative 2); won or not.
struct TournamentResult {
    bool held;
    int16_t entrants;
    bool won;
};
// What winning the tournament brings.
inline constexpr int16_t tournament_fame_prize = 100;
inline constexpr int16_t tournament_money_prize = 500;

int16_t entrants_of(int16_t rep1, int16_t rep2);
// The win test for the tournament draw d: d plus both representatives' ratings above 210.
bool tournament_won(int16_t draw);

// A pass of the management loop opens with the calendar in two steps, because a visitor's
// screen waits for a key after the visitor's draws and before the tournament's.
//
// First the month: day 31 turns it (tested for equality: an even day from a hand-made save
// never turns the month), re-rolls the market and may bring a visitor.
struct MonthTurn {
    bool turned;
    VisitorTip visitor;
};
MonthTurn turn_month();
// Then the year: month 12 is set back to 1 (a month above 12 is never reset) and the
// tournament is held; then the money is tested, after every event that may change it.
struct YearTurn {
    TournamentResult tournament;
    bool bankrupt;
};
YearTurn turn_year();
