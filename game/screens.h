#pragma once
// The screens of the main menu's items and of the calendar's events: each asks the player,
// calls the rules (game/rules.h) and shows what they returned.
//
// The screens write their cells and colours as bare numbers (1-based column and row, and
// the palette's colour numbers of console/vocabulary.h): that is how a screen's layout is
// written down, and a screen is checked against it line by line.
#include <cstdint>
#include <string_view>

#include "game/rules.h"

// The machine park and the shop (game/machine_park.cpp).
void list_slots();
void show_machines();
void buy_game();
void choose_game(int16_t line);
void buy_monitor();
void buy_pad();

// The star players (game/visitors.cpp).
// The visitor's tip for the draw t (0 ... 9).
std::string_view visitor_tip(int16_t t);
void show_visitor(const VisitorTip& visit);
void scout_player();
// Asks which place player `id` takes, after the player agreed.
void assign_representative(int16_t id);

// The tournament (game/tournament.cpp).
void show_tournament(const TournamentResult& result);
