#pragma once
// Everything the game knows, in one record for the whole run. Tables count from 1:
// entry 0 of each is never used, so an id is its own index.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int slot_count = 16;
inline constexpr int game_count = 60;
inline constexpr int player_count = 20;

struct GameState {
    int16_t area;
    int16_t used_area;
    int16_t relations;
    int16_t fame;
    int16_t money;
    int16_t rep1;
    int16_t rep2;
    // The answer of the last purchase test (2 yes, 0 no) or scouting test (1 yes, 0 no),
    // as the state shows it; the tests return their answer, and nothing reads this.
    int16_t deal_flag;
    int16_t day;
    int16_t month;
    int16_t entrants;

    int16_t slot_monitor[slot_count + 1];
    int16_t slot_pad[slot_count + 1];
    int16_t slot_game[slot_count + 1];
    int16_t slot_spare[slot_count + 1];

    std::string game_name[game_count + 1];
    // The maker line (1 ... 6) and the year of release, as game.dat holds them; no rule
    // reads either.
    int16_t game_code_a[game_count + 1];
    int16_t game_code_b[game_count + 1];
    int16_t game_price[game_count + 1];
    int16_t game_popularity[game_count + 1];

    std::string player_name[player_count + 1];
    std::string player_alias[player_count + 1];
    // The seven numbers of pl.dat. stat5 is the player's rating (player_rating): what a
    // visit adds to the fame, the chance of signing and its price in fame, and the
    // tournament's win. The other six are the player's skill in the maker lines (stat1 to
    // stat4 lines 1 to 4, stat6 and stat7 lines 5 and 6); no rule reads them.
    int16_t player_stat1[player_count + 1];
    int16_t player_stat2[player_count + 1];
    int16_t player_stat3[player_count + 1];
    int16_t player_stat4[player_count + 1];
    int16_t player_stat5[player_count + 1];
    int16_t player_stat6[player_count + 1];
    int16_t player_stat7[player_count + 1];
};

extern GameState game;

// Ids read from a save file are not checked against the tables; a look-up outside a
// table reads as empty: no name, rating 0, price 0, popularity 0.
bool is_player_id(int id);
bool is_game_id(int id);
std::string_view player_name_of(int id);
std::string_view player_alias_of(int id);
int16_t player_rating(int id);
std::string_view game_name_of(int id);
int16_t game_price_of(int id);
int16_t game_popularity_of(int id);

// The game's only source of chance: a 24-bit linear congruential generator that starts
// at 0x050000 and is never reseeded.
struct RandomState {
    uint32_t x;
};
inline constexpr uint32_t random_start = 0x050000;

extern RandomState random_state;

float random_unit();
// floor(x / 2^24 * n), computed exactly in integers.
int16_t random_int(int16_t n);
