// The window host: the picture scaled by a whole number with sharp pixels, the keyboard
// read as a US PC keyboard whatever the desktop's layout, the clock, the tone, and the
// player's own keys (full screen, picture to file, closing the window).
#define SDL_MAIN_HANDLED
#include "host/window.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "host/files.h"
#include "host/host.h"
#include "host/key_script.h"
#include "host/keymap.h"
#include "host/png.h"

// The keyboard table counts keys by USB usage number, as SDL does.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_1 == 30 && SDL_SCANCODE_RETURN == 40 &&
                  SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82 && SDL_SCANCODE_KP_DIVIDE == 84 &&
                  SDL_SCANCODE_NONUSBACKSLASH == 100 && SDL_SCANCODE_LANG1 == scancode_lang1,
              "SDL scancodes are USB usage numbers");

namespace {

constexpr int key_queue_size = 64;
constexpr int tone_amplitude = 4000;

struct QueuedKey {
    Key key;
    uint8_t flags; // the shift-state byte at the key's own event
};

struct WindowState {
    SDL_Window* sdl_window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    SDL_AudioDeviceID audio; // 0: closed
    int audio_rate;
    bool audio_failed;          // there is no sound device to open
    uint64_t audio_used_until;  // when the last tone ends, in SDL ticks
    uint32_t shown_generation;
    bool must_present; // the window lost its picture, or shows something else
    bool keeps_picture; // the renderer keeps what it drew from one present to the next
    bool fullscreen;
    QueuedKey keys[key_queue_size];
    int first_key;
    int key_count;
    uint8_t shift_flags; // of the key last handed over
    int32_t start_clock; // time of day when the window opened, hundredths
    uint64_t start_ticks;
    std::FILE* record;
    bool record_caps_lock; // Caps Lock as the recording has it so far
    bool record_line_open; // the recording's current line holds a token
};

WindowState window{};

uint32_t frame[screen_height * screen_width];

// The close question is drawn over the picture, which is put back byte for byte after.
RasterState saved_picture;

// What the window shows, to find the rows that changed since: a blinking cursor then
// costs one band of rows, not the whole picture.
RasterState shown_picture;

// Draws the picture's changed rows, or all of it. Only a renderer that keeps what it drew
// (the software one) may be given a band alone; the others are always given it whole.
void present(const RasterState& picture, bool whole)
{
    int first = 0;
    int last = screen_height - 1;
    if (!whole) {
        while (first <= last && std::memcmp(picture.pixels[first], shown_picture.pixels[first], screen_width) == 0)
            ++first;
        if (first > last) return;
        while (std::memcmp(picture.pixels[last], shown_picture.pixels[last], screen_width) == 0) --last;
    }
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < screen_width; ++x)
            frame[y * screen_width + x] = 0xFF000000u | vga_palette[picture.pixels[y][x] & 15];
    const SDL_Rect band{0, first, screen_width, last - first + 1};
    SDL_UpdateTexture(window.texture, &band, &frame[first * screen_width], screen_width * 4);
    if (whole || !window.keeps_picture) {
        SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
        SDL_RenderClear(window.renderer);
        SDL_RenderCopy(window.renderer, window.texture, nullptr, nullptr);
    } else {
        SDL_RenderCopy(window.renderer, window.texture, &band, &band);
    }
    SDL_RenderPresent(window.renderer);
    std::memcpy(shown_picture.pixels[first], picture.pixels[first],
                static_cast<std::size_t>(last - first + 1) * screen_width);
}

void present_if_changed()
{
    if (!window.must_present && raster.generation == window.shown_generation) return;
    present(raster, window.must_present);
    window.shown_generation = raster.generation;
    window.must_present = false;
}

void toggle_fullscreen()
{
    window.fullscreen = !window.fullscreen;
    SDL_SetWindowFullscreen(window.sdl_window, window.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window.must_present = true;
}

// F12: the picture as a PNG in the current folder, named by the time, numbered if taken.
void save_picture()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "quadh-%Y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + ".png";
    for (int n = 2; ::access(name.c_str(), F_OK) == 0; ++n)
        name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    const std::string fault = write_png(name, raster);
    if (!fault.empty()) std::fprintf(stderr, "quadh: %s\n", fault.c_str());
}

unsigned modifiers_of(const SDL_Keysym& keysym)
{
    unsigned modifiers = 0;
    if ((keysym.mod & KMOD_RSHIFT) != 0) modifiers |= mod_right_shift;
    if ((keysym.mod & KMOD_LSHIFT) != 0) modifiers |= mod_left_shift;
    if ((keysym.mod & KMOD_CTRL) != 0) modifiers |= mod_ctrl;
    if ((keysym.mod & KMOD_ALT) != 0) modifiers |= mod_alt;
    if ((keysym.mod & KMOD_NUM) != 0) modifiers |= mod_num_lock;
    if ((keysym.mod & KMOD_CAPS) != 0) modifiers |= mod_caps_lock;
    return modifiers;
}

void take_key_event(const SDL_KeyboardEvent& event)
{
    const SDL_Scancode scancode = event.keysym.scancode;
    const unsigned modifiers = modifiers_of(event.keysym);
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if ((enter && (modifiers & mod_alt) != 0) || scancode == SDL_SCANCODE_F11) {
        if (event.repeat == 0) toggle_fullscreen();
        return;
    }
    if (scancode == SDL_SCANCODE_F12) {
        if (event.repeat == 0) save_picture();
        return;
    }
    const KeyRow* row = key_row_for_scancode(scancode);
    if (row == nullptr) return; // Shift, Ctrl, Alt, Caps Lock alone and keys no PC had
    const PcKey pressed = pc_key(*row, modifiers);
    if (pressed.key.length == 0 || window.key_count == key_queue_size) return;
    window.keys[(window.first_key + window.key_count) % key_queue_size] = {pressed.key, pressed.flags};
    ++window.key_count;
}

// A small box in the middle of the picture, in the console's own letters.
void draw_close_question()
{
    const std::string_view question = "저장하지 않은 내용은 사라집니다. 끝낼까요? (Y/N)"_johab;
    const int width = static_cast<int>(question.size()) + 4; // cells
    const int column = (80 - width) / 2 + 1;                 // 1-based, as the console counts
    const int row = 14;
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
    const int x1 = x0 + width * 8 - 1, y1 = y0 + 3 * 16 - 1;
    raster_fill(x0, y0, x1, y1, 15);
    raster_fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 1);
    draw_text_run(static_cast<int16_t>(column + 2), static_cast<int16_t>(row + 1), 15, 1, question);
}

// Closing the window asks first. Y or Enter ends the program; N or Esc puts the picture
// back as it was and play goes on. The game sees none of it.
void ask_before_closing()
{
    saved_picture = raster;
    uint8_t saved_glyph[sizeof syllable_glyph];
    std::memcpy(saved_glyph, syllable_glyph, sizeof saved_glyph);
    draw_close_question();
    present(raster, true);
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) continue;
        if (event.type == SDL_WINDOWEVENT) {
            present(raster, true);
        } else if (event.type == SDL_KEYDOWN) {
            const SDL_Scancode scancode = event.key.keysym.scancode;
            if (scancode == SDL_SCANCODE_Y || scancode == SDL_SCANCODE_RETURN ||
                scancode == SDL_SCANCODE_KP_ENTER)
                end_program(0);
            if (scancode == SDL_SCANCODE_N || scancode == SDL_SCANCODE_ESCAPE) break;
        }
    }
    raster = saved_picture;
    std::memcpy(syllable_glyph, saved_glyph, sizeof saved_glyph);
    window.must_present = true;
    present_if_changed();
}

void handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        ask_before_closing();
        break;
    case SDL_KEYDOWN:
        take_key_event(event.key);
        break;
    case SDL_WINDOWEVENT:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        window.must_present = true;
        break;
    default:
        break;
    }
}

void pump_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle_event(event);
}

// Waits for an event for at most `milliseconds` and takes it and any that follow.
void wait_for_events(int milliseconds)
{
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) {
        handle_event(event);
        pump_events();
    }
}

void record_text(const char* text)
{
    std::fputs(text, window.record);
}

void record_key(const Key& key, uint8_t flags)
{
    if (window.record == nullptr) return;
    const bool caps = (flags & mod_caps_lock) != 0;
    if (caps != window.record_caps_lock) {
        record_text(window.record_line_open ? " CapsLock" : "CapsLock");
        window.record_caps_lock = caps;
        window.record_line_open = true;
    }
    const std::string token = key_token(key, flags);
    if (!token.empty()) {
        if (window.record_line_open) record_text(" ");
        record_text(token.c_str());
        window.record_line_open = true;
    }
    std::fflush(window.record);
}

int32_t time_of_day()
{
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
           static_cast<int32_t>(now.tv_nsec / 10000000);
}

// The audio device is opened for a tone and closed again once the game has been quiet
// for a while: an open device keeps a thread of its own waking all the time, even silent.
constexpr uint64_t audio_quiet_ms = 2000;

void open_audio()
{
    if (window.audio != 0 || window.audio_failed) return;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec got{};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        window.audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    window.audio_rate = got.freq;
    window.audio_failed = window.audio == 0; // no sound device: the game plays on silently
}

void close_audio_when_quiet()
{
    if (window.audio == 0 || SDL_GetTicks64() < window.audio_used_until + audio_quiet_ms) return;
    SDL_CloseAudioDevice(window.audio);
    window.audio = 0;
}

// A GL that draws on the processor (as under a virtual X server) costs far more for each
// picture than SDL's own software renderer does for this small one.
bool renders_on_processor(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int gl_renderer = 0x1F01;
    const char* name = get_string != nullptr ? reinterpret_cast<const char*>(get_string(gl_renderer)) : nullptr;
    return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
                               std::strstr(name, "Software Rasterizer") != nullptr);
}

SDL_Renderer* create_renderer(SDL_Window* sdl_window)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl_window, -1, 0);
    if (renderer == nullptr || !renders_on_processor(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE);
}

// 2 by default; less where the desktop has no room for it.
int window_scale(const CommandLine& line)
{
    if (line.scale > 0) return line.scale;
    int scale = 2;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (screen_width * scale > usable.w || screen_height * scale > usable.h)) --scale;
    return scale;
}

} // namespace

int window_start(const CommandLine& line)
{
    if (!line.record.empty()) {
        window.record = line.record == "-" ? stdout : std::fopen(line.record.c_str(), "a");
        if (window.record == nullptr) {
            std::fprintf(stderr, "quadh: %s: %s\n", line.record.c_str(), std::strerror(errno));
            return 2;
        }
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char started[64];
        std::strftime(started, sizeof started, "# keys played in the window from %Y-%m-%d %H:%M:%S\n",
                      &local);
        record_text(started);
        std::fflush(window.record);
    }
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Ctrl+C in the terminal or a signal from the system ends the program at once; only
    // closing the window asks.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "quadh: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    const int scale = window_scale(line);
    window.fullscreen = line.fullscreen;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (line.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Another game in this folder plays on too; the player is told, as both save here.
    const std::string shared = claim_current_folder();
    if (!shared.empty()) std::fprintf(stderr, "quadh: %s\n", shared.c_str());
    const std::string title = shared.empty() ? "최강 쿼드홀" : "최강 쿼드홀 (이 폴더에서 다른 게임도 실행 중)";
    window.sdl_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         screen_width * scale, screen_height * scale, flags);
    if (window.sdl_window != nullptr) window.renderer = create_renderer(window.sdl_window);
    if (window.renderer != nullptr)
        window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, screen_width, screen_height);
    if (window.texture == nullptr) {
        std::fprintf(stderr, "quadh: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    window.keeps_picture = SDL_GetRendererInfo(window.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetWindowMinimumSize(window.sdl_window, screen_width, screen_height);
    SDL_RenderSetLogicalSize(window.renderer, screen_width, screen_height);
    SDL_RenderSetIntegerScale(window.renderer, SDL_TRUE);
    // Keys are read as keys: no input method of the desktop composes anything.
    SDL_StopTextInput();
    window.start_clock = time_of_day();
    window.start_ticks = SDL_GetTicks64();
    window.must_present = true;
    present_if_changed();
    host.kind = HostKind::window;
    return 0;
}

Key window_poll_keyboard()
{
    pump_events();
    present_if_changed();
    if (window.key_count == 0) return Key{0, {0, 0}};
    const QueuedKey next = window.keys[window.first_key];
    window.first_key = (window.first_key + 1) % key_queue_size;
    --window.key_count;
    window.shift_flags = next.flags;
    record_key(next.key, next.flags);
    return next.key;
}

uint8_t window_shift_flags()
{
    return window.shift_flags;
}

// The time of day when the window opened, counted on by a clock that never goes back:
// past midnight it goes on beyond 24 hours, and setting the system clock changes nothing.
int32_t window_clock()
{
    return window.start_clock + static_cast<int32_t>((SDL_GetTicks64() - window.start_ticks) / 10);
}

// A square wave; a new tone cuts off what is left of the one before, as on a PC speaker.
void window_tone(int hz, int ms)
{
    if (hz <= 0 || ms <= 0) return;
    open_audio();
    if (window.audio == 0) return;
    window.audio_used_until = SDL_GetTicks64() + static_cast<uint64_t>(ms);
    const int count = window.audio_rate * ms / 1000;
    std::vector<int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<int16_t>(
            (static_cast<long long>(i) * hz * 2 / window.audio_rate) % 2 == 0 ? tone_amplitude
                                                                              : -tone_amplitude);
    SDL_ClearQueuedAudio(window.audio);
    SDL_QueueAudio(window.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(window.audio, 0);
}

void window_idle_until(int32_t hundredths)
{
    present_if_changed();
    close_audio_when_quiet();
    if (window.key_count > 0) return;
    const int32_t now = window_clock();
    if (hundredths <= now) return;
    wait_for_events(static_cast<int>(hundredths - now) * 10);
    present_if_changed();
}

void window_note_key_wait()
{
    if (window.record == nullptr || !window.record_line_open) return;
    record_text("\n");
    window.record_line_open = false;
    std::fflush(window.record);
}

void window_hold_picture(int milliseconds)
{
    present_if_changed();
    const uint64_t until = SDL_GetTicks64() + static_cast<uint64_t>(milliseconds > 0 ? milliseconds : 0);
    for (uint64_t now = SDL_GetTicks64(); now < until; now = SDL_GetTicks64()) {
        wait_for_events(static_cast<int>(until - now));
        present_if_changed();
    }
}

void window_end()
{
    if (window.record != nullptr) {
        if (window.record_line_open) record_text("\n");
        if (window.record != stdout) std::fclose(window.record);
        window.record = nullptr;
    }
    if (window.audio != 0) SDL_CloseAudioDevice(window.audio);
    SDL_Quit();
}
