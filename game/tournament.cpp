// The yearly tournament's screens: who takes part, and the win.
#include "game/screens.h"

#include <string>

#include "console/console.h"
#include "console/johab.h"
#include "game/number.h"
#include "input/platform.h"

namespace {

void show_win()
{
    clear_screen(3);
    draw_border(15);
    set_colors(0, 3);
    // The cursor stays where clearing left it, over the border at the top left.
    print_text("많은 경쟁자들을 물리치고 우승했다."_johab);
    print_text(std::string("명성 +"_johab) + number_text(tournament_fame_prize) + std::string(", 돈 +"_johab) +
               number_text(tournament_money_prize));
    hold_picture(1500);
}

} // namespace

void show_tournament(const TournamentResult& result)
{
    clear_screen(0);
    draw_border(14);
    set_colors(15, 0);
    set_cursor(5, 5);
    static constexpr std::string_view texts[4] = {
        "게임대회를 개최하였으나 대표가 없음."_johab,
        "게임대회를 개최하니 두명다 참가"_johab,
        "게임대회를 개최하여 한명만 나감"_johab,
        "게임대회를 개최하여 한명만 나감"_johab,
    };
    print_text(texts[result.entrants]);
    // The game goes on without waiting for a key; a window keeps the screen in view a while.
    hold_picture(1500);
    if (result.won) show_win();
}
