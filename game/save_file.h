#pragma once
// The save file's two halves apart from the disk: the bytes of the current game, and the
// saved fields taken from an item stream.
#include <cstddef>
#include <string>

#include "game/data_files.h"
#include "game/game_state.h"

inline constexpr const char* save_file_name = "quadh.sav";

// The layout: a line per slot of its four fields (monitor, pad, game, spare), then the ten
// scalars five a line (area, used area, relations, fame, money; the representatives, day,
// month and entrants). Numbers stand in print zones of zone_width bytes.
inline constexpr int fields_per_slot = 4;
inline constexpr int saved_scalar_count = 10;
inline constexpr int scalars_per_line = 5;
inline constexpr int saved_field_count = slot_count * fields_per_slot + saved_scalar_count;  // 74
inline constexpr int save_line_count = slot_count + saved_scalar_count / scalars_per_line; // 18
inline constexpr std::size_t zone_width = 14;

std::string save_file_bytes();
// Reads the saved_field_count numbers into the game, in the order that they are written;
// stops at the first fault and returns it. Values are kept as read, in range or not.
ItemFault read_saved_fields(ItemReader& reader);
