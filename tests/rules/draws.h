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

// The state n steps before x. A step is x' = x * 0x343FD + 0x269EC3 (mod 2^24), and
// 0xB33155 is 0x343FD's inverse modulo 2^24.
inline uint32_t state_before(uint32_t x, int n = 1)
{
    for (int i = 0; i < n; ++i) x = ((x - 0x269EC3u) * 0xB33155u) & 0xFFFFFFu;
    return x;
}

// A state from which the next random_int(limit) gives `draw`: one step before the lowest
// state that gives it. The draws after it follow as they fall.
inline uint32_t state_drawing(int draw, int16_t limit)
{
    const uint64_t wanted = (static_cast<uint64_t>(draw) << 24) + static_cast<uint64_t>(limit) - 1;
    return state_before(static_cast<uint32_t>(wanted / static_cast<uint64_t>(limit)));
}
