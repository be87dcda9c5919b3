// The star players' rules: the monthly visit with a tip, the scouting test and the
// signing of a game representative.
#include "game/rules.h"

#include "console/int16.h"
#include "game/game_state.h"

VisitorTip monthly_visitor()
{
    if (random_int(2) != 0) return {false, 0, 0};
    const int16_t visitor = wrap16(1 + random_int(player_count));
    const int16_t tip = random_int(10);
    game.fame = wrap16(game.fame + player_rating(visitor));
    return {true, visitor, tip};
}

int16_t scouting_threshold()
{
    return wrap16(game.fame * 50 + game.relations);
}

bool check_scouting(int16_t id)
{
    const int16_t threshold = scouting_threshold();
    const int16_t draw = random_int(100);
    game.deal_flag = player_rating(id) > wrap16(threshold + draw) ? 1 : 0;
    return game.deal_flag == 1;
}

bool sign_representative(int16_t id, int place)
{
    if (place == 1) game.rep1 = id;
    else if (place == 2) game.rep2 = id;
    else return false;
    game.fame = wrap16(game.fame - player_rating(id) * 50);
    return true;
}
