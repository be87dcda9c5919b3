// The machine park's screens: the sixteen slots, and the shop for games, monitors and pads.
#include "game/screens.h"

#include <string>

#include "console/console.h"
#include "console/int16.h"
#include "console/johab.h"
#include "game/game_state.h"
#include "game/number.h"
#include "input/input.h"

namespace {

// A level beyond the six that have a text (offer 6 stores level 6; a save file may hold
// anything) is listed with the text of the nearer end.
int listed_level(int16_t level)
{
    return level < 0 ? 0 : level > 5 ? 5 : level;
}

std::string_view monitor_text(int16_t level)
{
    static constexpr std::string_view texts[6] = {
        "10인치 모니터"_johab, "12인치 모니터"_johab, "15인치 모니터"_johab,
        "18인치 모니터"_johab, "20인치 모니터"_johab, "액정 50인치 모니터"_johab,
    };
    return texts[listed_level(level)];
}

std::string_view pad_text(int16_t level)
{
    static constexpr std::string_view texts[6] = {
        "3키 패드"_johab, "4키 패드"_johab,  "6키 패드"_johab,
        "7키 패드"_johab, "12키 패드"_johab, "최첨단 패드장갑"_johab,
    };
    return texts[listed_level(level)];
}

std::string prompt(int16_t row)
{
    return read_line(5, row, 15, 8, "", 5);
}

// The machine listing on a screen of its own.
void show_slot_list()
{
    clear_screen(0);
    draw_border(15);
    set_colors(15, 0);
    list_slots();
}

// The machine listing, asking which slot.
NumericChoice choose_slot()
{
    show_slot_list();
    return numeric_choice(prompt(26), slot_count + 1);
}

} // namespace

void list_slots()
{
    for (int i = 1; i <= slot_count; ++i) {
        set_cursor(5, wrap16(i + 5));
        std::string line = number_text(wrap16(i));
        line += ":";
        line += monitor_text(game.slot_monitor[i]);
        line += " : ";
        line += pad_text(game.slot_pad[i]);
        line += " : ";
        if (game.slot_game[i] == 0)
            line += "게임은 없습니다."_johab;
        else
            line += game_name_of(game.slot_game[i]);
        print_text(line);
    }
}

void show_machines()
{
    show_slot_list();
    wait_key();
}

void buy_game()
{
    clear_screen(3);
    draw_border(14);
    set_colors(14, 3);
    set_cursor(5, 5);
    print_text("어떤 곳의 게임을 사고 싶으십니까?"_johab);
    static constexpr std::string_view lines[6] = {
        "1. Sink Action", "2. Cupcom Walk-Through", "3. Saga Action",
        "4. Cupcom Action", "5. Naco Action", "6. Sink Walk-Through",
    };
    set_cursor(5, 10);
    set_colors(15, 3);
    for (int i = 0; i < 6; ++i) {
        set_cursor(5, wrap16(10 + i));
        print_text(lines[i]);
    }
    const NumericChoice line = numeric_choice(prompt(20), 7);
    if (line.accepted) choose_game(line.number);
}

void choose_game(int16_t line)
{
    clear_screen(0);
    draw_border(14);
    set_colors(14, 0);
    for (int i = 1; i <= 10; ++i) {
        const int id = (line - 1) * 10 + i;
        set_cursor(5, wrap16(i + 5));
        print_text(number_text(wrap16(id)) + ": " + std::string(game_name_of(id)));
    }
    for (int i = 1; i <= 10; ++i) {
        const int id = (line - 1) * 10 + i;
        set_cursor(38, wrap16(i + 5));
        print_text(number_text(game_price_of(id)));
    }
    // Any id of the catalogue may be typed here, also one of another maker line.
    const NumericChoice id = numeric_choice(prompt(20), game_count + 1);
    const bool may_buy = id.accepted && check_game_purchase(id.number);
    wait_key();
    if (may_buy) {
        const NumericChoice slot = choose_slot();
        if (slot.accepted) install_game(id.number, slot.number);
    }
    wait_key();
}

namespace {

enum class Upgrade { monitor, pad };

// The monitor and the pad shop: two rows of the six levels on offer, the level asked for,
// then the slot to fit it in. Nothing is shown of whether it was fitted.
void offer_upgrade(std::string_view first_row, std::string_view second_row, Upgrade upgrade)
{
    clear_screen(8);
    draw_border(14);
    set_colors(15, 8);
    set_cursor(5, 5);
    print_text(first_row);
    set_cursor(5, 7);
    print_text(second_row);
    const NumericChoice level = numeric_choice(prompt(20), 7);
    if (!level.accepted) return;
    const NumericChoice slot = choose_slot();
    if (!slot.accepted) return;
    if (upgrade == Upgrade::monitor) fit_monitor(level.number, slot.number);
    else fit_pad(level.number, slot.number);
}

} // namespace

void buy_monitor()
{
    offer_upgrade("1:10인치        2:12인치        3:15인치"_johab,
                  "4:18인치        5:20인치        6.50인치액정"_johab, Upgrade::monitor);
}

void buy_pad()
{
    offer_upgrade("1:3키        2:4키        3:6키"_johab,
                  "4:7키        5:12키        6.최첨단 장갑패드"_johab, Upgrade::pad);
}
