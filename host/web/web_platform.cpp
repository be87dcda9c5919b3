// The web page as the platform: the picture goes to the canvas, keys come from the page's
// queue and are read through the shared US-PC key table, the clock is the page's clock,
// the tone is Web Audio. The program's one thread is the page's: whenever the game waits
// it gives the browser back its turn (Asyncify), and it wakes on the next key or when the
// time it asked for has come.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/johab.h"
#include "console/raster.h"
#include "console/screen_reading.h"
#include "game/progress.h"
#include "host/common/keymap.h"
#include "host/common/trace.h"
#include "host/web/web_host.h"
#include "input/input.h"
#include "input/platform.h"

// The page's side of each call is in web/page.js (`quadhPage`).

EM_JS(void, web_add_key, (const char* code, int row), {
    quadhPage.addKey(UTF8ToString(code), row);
});

// Returns the key table row of the oldest queued key and its modifiers, or -1.
EM_JS(int, web_take_key, (int* modifiers), {
    const key = quadhPage.takeKey();
    if (key === null) return -1;
    HEAP32[modifiers >> 2] = key[1];
    return key[0];
});

EM_JS(int, web_keys_waiting, (), {
    return quadhPage.run.keysWaiting;
});

EM_JS(int32_t, web_clock_hundredths, (), {
    return quadhPage.clockHundredths();
});

// The picture's size, which the page lays itself out by.
EM_JS(void, web_picture_size, (int across, int down), {
    quadhPage.pictureSize(across, down);
});

// Puts the rectangle left ... right, top ... bottom of the picture, given as the canvas's
// RGBA bytes for the whole picture, on the canvas.
EM_JS(void, web_present, (const uint32_t* pixels, int bytes, int left, int top, int right, int bottom), {
    quadhPage.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, bytes), left, top, right, bottom);
});

// The line editor's input mode (0 English, 1 Korean), for the on-screen keys' labels.
EM_JS(void, web_input_mode, (int mode), {
    quadhPage.inputMode(mode);
});

// Whether leaving the page now would lose progress.
EM_JS(void, web_unsaved, (int unsaved), {
    quadhPage.unsaved(unsaved !== 0);
});

EM_JS(void, web_tone, (int hz, int milliseconds), {
    quadhPage.tone(hz, milliseconds);
});

// One finished trace line for the page to keep.
EM_JS(void, web_trace_line, (const char* line), {
    quadhPage.traceLine(UTF8ToString(line));
});

// What a screen reader is to say at a prompt, and the whole screen as it then reads (for a
// reader turned on later): lines of UTF-8, each ending in a line feed.
EM_JS(void, web_read_screen, (const char* lines, const char* whole), {
    quadhPage.readScreen(UTF8ToString(lines), UTF8ToString(whole));
});

// What a key in the line editor did: the characters it completed and what Backspace took
// (UTF-8, either may be empty), and the input mode where it changed (0 English, 1 Korean),
// else -1.
EM_JS(void, web_typed, (const char* completed, const char* removed, int mode), {
    quadhPage.typed(UTF8ToString(completed), UTF8ToString(removed), mode);
});

EM_JS(void, web_fault, (const char* message), {
    quadhPage.fault(UTF8ToString(message));
});

EM_ASYNC_JS(void, web_idle, (int32_t hundredths), {
    await quadhPage.idle(hundredths);
});

EM_ASYNC_JS(void, web_sleep, (int milliseconds), {
    await quadhPage.sleep(milliseconds);
});

// Never resolves: the program stays stopped with its last picture on the page.
EM_ASYNC_JS(void, web_end, (int status), {
    await quadhPage.end(status);
});

namespace {

uint8_t shift_flags;               // of the key last handed over
uint32_t presented_generation = 0; // raster.generation last put on the canvas
bool presented_once = false;
RasterState on_canvas; // the picture as the canvas shows it

// A colour number as the canvas's RGBA bytes, read as one little-endian word (A B G R).
constexpr uint32_t canvas_word(uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | rgb >> 16;
}

constexpr std::array<uint32_t, palette::colour_count> canvas_words = [] {
    std::array<uint32_t, palette::colour_count> words{};
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = canvas_word(vga_palette[i]);
    return words;
}();

// The picture in the canvas's bytes, made here rather than by the page's script: the
// first picture's 307,200 pixels would otherwise pass through a script not yet compiled.
uint32_t canvas_pixels[screen_height * screen_width];
int told_mode = -1;    // input.mode as the page last heard it
int told_unsaved = -1; // progress_unsaved as the page last heard it
ScreenReading reading; // the screen as the page's reader last had it

// Tells the page the input mode and whether progress is unsaved when they have changed,
// and hands it only the rectangle of the picture that changed: a blinking cursor is one
// cell, and the page converts and draws that cell, not the screen.
void present_picture()
{
    if (input.mode != told_mode) {
        told_mode = input.mode;
        web_input_mode(told_mode);
    }
    // The game's fields change only with the picture.
    if (presented_once && raster.generation == presented_generation) return;
    const int unsaved = progress_unsaved() ? 1 : 0;
    if (unsaved != told_unsaved) {
        told_unsaved = unsaved;
        web_unsaved(unsaved);
    }
    const RasterBand band = take_changed_band(raster, on_canvas, !presented_once);
    if (band.bottom >= band.top) {
        for (int y = band.top; y <= band.bottom; ++y)
            for (int x = band.left; x <= band.right; ++x)
                canvas_pixels[y * screen_width + x] = canvas_words[raster.pixels[y][x] & 15];
        web_present(canvas_pixels, static_cast<int>(sizeof canvas_pixels), band.left, band.top, band.right, band.bottom);
    }
    presented_generation = raster.generation;
    presented_once = true;
}

// Hands the page's reader what to say of the screen now that the game waits, asking on that row.
void read_screen_aloud(int prompt_row)
{
    const std::vector<std::string> lines = read_screen(reading, prompt_row);
    if (lines.empty()) return;
    std::string text, whole;
    for (const std::string& line : lines) text += line + '\n';
    for (const std::string& row : reading.rows)
        if (!row.empty()) whole += row + '\n';
    web_read_screen(text.c_str(), whole.c_str());
}

} // namespace

void web_register_keys()
{
    web_picture_size(screen_width, screen_height);
    for (int i = 0; i < key_row_count; ++i) web_add_key(key_rows[i].code, i);
}

Key poll_keyboard()
{
    int modifiers = 0;
    const int row = web_take_key(&modifiers);
    if (row < 0 || row >= key_row_count) return Key{0, {0, 0}};
    const PcKey pressed = pc_key(key_rows[row], static_cast<unsigned>(modifiers));
    // A key that delivers nothing (the keypad's 5 without Num Lock) leaves the flags as they were.
    if (pressed.key.length != 0) shift_flags = pressed.flags;
    return pressed.key;
}

uint8_t read_shift_flags()
{
    return shift_flags;
}

int32_t clock_hundredths()
{
    return web_clock_hundredths();
}

void sound_tone(int hz, int ms)
{
    trace_tone(hz, ms);
    web_tone(hz, ms);
}

// The picture goes on the canvas before the browser gets its turn: this is the only
// moment at which the page can show it.
void idle_until(int32_t hundredths)
{
    present_picture();
    if (web_keys_waiting() > 0) return;
    web_idle(hundredths);
}

void note_read_line(int column, int row, int max_length)
{
    trace_read_line(column, row, max_length);
    read_screen_aloud(row);
}

void note_line(std::string_view text)
{
    trace_line(text);
}

void note_editing(const EditorNews& news)
{
    if (news.completed_length == 0 && news.removed_length == 0 && !news.mode_changed) return;
    const std::string completed = johab::to_utf8({news.completed, news.completed_length});
    const std::string removed = johab::to_utf8({news.removed, news.removed_length});
    web_typed(completed.c_str(), removed.c_str(), news.mode_changed ? (news.korean ? 1 : 0) : -1);
}

void note_wait_key()
{
    trace_wait_key();
    read_screen_aloud(console.row);
}

// The page keeps every run's trace, for a test or a player's report.
bool trace_sink_open()
{
    return true;
}

void trace_sink_write(const std::string& line)
{
    web_trace_line(line.c_str());
}

void report_fault(std::string_view message)
{
    web_fault(johab::to_utf8(message).c_str());
}

void end_program(int status)
{
    trace_exit(status);
    present_picture();
    for (;;) web_end(status);
}

// As in a window, a picture that the game replaces without a key stays in view a while,
// and a screen reader says it as at a prompt (the tournament's outcome is such a picture).
void hold_picture(int milliseconds)
{
    present_picture();
    read_screen_aloud(console.row);
    if (milliseconds > 0) web_sleep(milliseconds);
}
