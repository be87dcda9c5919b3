#pragma once
// The game's rules, called by the management loop: what a new game starts with, the
// machine park, the business and the monthly market, visitors and scouting, the yearly
// tournament.
//
// The screens write their cells and colours as bare numbers (1-based column and row, and
// the palette's colour numbers of console/vocabulary.h): that is how a screen's layout is
// written down, and a screen is checked against it line by line.
#include <cstdint>
#include <string>
#include <string_view>

struct NumericChoice {
    bool accepted;
    int16_t number;
};

// Reads a typed answer as a decimal number; accepted when 0 < value < bound and the value
// rounded (halves to even) is one of 1 ... bound - 1.
NumericChoice numeric_choice(std::string_view answer, int16_t bound);
// The same, for a list whose last entry is not bound - 1: a value that rounds to 0 or to
// a number above last names nothing and is refused.
NumericChoice numeric_choice(std::string_view answer, int16_t bound, int16_t last);
// A number as the game prints it: a blank before 0 or more, a minus sign before a negative.
std::string number_text(int16_t value);

// What a new game sets, arcade by arcade: the answers "1" to "4" of the new-game screen,
// with the money every arcade starts with.
struct Arcade {
    int16_t area;
    int16_t relations;
};
inline constexpr int arcade_count = 4;
inline constexpr Arcade arcades[arcade_count] = {{500, 300}, {300, 100}, {350, 120}, {600, 350}};
inline constexpr int16_t starting_money = 6000;

void list_slots();
void show_machines();
void buy_game();
void choose_game(int16_t line);
// Whether game `id` may be bought: room for 30 more and the money for it. deal_flag keeps
// the answer as the state shows it: 2 yes, 0 no (no room, or not the money).
bool check_game_purchase(int16_t id);
void install_game(int16_t id);
// What the shop charges for a monitor or a pad of `level`.
int16_t upgrade_price(int16_t level);
void buy_monitor();
void fit_monitor(int16_t level);
void buy_pad();
void fit_pad(int16_t level);

void operate_arcade();
// What one occupied slot's score adds to the money after its upkeep of 15: the four
// thresholds it passes and the penalty below 23.
int16_t slot_earnings(int16_t score);
void reroll_popularity();

void monthly_visitor();
void visit_by_player();
void scout_player();
// Whether player `id` agrees (one draw of 100); deal_flag keeps it as 1 or 0.
bool check_scouting(int16_t id);
void assign_representative(int16_t id);
// The visitor's tip for the draw t (0 ... 9).
std::string_view visitor_tip(int16_t t);
// fame * 50 + relations, in 16 bits: a player agrees when the rating beats it plus a draw.
int16_t scouting_threshold();

void hold_tournament();
void tournament_win();
void tournament_event();
// Who takes part: 0 no representative, 1 both, 2 only representative 1, 3 only representative 2.
int16_t entrants_of(int16_t rep1, int16_t rep2);
// The win test for the tournament draw d: d plus both representatives' ratings above 210.
bool tournament_won(int16_t draw);
