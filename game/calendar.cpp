// The calendar's rules: the turn of a month with the market and the visitor, the turn of
// the year with the tournament of the arcade's representatives, and the test of the money.
#include "game/rules.h"

#include "console/int16.h"
#include "game/game_state.h"

void set_up_arcade(int index)
{
    game.area = arcades[index].area;
    game.relations = arcades[index].relations;
    game.money = starting_money;
}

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

namespace {

TournamentResult hold_tournament()
{
    game.entrants = entrants_of(game.rep1, game.rep2);
    if (game.entrants == 0) return {true, 0, false};
    const bool won = tournament_won(random_int(100));
    if (won) {
        game.fame = wrap16(game.fame + tournament_fame_prize);
        game.money = wrap16(game.money + tournament_money_prize);
    }
    // The event draw picks which of the representatives' skills the tournament looks at,
    // and nothing follows from them; the draw stays because every later draw follows it.
    random_int(6);
    return {true, game.entrants, won};
}

} // namespace

MonthTurn turn_month()
{
    if (game.day != 31) return {false, {false, 0, 0}};
    game.day = 1;
    game.month = wrap16(game.month + 1);
    reroll_popularity();
    return {true, monthly_visitor()};
}

YearTurn turn_year()
{
    YearTurn turn{};
    if (game.month == 12) {
        game.month = 1;
        turn.tournament = hold_tournament();
    }
    turn.bankrupt = game.money < 0;
    return turn;
}
