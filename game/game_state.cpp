/*
 * Holds the one game record and the one generator state that the program shares; look-ups test the
 * id before they index a table, and both kinds of draw advance the same sequence by one step
 * first.
 */
#include "game/game_state.h"

GameState game;
RandomState random_state{random_start};

bool is_player_id(int id) { return id >= 1 && id <= player_count; }
bool is_game_id(int id) { return id >= 1 && id <= game_count; }

std::string_view player_name_of(int id) { return is_player_id(id) ? std::string_view(game.player_name[id]) : ""; }
std::string_view player_alias_of(int id) { return is_player_id(id) ? std::string_view(game.player_alias[id]) : ""; }
int16_t player_rating(int id) { return is_player_id(id) ? game.player_stat5[id] : 0; }
std::string_view game_name_of(int id) { return is_game_id(id) ? std::string_view(game.game_name[id]) : ""; }
int16_t game_price_of(int id) { return is_game_id(id) ? game.game_price[id] : 0; }
int16_t game_popularity_of(int id) { return is_game_id(id) ? game.game_popularity[id] : 0; }

namespace {

void step_random()
{
    // Unsigned arithmetic wraps modulo 2^32, of which 2^24 is a factor: the mask is exact.
    random_state.x = (random_state.x * 0x343FDu + 0x269EC3u) & 0xFFFFFFu;
}

} // namespace

float random_unit()
{
    step_random();
    return static_cast<float>(random_state.x) / 16777216.0f;
}

int16_t random_int(int16_t n)
{
    step_random();
    // The product can need 39 bits, hence the 64-bit type. From the start value, one step gives x
    // = 0x179EC3, so n = 100 yields 9.
    return static_cast<int16_t>((static_cast<long long>(random_state.x) * n) >> 24);
}
