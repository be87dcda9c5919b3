#pragma once
// The game's generator run from a chosen state, without moving it: where a test's draws
// come from, and where the generator must stand after a rule has drawn.
#include <cstdint>
#include <vector>

#include "game/game_state.h"

// The next n draws of random_int(limit) from x.
inline std::vector<int> draws_from(uint32_t x, int n, int16_t limit)
{
    const uint32_t saved = random_state.x;
    random_state.x = x;
    std::vector<int> draws;
    for (int i = 0; i < n; ++i) draws.push_back(random_int(limit));
    random_state.x = saved;
    return draws;
}

// The generator state after n draws from x.
inline uint32_t state_after(uint32_t x, int n)
{
    const uint32_t saved = random_state.x;
    random_state.x = x;
    for (int i = 0; i < n; ++i) random_int(10);
    const uint32_t after = random_state.x;
    random_state.x = saved;
    return after;
}
