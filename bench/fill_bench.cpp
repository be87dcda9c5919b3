// Filling the whole 640 x 480 picture, by raster_fill and by clear_screen (the start of
// every screen of the game), beside the bound of the same work: one memset of the picture's
// 307,200 bytes, measured in the same run. Aim: both within 1.5x of the memset.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/raster.h"

namespace {

constexpr int colour = 1;

void memset_bound()
{
    std::memset(raster.pixels, colour, sizeof raster.pixels);
}

void fill_screen()
{
    raster_fill(0, 0, screen_width - 1, screen_height - 1, colour);
}

void clear()
{
    clear_screen(colour);
}

template <void (*work)()> void BM_Picture(benchmark::State& state)
{
    for (auto _ : state) {
        work();
        benchmark::DoNotOptimize(raster.pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{sizeof raster.pixels});
}
BENCHMARK(BM_Picture<memset_bound>)->Name("memset_bound");
BENCHMARK(BM_Picture<fill_screen>)->Name("raster_fill_screen");
BENCHMARK(BM_Picture<clear>)->Name("clear_screen");

// Best time of one call over several rounds, in microseconds.
double best_us(void (*work)())
{
    using clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < 20; ++round) {
        const auto start = clock::now();
        for (int i = 0; i < 100; ++i) {
            work();
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::micro> spent = clock::now() - start;
        best = std::min(best, spent.count() / 100);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double bound = best_us(memset_bound);
    const double fill = best_us(fill_screen);
    const double cleared = best_us(clear);
    std::printf("figure: the whole picture filled: one memset of its 307,200 bytes %.1f us; raster_fill %.1f us "
                "(%.2fx the memset), clear_screen %.1f us (%.2fx; aim for both: 1.5x)\n",
                bound, fill, fill / bound, cleared, cleared / bound);
    return 0;
}
