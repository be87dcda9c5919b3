// Filling the whole 640 x 480 picture, by raster_fill and by clear_screen (the start of
// every screen of the game), beside the bound of the same work: one memset of the picture's
// 307,200 bytes, the three measured in turns in the same run. Aim: both within 1.5x of the
// memset.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/timing.h"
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

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Contender memset_contender{memset_bound};
    Contender fill_contender{fill_screen};
    Contender clear_contender{clear};
    measure_in_turns({&memset_contender, &fill_contender, &clear_contender}, 100);
    const double bound = memset_contender.best_us;
    const double fill = fill_contender.best_us;
    const double cleared = clear_contender.best_us;
    std::printf("figure: the whole picture filled: one memset of its 307,200 bytes %.1f us; raster_fill %.1f us "
                "(%.2fx the memset), clear_screen %.1f us (%.2fx; aim for both: 1.5x)\n",
                bound, fill, fill / bound, cleared, cleared / bound);
    return 0;
}
