// The program from start to end: start-up, the title screens, the front menu, the choice
// of an arcade for a new game or the resumed game, the management loop, and the farewell.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/johab.h"
#include "game/data_files.h"
#include "game/fault.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/progress.h"
#include "game/rules.h"
#include "game/save_file.h"
#include "input/input.h"

namespace {

// The text is only a view, so its bytes must outlive the printing; the tables and calls here use
// literals.
struct PlacedText {
    std::string_view text;
    int16_t column;
    int16_t row;
};

void print_at(const PlacedText& placed)
{
    set_cursor(placed.column, placed.row);
    print_text(placed.text);
}

void show_loading_screen(std::string_view text)
{
    clear_screen(8);
    draw_border(15);
    set_colors(15, 8);
    set_cursor(10, 10);
    print_text(text);
    wait_key();
}

void show_first_title()
{
    static constexpr PlacedText lines[] = {
        {"흑흑흑 죄송합니다. SRPG짜는 도중 이 게임의 구상이 난 고로"_johab, 10, 12},
        {"그래픽면에 대해서 죄송함을 감출수 없습니다."_johab, 10, 13},
        {"하지만 100k공모전이 아이디어 위주로 개최된 고로"_johab, 10, 14},
        {"낙점을 주실것을 고대... 아닙니다. 사실은 별로 기대하지는 않습니다."_johab, 10, 15},
        {"절호의 기회에 저의 전 실력을 쏟아붓지 못하는 것이"_johab, 10, 16},
        {"안타까워서 하는 소리입니다."_johab, 10, 17},
    };
    clear_screen(15);
    // The background matches the colour the screen was just cleared to, so the lines do not stand
    // out as bars.
    set_colors(1, 15);
    for (const PlacedText& line : lines) print_at(line);
    wait_key();
}

void show_second_title()
{
    clear_screen(0);
    set_colors(14, 0);
    print_at({"최강 쿼드홀(오락실임) ver 0.8"_johab, 5, 5});
    set_colors(15, 0);
    print_at({"글자판을  사용하시려면 키보드의 아무키나 눌러 주세요."_johab, 10, 15});
    // It invites a click, but only a key ends the wait: no pointing device is read.
    print_at({"쥐를 쓰시려면 클릭해 주세요."_johab, 10, 18});
    draw_border(4);
    wait_key();
}

} // namespace

void start_program()
{
    game.day = 1;
    game.month = 1;
    // Reading begins only after the key.
    show_loading_screen("자료를 읽습니다. 조금만 기다려 주세요."_johab);
    load_data_files();
    show_loading_screen("다 읽었습니다."_johab);
    keep_progress();
    show_first_title();
    show_second_title();
    front_menu();
    farewell();
    end_program(0);
}

void front_menu()
{
    static constexpr PlacedText options[] = {
        {"1. 새로운 쿼드홀을 운영한다."_johab, 10, 10},
        {"2. 이전의 쿼드홀을 다시 운영한다."_johab, 10, 11},
        {"3. 이 게임을 끝낸다."_johab, 10, 12},
    };
    for (;;) {
        clear_screen(8);
        draw_border(14);
        set_colors(15, 8);
        for (const PlacedText& option : options) print_at(option);
        const std::string answer = read_line(10, 15, 15, 8, "", 8);
        if (answer == "3") return;
        if (answer == "1") {
            if (!new_game()) continue;
        } else if (answer == "2") {
            resume_game();
        } else {
            continue;
        }
        // "8. End" comes back to this menu; the end of the money ends the program.
        if (management_loop() == LoopEnd::bankrupt) return;
    }
}

bool new_game()
{
    static constexpr PlacedText lines[] = {
        {"1. 삼풍 쿼드홀"_johab, 5, 5},
        {"2. 까치 쿼드홀"_johab, 5, 7},
        {"3. 광장 쿼드홀"_johab, 5, 9},
        {"4. 현대 쿼드홀"_johab, 5, 11},
        {"어느 곳을 선택하시겠습니까?"_johab, 5, 15},
        {"(1~4)", 5, 16},
    };
    clear_screen(8);
    set_colors(15, 8);
    draw_border(4);
    for (const PlacedText& line : lines) print_at(line);
    const std::string answer = read_line(11, 16, 15, 8, "", 5);
    wait_key(); // whatever the answer was
    for (int i = 0; i < arcade_count; ++i) {
        if (answer != std::to_string(i + 1)) continue;
        set_up_arcade(i);
        keep_progress(); // nothing played yet
        return true;
    }
    return false;
}

void resume_game()
{
    const std::string bytes = read_file_or_fail(save_file_name);
    ItemReader reader = open_items(bytes);
    const ItemFault fault = read_saved_fields(reader);
    if (fault != ItemFault::none) fatal_file_fault(save_file_name, fault_name(fault));
    reroll_popularity();
    keep_progress();
}

void farewell()
{
    static constexpr PlacedText lines[] = {
        {"재미가 없을것 같죠?\\n"_johab, 5, 5},
        {"그래도 꽤 자료를 열심히 쓴건데...\\n"_johab, 5, 6},
        {"어쨌든 잘가시고\\n"_johab, 5, 7},
        {"즐거운 하루 되세요!!!\\n\\n"_johab, 5, 8},
        {"언제 저와 격투게임 한판 붙어보실래요?"_johab, 5, 9},
        {"핫핫핫핫핫핫."_johab, 5, 10},
    };
    clear_screen(0);
    draw_border(4);
    set_colors(14, 0);
    for (const PlacedText& line : lines) print_at(line);
    keep_progress(); // the game is over: closing now loses nothing
    wait_key();
}
