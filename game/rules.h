#pragma once
// The game's rules, called by the management loop: the machine park, the business and
// the monthly market, visitors and scouting, the yearly tournament.
#include <cstdint>
#include <string_view>

struct NumericChoice {
    bool accepted;
    int16_t number;
};

// Reads a typed answer as a decimal number; accepted when 0 < value < bound.
NumericChoice numeric_choice(std::string_view answer, int16_t bound);

void list_slots();
void show_machines();
void buy_game();
void choose_game(int16_t line);
void check_game_purchase(int16_t id);
void install_game(int16_t id);
void buy_monitor();
void fit_monitor(int16_t level);
void buy_pad();
void fit_pad(int16_t level);

void operate_arcade();
void reroll_popularity();

void monthly_visitor();
void visit_by_player();
void scout_player();
void check_scouting(int16_t id);
void assign_representative(int16_t id);

void hold_tournament();
void tournament_win();
void tournament_event();
