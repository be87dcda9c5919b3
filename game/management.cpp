// The game proper: each pass turns the calendar, tests for bankruptcy, shows the status
// screen with the main menu and carries out the choice; and the main menu's save.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/int16.h"
#include "console/johab.h"
#include "game/fault.h"
#include "game/files.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/number.h"
#include "game/progress.h"
#include "game/save_file.h"
#include "game/screens.h"
#include "input/input.h"

namespace {

std::string_view representative_name(int16_t id)
{
    // An id outside the roster (a hand-made save) shows as an empty name.
    return id == 0 ? "없음"_johab : player_name_of(id);
}

void show_status()
{
    clear_screen(8);
    draw_border(15);
    set_colors(15, 8);
    show_value("면적"_johab, game.area, 5, 5);
    show_value("사용면적"_johab, game.used_area, 5, 7);
    show_value("명성"_johab, game.fame, 5, 9);
    show_value("인간관계"_johab, game.relations, 5, 11);
    show_value("돈"_johab, game.money, 5, 13);
    show_value("날짜"_johab, game.day, 5, 19);
    show_text_value("게임대표 1"_johab, representative_name(game.rep1), 5, 15);
    show_text_value("게임대표 2"_johab, representative_name(game.rep2), 5, 17);
    show_value("달"_johab, game.month, 5, 21);
}

void show_main_menu()
{
    static constexpr std::string_view items[] = {
        "1. 설치된 게임기들을 본다."_johab, "2. 게임기를 산다"_johab, "3. 운영개시"_johab,
        "4. 모니터구입"_johab, "5. 패드구입"_johab, "6. 스카우트"_johab,
        "7. 저장하기"_johab, "8. End",
    };
    set_colors(14, 8);
    int16_t row = 5;
    for (std::string_view item : items) {
        set_cursor(25, row);
        print_text(item);
        row = wrap16(row + 2);
    }
}

void show_bankruptcy()
{
    clear_screen(3);
    draw_border(14);
    set_colors(0, 3);
    set_cursor(5, 5);
    print_text("당신의 쿼드홀은 재정난으로 망하고 만다..."_johab);
    wait_key();
}

// Answers are compared whole: " 3", "03" and "9" run nothing.
void run_choice(const std::string& answer)
{
    if (answer == "1") show_machines();
    else if (answer == "2") buy_game();
    else if (answer == "3") operate_arcade();
    else if (answer == "4") buy_monitor();
    else if (answer == "5") buy_pad();
    else if (answer == "6") scout_player();
    else if (answer == "7") save_game();
}

} // namespace

void show_value(std::string_view label, int16_t value, int16_t column, int16_t row)
{
    set_cursor(column, row);
    print_text(std::string(label) + " :");
    print_text(number_text(value));
}

void show_text_value(std::string_view label, std::string_view text, int16_t column, int16_t row)
{
    set_cursor(column, row);
    print_text(std::string(label) + " :");
    print_text(text);
}

LoopEnd management_loop()
{
    for (;;) {
        const MonthTurn month = turn_month();
        if (month.visitor.came) show_visitor(month.visitor);
        const YearTurn year = turn_year();
        if (year.tournament.held) show_tournament(year.tournament);
        if (year.bankrupt) {
            show_bankruptcy();
            return LoopEnd::bankrupt;
        }
        show_status();
        show_main_menu();
        std::string answer = read_line(25, 22, 15, 8, "", 5);
        // Enter alone opens for business. (Appended, not assigned: GCC 12 warns falsely of
        // an overlapping copy when a literal is assigned to a string that may be empty.)
        if (answer.empty()) answer.push_back('3');
        if (answer == "8") return LoopEnd::quit;
        run_choice(answer);
    }
}

void save_game()
{
    // The host writes a new file beside the old one and renames it over: a failed write
    // leaves the previous save as it was, and the game in memory goes on.
    const std::string fault = write_whole_file(save_file_name, save_file_bytes());
    if (!fault.empty()) {
        report_failed_save(save_file_name, fault);
        return;
    }
    keep_progress();
}
