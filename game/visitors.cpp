// The star players' screens: the monthly visitor with a tip, and scouting a player as one
// of the arcade's two game representatives.
#include "game/screens.h"

#include <string>

#include "console/console.h"
#include "console/int16.h"
#include "console/johab.h"
#include "game/game_state.h"
#include "game/number.h"
#include "input/input.h"

std::string_view visitor_tip(int16_t t)
{
    static constexpr std::string_view tips[10] = {
        "곽도윤 해무는 능력치 조정이후 백야에 맞먹습니다."_johab,
        "청람과 백야를 얻으면 게임대회는 따논당상입니다."_johab,
        "청란은 골고루 좋은 능력치가 특징입니다."_johab,
        "하민규 파도는 원래 좋으나 종목이 줄면서 지금은 나쁩니다."_johab,
        "별명이 자신의 호인 플레이어가 수두룩합니다."_johab,
        "류 진과 석 현은 실존인물이 아닙니다."_johab,
        "게임대회는 큰 이익을 줍니다."_johab,
        "청람이나 백야를 얻으려면 명성이 높아야 합니다."_johab,
        "변태준 한결이나 기은철 만득은 쉽게 얻으면서 좋습니다."_johab,
        "청람과 백야는 최고라 불리지만 나코와 싱크 워크스루에 약하죠."_johab,
    };
    // A draw outside 0 ... 9 gives an empty text instead of a read past the table; show_visitor
    // then prints nothing for the tip.
    return t >= 0 && t < 10 ? tips[t] : std::string_view();
}

void show_visitor(const VisitorTip& visit)
{
    clear_screen(3);
    draw_border(15);
    set_colors(14, 3);
    set_cursor(5, 5);
    print_text(std::string(player_name_of(visit.visitor)) + std::string("가 찾아와서 말하길"_johab));
    set_colors(15, 3);
    set_cursor(8, 10);
    print_text(visitor_tip(visit.tip));
    wait_key();
}

void scout_player()
{
    clear_screen(11);
    draw_border(15);
    set_colors(0, 11);
    for (int i = 1; i <= player_count; ++i) {
        // Player i stands on row i + 3, so player 1 is on row 4, and the number typed below the
        // list is used as the id itself.
        set_cursor(5, wrap16(i + 3));
        print_text(number_text(wrap16(i)) + " : " + std::string(player_name_of(i)) + " " +
                   std::string(player_alias_of(i)));
    }
    // The bound 20 leaves 19.5 and above in: they round to player 20.
    const NumericChoice choice = numeric_choice(read_line(5, 26, 15, 8, "", 5), 20, player_count);
    // An entry that is not accepted ends the screen before check_scouting or assign_representative
    // is called.
    if (!choice.accepted) return;
    // The rule is asked first because assign_representative does not test the id: it hands it
    // straight to sign_representative.
    if (check_scouting(choice.number)) assign_representative(choice.number);
}

void assign_representative(int16_t id)
{
    clear_screen(7);
    draw_border(8);
    set_cursor(5, 5);
    print_text("1을 누르면 1번 대표에, 2를 누르면 2번 대표가 됩니다."_johab);
    const Key key = wait_key();
    // Only a key of exactly one byte is compared; a longer key, or one of no length, becomes '\0'
    // and matches neither branch, so the first byte of a longer key is not mistaken for a typed
    // digit.
    const char pressed = key.length == 1 ? static_cast<char>(key.bytes[0]) : '\0';
    // Any other key signs nothing.
    if (pressed == '1') sign_representative(id, 1);
    else if (pressed == '2') sign_representative(id, 2);
}
