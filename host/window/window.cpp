// The window host: the picture scaled by a whole number with sharp pixels, the keyboard
// read as a US PC keyboard whatever the desktop's layout, the clock, the tone, and the
// player's own keys (full screen, picture to file, closing the window). It carries out the
// platform layer (input/platform.h) inside the window module, whose one entry is at the end.
#define SDL_MAIN_HANDLED
#include "host/window/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h> // XTextProperty: Xlib itself is looked up, not linked
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "game/fault.h"
#include "game/flow.h"
#include "game/progress.h"
#include "host/disk/disk.h"
#include "host/common/desktop_window.h"
#include "host/disk/replace_file.h"
#include "host/common/icon.h"
#include "host/common/key_script.h"
#include "host/common/key_queue.h"
#include "host/common/keymap.h"
#include "host/common/png.h"
#include "host/common/process_start.h"
#include "host/common/recording.h"
#include "host/common/report.h"
#include "host/disk/file_system.h"
#include "input/platform.h"

// The keyboard table counts keys by USB usage number, as SDL does.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_1 == 30 && SDL_SCANCODE_RETURN == 40 &&
                  SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_UP == 82 && SDL_SCANCODE_KP_DIVIDE == 84 &&
                  SDL_SCANCODE_NONUSBACKSLASH == 100 && SDL_SCANCODE_LANG1 == scancode_lang1,
              "SDL scancodes are USB usage numbers");

namespace {


struct WindowState {
    SDL_Window* sdl_window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    SDL_AudioDeviceID audio; // 0: closed
    int audio_rate;
    bool audio_failed;          // there is no sound device to open
    bool alsa_quiet;            // ALSA's own messages are dropped
    uint64_t audio_used_until;  // when the last tone ends, in SDL ticks
    uint32_t shown_generation;
    bool must_present; // the window lost its picture, or shows something else
    bool keeps_picture; // the renderer keeps what it drew from one present to the next
    bool fullscreen;
    bool managed;              // a window manager runs: full screen is its to do
    SDL_Rect windowed;         // the window before full screen, where there is no window manager
    std::string title;         // the game's name, and a note where another game shares the folder
    uint64_t title_note_until; // SDL ticks; 0: the title is window.title alone
    KeyQueue keys; // taken from the system, not yet handed to the game
    uint8_t shift_flags; // of the key last handed over
    int32_t start_clock; // time of day when the window opened, hundredths
    uint64_t start_ticks;
    Recording record;          // --record
    std::string record_note;   // the title's note that the recording stopped; "" while it goes on
    bool showing_fault;    // --show-fault: no game runs, so closing needs no question
};

WindowState window{};

uint32_t frame[screen_height * screen_width];

// The close question is drawn over the screen, which is put back byte for byte after.
CoveredScreen covered;

// What the window shows, to find the rows that changed since.
RasterState shown_picture;

// Where the picture goes: the largest whole scale that fits what the window really has,
// in its middle. Asked before every picture, so that a window that the desktop (or no
// desktop at all) has resized is never drawn for the size it used to have.
SDL_Rect picture_place()
{
    int width = screen_width, height = screen_height;
    SDL_GetRendererOutputSize(window.renderer, &width, &height);
    const int scale = std::max(1, std::min(width / screen_width, height / screen_height));
    return SDL_Rect{(width - screen_width * scale) / 2, (height - screen_height * scale) / 2,
                    screen_width * scale, screen_height * scale};
}

// Draws the picture's changed rows, or all of it. Only a renderer that keeps what it drew
// (the software one) may be given a band alone; the others are always given it whole.
void present(const RasterState& picture, bool whole)
{
    const RasterBand changed = take_changed_band(picture, shown_picture, whole);
    if (changed.bottom < changed.top) return;
    const int first = changed.top;
    const int last = changed.bottom;
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < screen_width; ++x)
            frame[y * screen_width + x] = 0xFF000000u | vga_palette[picture.pixels[y][x] & 15];
    const SDL_Rect band{0, first, screen_width, last - first + 1};
    SDL_UpdateTexture(window.texture, &band, &frame[first * screen_width], screen_width * 4);
    const SDL_Rect place = picture_place();
    if (whole || !window.keeps_picture) {
        SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
        SDL_RenderClear(window.renderer);
        SDL_RenderCopy(window.renderer, window.texture, nullptr, &place);
    } else {
        const int scale = place.w / screen_width;
        const SDL_Rect to{place.x, place.y + first * scale, place.w, band.h * scale};
        SDL_RenderCopy(window.renderer, window.texture, &band, &to);
    }
    SDL_RenderPresent(window.renderer);
}

void present_if_changed()
{
    if (!window.must_present && raster.generation == window.shown_generation) return;
    present(raster, window.must_present);
    window.shown_generation = raster.generation;
    window.must_present = false;
}

// A window manager makes a window cover the desktop when asked. Where none runs, nothing
// would (SDL would only believe it had), so the window is moved and sized to the whole
// desktop here, and put back as it was after.
void set_fullscreen(bool fullscreen)
{
    window.fullscreen = fullscreen;
    window.must_present = true;
    if (window.managed) {
        SDL_SetWindowFullscreen(window.sdl_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    if (fullscreen) {
        SDL_GetWindowPosition(window.sdl_window, &window.windowed.x, &window.windowed.y);
        SDL_GetWindowSize(window.sdl_window, &window.windowed.w, &window.windowed.h);
        SDL_Rect desktop{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window.sdl_window)), &desktop) != 0)
            return;
        SDL_SetWindowBordered(window.sdl_window, SDL_FALSE);
        SDL_SetWindowPosition(window.sdl_window, desktop.x, desktop.y);
        SDL_SetWindowSize(window.sdl_window, desktop.w, desktop.h);
    } else {
        SDL_SetWindowSize(window.sdl_window, window.windowed.w, window.windowed.h);
        SDL_SetWindowPosition(window.sdl_window, window.windowed.x, window.windowed.y);
        SDL_SetWindowBordered(window.sdl_window, SDL_TRUE);
    }
}

// Xlib, which SDL has loaded for itself on an X desktop: looked up, not linked.
void* xlib_function(const char* name)
{
    static void* const xlib = SDL_LoadObject("libX11.so.6");
    return xlib != nullptr ? SDL_LoadFunction(xlib, name) : nullptr;
}

// The X display of the window; nullptr on another kind of desktop.
Display* x11_display(SDL_Window* sdl_window)
{
    SDL_SysWMinfo wm{};
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(sdl_window, &wm) == SDL_FALSE || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    return wm.info.x11.display;
}

// The window's title. SDL sets the legacy WM_NAME of X through the C locale, which has no
// Korean: a window list, a pager or xprop that reads WM_NAME rather than _NET_WM_NAME shows
// it garbled. So on X, WM_NAME is set again from the UTF-8 as compound text, which every
// X client reads.
void set_title(SDL_Window* sdl_window, const std::string& title)
{
    SDL_SetWindowTitle(sdl_window, title.c_str());
    SDL_SysWMinfo wm{};
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(sdl_window, &wm) == SDL_FALSE || wm.subsystem != SDL_SYSWM_X11) return;
    using ToTextProperty = int (*)(Display*, char**, int, XICCEncodingStyle, XTextProperty*);
    using SetWMName = void (*)(Display*, Window, XTextProperty*);
    using Free = int (*)(void*);
    const auto to_text = reinterpret_cast<ToTextProperty>(xlib_function("Xutf8TextListToTextProperty"));
    const auto set_name = reinterpret_cast<SetWMName>(xlib_function("XSetWMName"));
    const auto x_free = reinterpret_cast<Free>(xlib_function("XFree"));
    if (to_text == nullptr || set_name == nullptr || x_free == nullptr) return;
    std::string text = title;
    char* list[] = {text.data()};
    XTextProperty property{};
    // Success, or a count of characters that had no compound text (then left out).
    if (to_text(wm.info.x11.display, list, 1, XCompoundTextStyle, &property) < Success) return;
    set_name(wm.info.x11.display, wm.info.x11.window, &property);
    if (property.value != nullptr) x_free(property.value);
}

// F12: the picture as a PNG in the current folder, named by the time, numbered if taken;
// the window's title names it for a few seconds.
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
    const std::string fault = write_png(full_path(name), raster);
    if (!fault.empty()) print_report(fault);
    // Plain ASCII beside the name: SDL converts the title through the C locale on X, and a
    // character it cannot convert there (a dash of typesetting) leaves the title unchanged.
    const std::string title =
        window.title + " - " + (fault.empty() ? name : name + ": " + fault);
    set_title(window.sdl_window, title);
    window.title_note_until = SDL_GetTicks64() + title_note_ms;
}

void end_title_note_when_due()
{
    if (window.title_note_until == 0 || SDL_GetTicks64() < window.title_note_until) return;
    set_title(window.sdl_window, window.title);
    window.title_note_until = 0;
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
        if (event.repeat == 0) set_fullscreen(!window.fullscreen);
        return;
    }
    if (scancode == SDL_SCANCODE_F12) {
        if (event.repeat == 0) save_picture();
        return;
    }
    const KeyRow* row = key_row_for_scancode(scancode);
    if (row == nullptr) return; // Shift, Ctrl, Alt, Caps Lock alone and keys no PC had
    const PcKey pressed = pc_key(*row, modifiers);
    queue_key(window.keys, pressed);
}

// Closing the window with progress unsaved asks first. Y or Enter ends the program; N or
// Esc puts the picture back as it was and play goes on. The game sees none of it.
void ask_before_closing()
{
    draw_close_question(covered);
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
    put_back_covered(covered);
    window.must_present = true;
    present_if_changed();
}

void handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        if (window.showing_fault) end_program(1);
        // Nothing would be lost (just saved, no game begun, the farewell): no question.
        if (!progress_unsaved()) end_program(0);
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
    end_title_note_when_due();
}

// Waits for an event for at most `milliseconds` and takes it and any that follow.
void wait_for_events(int milliseconds)
{
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) handle_event(event);
    pump_events();
}

// A recording that has just stopped says so in the title bar, once.
void note_recording(const std::string& stopped)
{
    if (stopped.empty()) return;
    window.record_note = stopped;
    window.title += window.record_note;
    if (window.sdl_window != nullptr) set_title(window.sdl_window, window.title);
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


// Where there is no sound device, ALSA would tell standard error so in eight lines of its
// own: its messages are dropped, and the player is told once, briefly.
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa()
{
    if (window.alsa_quiet) return;
    window.alsa_quiet = true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa = SDL_LoadObject("libasound.so.2");
    const auto set_handler =
        alsa != nullptr ? reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))
                        : nullptr;
    if (set_handler != nullptr) set_handler(ignore_alsa_message);
}

void open_audio()
{
    if (window.audio != 0 || window.audio_failed) return;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec got{};
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        window.audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    window.audio_rate = got.freq;
    window.audio_failed = window.audio == 0;
    if (window.audio_failed) print_report("no sound device: the game plays on without sound");
}

void close_audio_when_quiet()
{
    if (window.audio == 0 || SDL_GetTicks64() < window.audio_used_until + audio_quiet_ms) return;
    SDL_CloseAudioDevice(window.audio);
    window.audio = 0;
}

// Whether a window manager runs. On X one announces itself on the root window
// (_NET_SUPPORTING_WM_CHECK); other desktops always have one.
bool window_manager_runs(SDL_Window* sdl_window)
{
    Display* display = x11_display(sdl_window);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using RootWindow = Window (*)(Display*);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    const auto intern = reinterpret_cast<InternAtom>(xlib_function("XInternAtom"));
    const auto root = reinterpret_cast<RootWindow>(xlib_function("XDefaultRootWindow"));
    const auto get_property = reinterpret_cast<GetProperty>(xlib_function("XGetWindowProperty"));
    const auto x_free = reinterpret_cast<Free>(xlib_function("XFree"));
    if (display == nullptr || intern == nullptr || root == nullptr || get_property == nullptr ||
        x_free == nullptr)
        return true;
    const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* value = nullptr;
    const bool found = get_property(display, root(display), check, 0, 1, False, AnyPropertyType, &type,
                                    &format, &count, &left, &value) == Success &&
                       count > 0;
    if (value != nullptr) x_free(value);
    return found;
}

// A GL that draws on the processor (as under a virtual X server) costs far more for each
// picture than SDL's own software renderer does for this small one, and creating it costs
// more than the rest of the start together (tens of milliseconds, tens of MiB). So whether
// the desktop's GL can only draw on the processor is told before any GL is created: Mesa's
// own switch for it, or an X server that offers no direct rendering to a GPU (no DRI2, DRI3
// or NVIDIA's GLX), as a virtual X server or a remote desktop offers none.
bool desktop_gl_on_processor(SDL_Window* sdl_window)
{
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced != nullptr && *forced != '\0' && std::strcmp(forced, "0") != 0 &&
        std::strcmp(forced, "false") != 0)
        return true;
    Display* display = x11_display(sdl_window);
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(xlib_function("XQueryExtension"));
    if (display == nullptr || query == nullptr) return false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query(display, extension, &opcode, &event, &error) != 0) return false;
    }
    return true;
}

// A GL renderer created where the probe above saw a GPU may still turn out to draw on the
// processor (a GPU without a GL driver, say): it then gives way as well.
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

SDL_Renderer* create_software_renderer(SDL_Window* sdl_window)
{
    // The window's own pixels, not a GL texture standing in for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* create_renderer(SDL_Window* sdl_window)
{
    if (desktop_gl_on_processor(sdl_window)) return create_software_renderer(sdl_window);
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl_window, -1, 0);
    if (renderer == nullptr || !renders_on_processor(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    return create_software_renderer(sdl_window);
}

// 2 by default, or the scale asked for; less where the desktop has no room for it, with a
// note when the scale asked for is reduced.
int window_scale(const CommandLine& line)
{
    const int wanted = line.scale > 0 ? line.scale : 2;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    int scale = wanted;
    while (scale > 1 && (screen_width * scale > usable.w || screen_height * scale > usable.h)) --scale;
    if (scale < line.scale)
        print_report("--scale " + std::to_string(line.scale) + " does not fit the desktop (" + std::to_string(usable.w) +
                     " x " + std::to_string(usable.h) + "): the window is shown at --scale " + std::to_string(scale));
    return scale;
}

// The game's own icon, for the title bar and the task switcher of desktops that show the
// window's icon rather than the menu entry's.
void set_window_icon(SDL_Window* sdl_window)
{
    constexpr int size = 64;
    const std::vector<uint8_t> colours = draw_icon(size);
    std::vector<Uint32> argb(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        argb[i] = colours[i] == png_clear_colour ? 0 : 0xFF000000u | vga_palette[colours[i]];
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), size, size, 32, size * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return; // the desktop then shows its own
    SDL_SetWindowIcon(sdl_window, icon);
    SDL_FreeSurface(icon);
}

int window_start(const CommandLine& line)
{
    if (!line.record.empty()) {
        std::string stopped;
        const std::string fault = open_recording(window.record, line.record, stopped);
        if (!fault.empty()) {
            print_report(fault);
            return 2;
        }
        note_recording(stopped);
    }
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Ctrl+C in the terminal or a signal from the system ends the program at once; only
    // closing the window asks.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The game reads keys, never composed text, but SDL opens the X input method all the
    // same, and libX11 would parse the locale's whole compose table for it (thousands of
    // lines, a good part of the start).
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        print_report(std::string("cannot open a window: ") + SDL_GetError());
        return 1;
    }
    // With no desktop at all SDL falls back on a driver that shows nothing, and the game
    // would wait unseen for keys that cannot come.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        print_report("cannot open a window: no X or Wayland desktop could be reached");
        SDL_Quit();
        return 1;
    }
    const int scale = window_scale(line);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Another game in this folder plays on too; the player is told, as both save here.
    // A fault report plays no game, so it marks no folder.
    const std::string shared = line.show_fault.empty() ? claim_current_folder() : "";
    if (!shared.empty()) print_report(shared);
    window.title = (shared.empty() ? std::string(game_name) : std::string(game_name) + " " + shared_folder_note) +
                   window.record_note;
    window.sdl_window = SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         screen_width * scale, screen_height * scale, flags);
    if (window.sdl_window != nullptr) {
        set_title(window.sdl_window, window.title);
        set_window_icon(window.sdl_window);
        window.renderer = create_renderer(window.sdl_window);
    }
    if (window.renderer != nullptr)
        window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, screen_width, screen_height);
    if (window.texture == nullptr) {
        print_report(std::string("cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    window.keeps_picture = SDL_GetRendererInfo(window.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetWindowMinimumSize(window.sdl_window, screen_width, screen_height);
    window.managed = window_manager_runs(window.sdl_window);
    if (line.fullscreen) set_fullscreen(true);
    // Keys are read as keys: no input method of the desktop composes anything.
    SDL_StopTextInput();
    window.start_clock = time_of_day();
    window.start_ticks = SDL_GetTicks64();
    window.must_present = true;
    present_if_changed();
    return 0;
}

// The recording has a line for each key wait and each editor call.
void note_key_wait()
{
    note_recording(recording_end_line(window.record));
}

} // namespace

// The platform layer (input/platform.h), as the window carries it out.

Key poll_keyboard()
{
    pump_events();
    present_if_changed();
    const PcKey next = take_key(window.keys);
    if (next.key.length == 0) return next.key;
    window.shift_flags = next.flags;
    note_recording(recording_key(window.record, next.key, next.flags));
    return next.key;
}

uint8_t read_shift_flags()
{
    return window.shift_flags;
}

// The time of day when the window opened, counted on by a clock that never goes back:
// past midnight it goes on beyond 24 hours, and setting the system clock changes nothing.
int32_t clock_hundredths()
{
    return window.start_clock + static_cast<int32_t>((SDL_GetTicks64() - window.start_ticks) / 10);
}

// A square wave; a new tone cuts off what is left of the one before, as on a PC speaker.
void sound_tone(int hz, int ms)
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

void idle_until(int32_t hundredths)
{
    present_if_changed();
    close_audio_when_quiet();
    if (window.keys.count > 0) return;
    const int32_t now = clock_hundredths();
    if (hundredths <= now) return;
    wait_for_events(static_cast<int>(hundredths - now) * 10);
    present_if_changed();
}

void note_read_line(int, int, int)
{
    note_key_wait();
}

void note_line(std::string_view) {}

// The picture shows the field and its cursor.
void note_editing(const EditorNews&) {}

void note_wait_key()
{
    note_key_wait();
}

void report_fault(std::string_view message)
{
    print_file_report(message);
}

void hold_picture(int milliseconds)
{
    present_if_changed();
    const uint64_t until = SDL_GetTicks64() + static_cast<uint64_t>(milliseconds > 0 ? milliseconds : 0);
    for (uint64_t now = SDL_GetTicks64(); now < until; now = SDL_GetTicks64()) {
        wait_for_events(static_cast<int>(until - now));
        present_if_changed();
    }
}

void end_program(int status)
{
    recording_close(window.record);
    if (window.audio != 0) SDL_CloseAudioDevice(window.audio);
    SDL_Quit();
    std::fflush(stdout);
    std::exit(status);
}

namespace {

// A text from outside the program in Johab, for the screen: each character that Johab
// has no form for shows as '?', so a path of any letters is still shown in its place.
std::string johab_for_screen(std::string_view utf8)
{
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, utf8.size() - i);
        char johab[4];
        const long got = johab::from_utf8(utf8.data() + i, length, johab);
        // Only the line end of the control characters is kept: the console draws no other.
        if (got > 0 && (lead >= 0x20 || lead == '\n') && lead != 0x7F) {
            out.append(johab, static_cast<std::size_t>(got));
        } else {
            out += '?';
        }
        i += length;
    }
    return out;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int quadh_window_main(const CommandLine& line)
{
    prepare_process(); // done by the program already; the module holds to it on its own
    if (const int status = window_start(line); status != 0) return status;
    if (!line.show_fault.empty()) {
        window.showing_fault = true;
        show_fault_text(johab_for_screen(line.show_fault));
    }
    start_program();
}
