#pragma once
// The game's icon: "쿼" as the game draws it (its own composer and font), in the second
// title's colours (yellow on black inside a red border), scaled by whole pixels so every
// size stays as sharp as the screen. The desktop's icons, the web page's and the window's
// own are all drawn by it.
#include <cstdint>
#include <vector>

#include "host/common/png.h"

inline constexpr int icon_smallest = 16;
inline constexpr int icon_largest = 1024;

// size x size colour numbers, row after row (icon_smallest <= size <= icon_largest); the
// corners outside the rounded square are png_clear_colour.
std::vector<uint8_t> draw_icon(int size);
