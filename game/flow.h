#pragma once
// The program's flow: start-up, title screens, front menu, new game, the management
// loop with its status screen, bankruptcy, the save file and the farewell.
#include <cstdint>
#include <string_view>

[[noreturn]] void start_program();
[[noreturn]] void front_menu();
void new_game();
[[noreturn]] void farewell();
void management_loop();
void show_value(std::string_view label, int16_t value, int16_t column, int16_t row);
void show_text_value(std::string_view label, std::string_view text, int16_t column, int16_t row);
[[noreturn]] void bankruptcy();
void save_game();
void resume_game();
