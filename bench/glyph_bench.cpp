// A full screen of Hangul (80 x 30 cells: 1200 syllables walking through all 11,172) drawn
// five ways, each measured in the same run, and the ratios between them:
// - draw_text_run: every syllable composed from its three jamo at draw time;
// - the bound of writing the same pixels: a plain fill of the screen;
// - a straightforward loop: the same composition, then one bit tested per pixel;
// - the bound of any cached renderer: the same syllables pre-rendered in their colours,
//   copied row by row into the picture;
// - FreeType rendering each syllable from its outline at 16 pixels (a Korean TrueType
//   font, the path given as the first argument), bit by bit into the picture.
// Aims: composing within 1.5x of the cached blit; FreeType at least 10x slower.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef QUADH_WITH_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include "console/fonts.h"
#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"

namespace {

constexpr int rows = 30;
constexpr int per_row = 40;
constexpr int foreground = 15;
constexpr int background = 1;

struct Screen {
    std::vector<std::string> johab_rows; // 30 texts of 40 syllables
    std::vector<uint32_t> unicode;       // the same 1200 syllables, row by row
};

// The same walk as the compose benchmark: every set and glyph of the jamo fonts takes its turn.
Screen screen_of_syllables()
{
    Screen screen;
    screen.johab_rows.resize(rows);
    int s = 0;
    for (std::string& row : screen.johab_rows) {
        for (int i = 0; i < per_row; ++i, s = (s + 97) % johab::syllable_count) {
            const uint16_t code = johab::syllable_code(s);
            row += static_cast<char>(code >> 8);
            row += static_cast<char>(code & 0xFF);
            screen.unicode.push_back(johab::first_syllable + static_cast<uint32_t>(s));
        }
    }
    return screen;
}

const Screen screen = screen_of_syllables();

void compose_screen()
{
    for (int r = 0; r < rows; ++r)
        draw_text_run(1, static_cast<int16_t>(r + 1), foreground, background, screen.johab_rows[r]);
}

void fill_screen()
{
    raster_fill(0, 0, screen_width - 1, screen_height - 1, background);
}

// Composition as the jamo tables give it, then a pixel at a time: bit set, foreground.
void straightforward_loop()
{
    for (int r = 0; r < rows; ++r) {
        const std::string& text = screen.johab_rows[r];
        for (int i = 0; i < per_row; ++i) {
            uint8_t glyph[32];
            compose_syllable(static_cast<uint16_t>(static_cast<uint8_t>(text[2 * i]) << 8 |
                                                   static_cast<uint8_t>(text[2 * i + 1])),
                             glyph);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const bool set = (glyph[y * 2 + x / 8] >> (7 - x % 8)) & 1;
                    raster.pixels[r * 16 + y][i * 16 + x] = static_cast<uint8_t>(set ? foreground : background);
                }
        }
    }
    ++raster.generation;
}

// Each syllable of the screen rendered once, in its colours: 256 pixels ready to copy.
struct CachedGlyph {
    uint8_t pixels[16][16];
};

std::vector<CachedGlyph> make_cache()
{
    std::vector<CachedGlyph> cache(screen.unicode.size());
    for (std::size_t k = 0; k < cache.size(); ++k) {
        const std::string& text = screen.johab_rows[k / per_row];
        const std::size_t i = k % per_row;
        uint8_t glyph[32];
        compose_syllable(static_cast<uint16_t>(static_cast<uint8_t>(text[2 * i]) << 8 |
                                               static_cast<uint8_t>(text[2 * i + 1])),
                         glyph);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                cache[k].pixels[y][x] = ((glyph[y * 2 + x / 8] >> (7 - x % 8)) & 1) ? foreground : background;
    }
    return cache;
}

const std::vector<CachedGlyph> cache = make_cache();

void cached_blit()
{
    for (std::size_t k = 0; k < cache.size(); ++k) {
        const int top = static_cast<int>(k / per_row) * 16;
        const int left = static_cast<int>(k % per_row) * 16;
        for (int y = 0; y < 16; ++y) std::memcpy(&raster.pixels[top + y][left], cache[k].pixels[y], 16);
    }
    ++raster.generation;
}

#ifdef QUADH_WITH_FREETYPE
FT_Library library = nullptr;
FT_Face face = nullptr;

bool open_font(const char* path)
{
    if (FT_Init_FreeType(&library) != 0) return false;
    if (FT_New_Face(library, path, 0, &face) != 0) return false;
    return FT_Set_Pixel_Sizes(face, 0, 16) == 0;
}

// Every syllable loaded and rasterized from its outline (no cache), as a 1-bit bitmap,
// then painted into its 16 x 16 cell a bit at a time, clipped to the cell. FreeType's
// default load runs the font's hinting; the unhinted load only scales the outline.
FT_Int32 load_flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

void freetype_screen()
{
    for (std::size_t k = 0; k < screen.unicode.size(); ++k) {
        const int top = static_cast<int>(k / per_row) * 16;
        const int left = static_cast<int>(k % per_row) * 16;
        for (int y = 0; y < 16; ++y) std::memset(&raster.pixels[top + y][left], background, 16);
        if (FT_Load_Char(face, screen.unicode[k], load_flags) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int y0 = 13 - slot->bitmap_top; // baseline 13 pixels down the cell
        for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
            const int py = y0 + y;
            if (py < 0 || py >= 16) continue;
            const uint8_t* line = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
                const int px = slot->bitmap_left + x;
                if (px < 0 || px >= 16) continue;
                if ((line[x / 8] >> (7 - x % 8)) & 1) raster.pixels[top + py][left + px] = foreground;
            }
        }
    }
    ++raster.generation;
}
#endif

template <void (*work)()> void BM_Screen(benchmark::State& state)
{
    for (auto _ : state) {
        work();
        benchmark::DoNotOptimize(raster.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rows * per_row);
}
BENCHMARK(BM_Screen<fill_screen>)->Name("fill_bound");
BENCHMARK(BM_Screen<compose_screen>)->Name("compose_draw_text_run");
BENCHMARK(BM_Screen<straightforward_loop>)->Name("straightforward_loop");
BENCHMARK(BM_Screen<cached_blit>)->Name("cached_blit_bound");

// Best time of one screen over several rounds, in microseconds.
double best_us(void (*work)(), int per_round)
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

} // namespace

int main(int argc, char** argv)
{
    // The font, if given, comes first and is not the benchmark library's.
    const char* font = nullptr;
    if (argc > 1 && argv[1][0] != '-') {
        font = argv[1];
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
#ifdef QUADH_WITH_FREETYPE
    const bool have_font = font != nullptr && open_font(font);
    if (have_font) benchmark::RegisterBenchmark("freetype_16px_outlines", BM_Screen<freetype_screen>);
#else
    const bool have_font = false;
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double fill = best_us(fill_screen, 200);
    const double compose = best_us(compose_screen, 50);
    const double loop = best_us(straightforward_loop, 50);
    const double cached = best_us(cached_blit, 200);
    std::printf("figure: a screen of 1200 syllables: fill bound %.1f us, cached blit %.1f us (%.1fx the fill)\n", fill,
                cached, cached / fill);
    std::printf("figure: composed by draw_text_run %.1f us: %.1fx the fill, %.2fx the cached blit (aim: 1.5x)\n",
                compose, compose / fill, compose / cached);
    std::printf("figure: straightforward loop, one bit tested per pixel %.1f us: %.1fx the fill; "
                "draw_text_run takes %.2fx its time\n",
                loop, loop / fill, compose / loop);
#ifdef QUADH_WITH_FREETYPE
    if (have_font) {
        const double freetype = best_us(freetype_screen, 3);
        load_flags |= FT_LOAD_NO_HINTING;
        const double unhinted = best_us(freetype_screen, 3);
        std::printf("figure: FreeType from outlines at 16 px %.1f us: %.1fx draw_text_run (aim: 10x), "
                    "%.1fx the straightforward loop\n",
                    freetype, freetype / compose, freetype / loop);
        std::printf("figure: FreeType unhinted %.1f us: %.1fx draw_text_run, %.1fx the straightforward loop\n",
                    unhinted, unhinted / compose, unhinted / loop);
    }
#endif
    if (!have_font) std::printf("figure: FreeType not measured (no FreeType in this build, or no font given)\n");
    return 0;
}
