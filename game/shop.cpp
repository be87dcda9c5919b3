// The shop's rules: the test before a game is bought, installing it, and fitting a better
// monitor or pad into a slot.
#include "game/rules.h"

#include "console/int16.h"
#include "game/game_state.h"

bool check_game_purchase(int16_t id)
{
    game.deal_flag = wrap16(game.used_area + machine_area) <= game.area ? 1 : 0;
    game.deal_flag = game.deal_flag == 1 && game_price_of(id) <= game.money ? 2 : 0;
    return game.deal_flag == 2;
}

void install_game(int16_t id, int16_t slot)
{
    game.slot_game[slot] = id;
    game.money = wrap16(game.money - game_price_of(id));
    game.day = wrap16(game.day + 2);
    game.used_area = wrap16(game.used_area + machine_area);
}

int16_t upgrade_price(int16_t level)
{
    return wrap16(level * 300 + 800);
}

namespace {

bool fit_level(int16_t (&levels)[slot_count + 1], int16_t level, int16_t slot)
{
    const int16_t price = upgrade_price(level);
    if (game.money < price || levels[slot] >= level) return false;
    levels[slot] = level;
    game.money = wrap16(game.money - price);
    return true;
}

} // namespace

bool fit_monitor(int16_t level, int16_t slot)
{
    return fit_level(game.slot_monitor, level, slot);
}

bool fit_pad(int16_t level, int16_t slot)
{
    return fit_level(game.slot_pad, level, slot);
}
