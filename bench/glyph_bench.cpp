// A full screen of Hangul (80 x 30 cells: 1200 syllables walking through all 11,172) drawn
// several ways, each measured in the same run, and the ratios between them:
// - draw_text_run: every syllable composed from its three jamo at draw time, painted by
//   each paint path this build and processor have (SSSE3, SSE2, portable);
// - the peer a reader would otherwise write: a glyph cache keyed by (code, colours), an
//   open-addressed table of pre-rendered 16 x 16 pixel blocks, looked up for every
//   syllable, rendered on a miss, copied row by row into the picture; measured warm (every
//   lookup a hit: its best) and cold (emptied before each screen: every lookup a miss);
// - the floor of any cached renderer: the same pre-rendered pixels copied by screen
//   position, with no lookup at all;
// - a straightforward loop: the same composition, then one bit tested per pixel;
// - FreeType rendering each syllable from its outline at 16 pixels in its grey
//   (anti-aliased) path, as a desktop renders text, with light hinting (the usual desktop
//   choice), the font's own hinting and none, the fastest of them the bound; coverage of
//   half or more is the foreground (a Korean TrueType font, the path given as the first
//   argument).
// Aims: composing within 1.5x of the warm cache with SSSE3, 2.5x with SSE2 alone; FreeType at
// least 10x slower.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef QUADH_WITH_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include "bench/timing.h"
#include "console/fonts.h"
#include "console/glyph.h"
#include "console/johab.h"
#include "console/paint.h"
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

// 256 pixels of one syllable in its colours, ready to copy.
struct CachedGlyph {
    uint8_t pixels[16][16];
};

// The pixels of `code` in the given colours, composed as draw_text_run does.
void render_syllable(uint16_t code, uint8_t fg, uint8_t bg, CachedGlyph& glyph)
{
    uint8_t pixels[32];
    compose_syllable(code, pixels);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            glyph.pixels[y][x] = ((pixels[y * 2 + x / 8] >> (7 - x % 8)) & 1) ? fg : bg;
}

uint16_t code_at(std::size_t k)
{
    const std::string& text = screen.johab_rows[k / per_row];
    const std::size_t i = k % per_row;
    return static_cast<uint16_t>(static_cast<uint8_t>(text[2 * i]) << 8 | static_cast<uint8_t>(text[2 * i + 1]));
}

// The glyph cache: open addressing with linear probing over 4096 slots (a screen's 1200
// syllables fill under a third of them), each slot a key and the place of its pixels. The
// pixels lie end to end in the order they were rendered, so a screen drawn again in the
// same order reads them front to back. A key is code << 8 | foreground << 4 | background;
// 0 marks an empty slot (no syllable code is below 0x8000).
struct GlyphCache {
    static constexpr uint32_t slots = 4096;
    struct Slot {
        uint32_t key, glyph;
    };
    std::vector<Slot> table = std::vector<Slot>(slots, Slot{0, 0});
    std::vector<CachedGlyph> glyphs;
    long misses = 0;
};

GlyphCache glyph_cache;

void empty_cache(GlyphCache& cache)
{
    std::fill(cache.table.begin(), cache.table.end(), GlyphCache::Slot{0, 0});
    cache.glyphs.clear();
}

const CachedGlyph& cached_glyph(GlyphCache& cache, uint16_t code, uint8_t fg, uint8_t bg)
{
    const uint32_t key = uint32_t{code} << 8 | uint32_t{fg} << 4 | bg;
    uint32_t slot = (key * 2654435761u) >> 20; // Fibonacci hashing onto 12 bits
    for (;; slot = (slot + 1) % GlyphCache::slots) {
        const GlyphCache::Slot& found = cache.table[slot];
        if (found.key == key) return cache.glyphs[found.glyph];
        if (found.key == 0) break;
    }
    ++cache.misses;
    cache.table[slot] = {key, static_cast<uint32_t>(cache.glyphs.size())};
    render_syllable(code, fg, bg, cache.glyphs.emplace_back());
    return cache.glyphs.back();
}

void cached_screen()
{
    for (std::size_t k = 0; k < screen.unicode.size(); ++k) {
        const int top = static_cast<int>(k / per_row) * 16;
        const int left = static_cast<int>(k % per_row) * 16;
        const CachedGlyph& glyph = cached_glyph(glyph_cache, code_at(k), foreground, background);
        for (int y = 0; y < 16; ++y) std::memcpy(&raster.pixels[top + y][left], glyph.pixels[y], 16);
    }
    ++raster.generation;
}

long cold_screens = 0;

void cold_cached_screen()
{
    empty_cache(glyph_cache);
    cached_screen();
    ++cold_screens;
}

// The same pixels, pre-rendered for each screen position: the copy alone.
std::vector<CachedGlyph> make_copies()
{
    std::vector<CachedGlyph> copies(screen.unicode.size());
    for (std::size_t k = 0; k < copies.size(); ++k) render_syllable(code_at(k), foreground, background, copies[k]);
    return copies;
}

const std::vector<CachedGlyph> copies = make_copies();

void copy_screen()
{
    for (std::size_t k = 0; k < copies.size(); ++k) {
        const int top = static_cast<int>(k / per_row) * 16;
        const int left = static_cast<int>(k % per_row) * 16;
        for (int y = 0; y < 16; ++y) std::memcpy(&raster.pixels[top + y][left], copies[k].pixels[y], 16);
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

// Every syllable loaded and rasterized from its outline (no cache) as 8-bit coverage, then
// painted into its 16 x 16 cell, clipped to the cell: coverage of half or more is the
// foreground, as a 16-colour picture has no shades between the two.
FT_Int32 load_flags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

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
                if (line[x] >= 128) raster.pixels[top + py][left + px] = foreground;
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
BENCHMARK(BM_Screen<compose_screen>)->Name("compose_draw_text_run");
BENCHMARK(BM_Screen<cached_screen>)->Name("glyph_cache_warm");
BENCHMARK(BM_Screen<cold_cached_screen>)->Name("glyph_cache_cold");
BENCHMARK(BM_Screen<copy_screen>)->Name("copy_by_position");
BENCHMARK(BM_Screen<straightforward_loop>)->Name("straightforward_loop");

template <PaintPath path> void compose_on()
{
    raster_paint_path = path;
    compose_screen();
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

    struct Path {
        PaintPath path;
        const char* name;
        Contender compose;
    };
    Path paths[] = {{PaintPath::ssse3, "SSSE3 (aim: 1.5x)", {compose_on<PaintPath::ssse3>}},
                    {PaintPath::sse2, "SSE2 alone (aim: 2.5x)", {compose_on<PaintPath::sse2>}},
                    {PaintPath::portable, "the portable paint", {compose_on<PaintPath::portable>}}};
    const PaintPath fastest = raster_paint_path;
    Contender warm{cached_screen};
    Contender copy{copy_screen};
    std::vector<Contender*> contenders = {&warm, &copy};
    for (Path& path : paths)
        if (paint_path_runs(path.path)) contenders.push_back(&path.compose);
    measure_in_turns(contenders, 50);
    const long misses_before = glyph_cache.misses;
    const long screens_before = cold_screens;
    const double cold = best_us(cold_cached_screen, 20);
    const double cold_misses =
        static_cast<double>(glyph_cache.misses - misses_before) / static_cast<double>(cold_screens - screens_before);
    std::printf("figure: a screen of 1200 syllables through a glyph cache keyed by (code, colours): warm %.1f us "
                "(every lookup a hit), cold %.1f us (%.0f misses a screen); the copy alone %.1f us (%.2fx the warm "
                "cache)\n",
                warm.best_us, cold, cold_misses, copy.best_us, copy.best_us / warm.best_us);
    double compose = 0;
    for (const Path& path : paths) {
        if (!paint_path_runs(path.path)) {
            std::printf("figure: composed by draw_text_run, %s: not measured (not in this build or processor)\n",
                        path.name);
            continue;
        }
        const double us = path.compose.best_us;
        if (path.path == fastest) compose = us;
        std::printf("figure: composed by draw_text_run, %s: %.1f us: %.2fx the warm glyph cache, %.2fx the copy "
                    "alone\n",
                    path.name, us, us / warm.best_us, us / copy.best_us);
    }
    raster_paint_path = fastest;
    const double loop = best_us(straightforward_loop, 50);
    std::printf("figure: straightforward loop, one bit tested per pixel %.1f us: %.1fx the warm glyph cache; "
                "draw_text_run takes %.2fx its time\n",
                loop, loop / warm.best_us, compose / loop);
#ifdef QUADH_WITH_FREETYPE
    if (have_font) {
        const double light = best_us(freetype_screen, 3);
        load_flags = FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL;
        const double full = best_us(freetype_screen, 3);
        load_flags = FT_LOAD_RENDER | FT_LOAD_NO_HINTING;
        const double unhinted = best_us(freetype_screen, 3);
        const double fastest_freetype = std::min({light, full, unhinted});
        std::printf("figure: FreeType grey from outlines at 16 px, the fastest of its hintings %.1f us: %.0fx "
                    "draw_text_run (aim: 10x), %.1fx the straightforward loop\n",
                    fastest_freetype, fastest_freetype / compose, fastest_freetype / loop);
        std::printf("figure: FreeType grey by hinting: light (a desktop's usual choice) %.1f us, the font's own "
                    "%.1f us, none %.1f us\n",
                    light, full, unhinted);
    }
#endif
    if (!have_font) std::printf("figure: FreeType not measured (no FreeType in this build, or no font given)\n");
    return 0;
}
