#pragma once
// The save file's two halves apart from the disk: the bytes of the current game, and the
// 74 saved fields taken from an item stream.
#include <string>

#include "game/data_files.h"

inline constexpr const char* save_file_name = "quadh.sav";

// The 18 lines: one per slot (monitor, pad, game, spare), then area, used area, relations,
// fame, money, then the representatives, day, month and entrants.
std::string save_file_bytes();
// Reads the 74 numbers into the game, in the order that they are written; stops at the
// first fault and returns it. Values are kept as read, in range or not.
ItemFault read_saved_fields(ItemReader& reader);
