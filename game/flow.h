#pragma once
// The program's flow: start-up, title screens, front menu, new game, the management
// loop with its status screen, bankruptcy, the save file and the farewell. Each returns
// to its caller; the program ends in one place, at the end of start_program (and in the
// report of a fault that ends it, game/fault.h).
#include <cstdint>
#include <string_view>

[[noreturn]] void start_program();
// Returns when the player ends the game ("3") or the arcade has gone bankrupt.
void front_menu();
// Whether the player chose one of the four arcades, which then is set up.
bool new_game();
void farewell();

// How a management loop ended: the player chose "8. End", or the money ran out.
enum class LoopEnd { quit, bankrupt };
LoopEnd management_loop();
void show_value(std::string_view label, int16_t value, int16_t column, int16_t row);
void show_text_value(std::string_view label, std::string_view text, int16_t column, int16_t row);
void save_game();
// Reads the save file into the game (a fault in it ends the program), then the market.
void resume_game();
