// Composing and painting a full screen of syllables (80 x 30 cells, 1200 syllables) with
// draw_text_run, beside the bound of the same work: the same 640 x 480 pixels written by a
// plain fill. The last line printed is the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"

namespace {

// 30 rows of 40 syllables, walking through all modern syllables so that every set and
// glyph of the jamo fonts takes its turn.
std::vector<std::string> screen_of_syllables()
{
    std::vector<std::string> rows(30);
    int s = 0;
    for (std::string& row : rows) {
        for (int i = 0; i < 40; ++i, s = (s + 97) % johab::syllable_count) {
            const uint16_t code = johab::syllable_code(s);
            row += static_cast<char>(code >> 8);
            row += static_cast<char>(code & 0xFF);
        }
    }
    return rows;
}

const std::vector<std::string> rows = screen_of_syllables();

void compose_screen()
{
    for (int r = 0; r < 30; ++r) draw_text_run(1, static_cast<int16_t>(r + 1), 15, 1, rows[r]);
}

void fill_screen()
{
    raster_fill(0, 0, screen_width - 1, screen_height - 1, 1);
}

void BM_ComposeScreen(benchmark::State& state)
{
    for (auto _ : state) {
        compose_screen();
        benchmark::DoNotOptimize(raster.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1200);
    state.SetBytesProcessed(state.iterations() * int64_t{screen_width} * screen_height);
}
BENCHMARK(BM_ComposeScreen);

void BM_FillScreenBound(benchmark::State& state)
{
    for (auto _ : state) {
        fill_screen();
        benchmark::DoNotOptimize(raster.pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{screen_width} * screen_height);
}
BENCHMARK(BM_FillScreenBound);

// Best time of one call over several rounds, in nanoseconds.
template <typename Work> double best_ns(Work work)
{
    using clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < 20; ++round) {
        const auto start = clock::now();
        for (int i = 0; i < 50; ++i) {
            work();
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> spent = clock::now() - start;
        best = std::min(best, spent.count() / 50);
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

    const double compose = best_ns(compose_screen);
    const double fill = best_ns(fill_screen);
    std::printf("compose_screen %.1f us, fill bound %.1f us: %.2fx the bound\n", compose / 1000, fill / 1000,
                compose / fill);
    return 0;
}
