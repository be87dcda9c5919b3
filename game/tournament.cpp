// The yearly tournament of the arcade's game representatives.
#include "game/rules.h"

#include "console/console.h"
#include "console/int16.h"
#include "console/johab.h"
#include "game/game_state.h"
#include "input/platform.h"

int16_t entrants_of(int16_t rep1, int16_t rep2)
{
    if (rep1 != 0 && rep2 != 0) return 1;
    if (rep1 != 0) return 2;
    if (rep2 != 0) return 3;
    return 0;
}

// The draw plus the ratings of the two representatives (0 for an empty place).
bool tournament_won(int16_t draw)
{
    return wrap16(draw + player_rating(game.rep1) + player_rating(game.rep2)) > 210;
}

void hold_tournament()
{
    clear_screen(0);
    draw_border(14);
    set_colors(15, 0);
    set_cursor(5, 5);
    game.entrants = entrants_of(game.rep1, game.rep2);
    static constexpr std::string_view texts[4] = {
        "게임대회를 개최하였으나 대표가 없음."_johab,
        "게임대회를 개최하니 두명다 참가"_johab,
        "게임대회를 개최하여 한명만 나감"_johab,
        "게임대회를 개최하여 한명만 나감"_johab,
    };
    print_text(texts[game.entrants]);
    // The game goes on without waiting for a key; a window keeps the screen in view a while.
    hold_picture(1500);
    if (game.entrants == 0) return;
    const int16_t draw = random_int(100);
    if (tournament_won(draw)) tournament_win();
    tournament_event();
}

void tournament_win()
{
    clear_screen(3);
    draw_border(15);
    set_colors(0, 3);
    // The cursor stays where clearing left it, over the border at the top left.
    print_text("많은 경쟁자들을 물리치고 우승했다."_johab);
    print_text("명성 + 100, 돈 + 500"_johab);
    hold_picture(1500);
    game.fame = wrap16(game.fame + 100);
    game.money = wrap16(game.money + 500);
}

void tournament_event()
{
    random_int(6);
}
