// The business's rules: one pass of opening the arcade, and the monthly market of game
// popularity.
#include "game/rules.h"

#include "console/int16.h"
#include "game/game_state.h"

int16_t slot_earnings(int16_t score)
{
    int change = 0;
    if (score > 28) change += 50;
    if (score > 33) change += 40;
    if (score > 43) change += 30;
    if (score > 58) change += 25;
    if (score < 23) change -= 20;
    return wrap16(change);
}

void operate_arcade()
{
    for (int i = 1; i <= slot_count; ++i) {
        if (game.slot_game[i] == 0) continue; // an empty slot costs nothing and draws nothing
        int draws = 0;
        for (int k = 0; k < 5; ++k) draws += random_int(10);
        game.money = wrap16(game.money - 15);
        const int16_t score = wrap16(game_popularity_of(game.slot_game[i]) + game.slot_monitor[i] +
                                     game.slot_pad[i] + draws);
        // Adding the steps' sum wraps to the same 16 bits as adding them one by one.
        game.money = wrap16(game.money + slot_earnings(score));
    }
    game.day = wrap16(game.day + 2);
}

void reroll_popularity()
{
    // The market's score is the draw alone: the two further terms it allows for are 0, so
    // only the value 1 is ever given, and a draw of 8 or 9 keeps the old value.
    for (int id = 1; id <= game_count; ++id) {
        const int16_t score = random_int(10);
        if (score < 8) game.game_popularity[id] = 1;
    }
}
