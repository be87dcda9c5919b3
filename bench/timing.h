#pragma once
// The timing behind the benchmarks' figures: the best time of one call of a work over
// several rounds, for one work alone or for several measured round by round in turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Best time of one call over several rounds, in microseconds.
inline double best_us(void (*work)(), int per_round)
{
    using clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < 15; ++round) {
        const auto start = clock::now();
        for (int i = 0; i < per_round; ++i) {
            work();
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::micro> spent = clock::now() - start;
        best = std::min(best, spent.count() / per_round);
    }
    return best;
}

// The best times of several works measured round by round in turns, so that a slow spell
// of the machine falls on all of them alike: one call each, in microseconds.
struct Contender {
    void (*work)();
    double best_us = 1e300;
};

inline void measure_in_turns(const std::vector<Contender*>& contenders, int per_round)
{
    using clock = std::chrono::steady_clock;
    for (int round = 0; round < 30; ++round) {
        for (Contender* contender : contenders) {
            const auto start = clock::now();
            for (int i = 0; i < per_round; ++i) {
                contender->work();
                benchmark::ClobberMemory();
            }
            const std::chrono::duration<double, std::micro> spent = clock::now() - start;
            contender->best_us = std::min(contender->best_us, spent.count() / per_round);
        }
    }
}
