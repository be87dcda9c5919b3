#pragma once
// Every game number is a 16-bit two's-complement integer, and arithmetic on it wraps
// silently. All rule arithmetic is done in a wider type and brought back through here.
#include <cstdint>

constexpr int16_t wrap16(long long value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu));
}
