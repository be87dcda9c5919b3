// The Windows window host: the picture from a palette DIB section scaled by a whole number
// with sharp pixels, the keyboard read by scancode as a US PC keyboard whatever the
// desktop's layout, the clock, the tone through waveOut, and the player's own keys (full
// screen, picture to file, closing the window). It carries out the platform layer
// (input/platform.h) inside the window module quadh-window.dll, whose one entry is at the
// end; it behaves as the SDL window does (host/window/window.cpp).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <imm.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "console/raster.h"
#include "game/flow.h"
#include "game/progress.h"
#include "host/common/desktop_window.h"
#include "host/common/icon.h"
#include "host/common/key_script.h"
#include "host/common/key_queue.h"
#include "host/common/keymap.h"
#include "host/common/png.h"
#include "host/common/recording.h"
#include "host/common/report.h"
#include "host/common/scancode_set1.h"
#include "host/disk/disk.h"
#include "host/disk/file_system.h"
#include "host/disk/replace_file.h"
#include "host/disk/utf16.h"
#include "host/window/window.h"
#include "input/platform.h"

namespace {

constexpr int tone_rate = 44100;
constexpr wchar_t window_class[] = L"quadh-window";

// The answer to the close question while it is asked.
enum class CloseAnswer : uint8_t { none, close, stay };

struct WindowState {
    HWND hwnd;
    HDC picture_dc; // a memory DC with the DIB section selected
    HBITMAP dib;
    uint8_t* dib_pixels; // top-down rows of colour numbers, 640 bytes each
    uint32_t shown_generation;
    bool must_present;
    bool fullscreen;
    WINDOWPLACEMENT windowed; // the window before full screen
    LONG windowed_style;
    std::wstring title; // the game's name, and a note where another game shares the folder
    uint64_t title_note_until; // GetTickCount64; 0: the title is window.title alone
    bool close_asked;          // the window was asked to close: the pump asks the player
    bool asking;               // the close question is on view
    CloseAnswer close_answer;
    KeyQueue keys; // taken from the system, not yet handed to the game
    uint8_t shift_flags; // of the key last handed over
    int32_t start_clock; // time of day when the window opened, hundredths
    uint64_t start_ticks;
    HWAVEOUT audio; // nullptr: closed
    bool audio_failed;
    WAVEHDR tone_header;
    std::vector<int16_t> tone_samples;
    uint64_t audio_used_until;
    Recording record; // --record
};

WindowState window{};

// The close question is drawn over the screen, which is put back byte for byte after.
CoveredScreen covered;

// What the window shows, to find the rows that changed since.
RasterState shown_picture;

struct Place {
    int x, y, scale;
};

// The largest whole scale that fits the window's client area, in its middle; asked before
// every picture, so a window the desktop has resized is never drawn for its old size.
Place picture_place()
{
    RECT client{};
    GetClientRect(window.hwnd, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int scale = std::max(1, std::min(width / screen_width, height / screen_height));
    return Place{(width - screen_width * scale) / 2, (height - screen_height * scale) / 2, scale};
}

// Rows first ... last of the DIB to the window at its scale; with `whole` the black
// borders around the picture too.
void draw_rows(HDC dc, int first, int last, bool whole)
{
    const Place place = picture_place();
    if (whole) {
        RECT client{};
        GetClientRect(window.hwnd, &client);
        const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT borders[] = {
            {0, 0, client.right, place.y},
            {0, place.y + screen_height * place.scale, client.right, client.bottom},
            {0, place.y, place.x, place.y + screen_height * place.scale},
            {place.x + screen_width * place.scale, place.y, client.right, place.y + screen_height * place.scale},
        };
        for (const RECT& border : borders)
            if (border.right > border.left && border.bottom > border.top) FillRect(dc, &border, black);
    }
    StretchBlt(dc, place.x, place.y + first * place.scale, screen_width * place.scale,
               (last - first + 1) * place.scale, window.picture_dc, 0, first, screen_width, last - first + 1,
               SRCCOPY);
}

// Copies the picture's changed rows into the DIB and draws them, or all of it.
void present(const RasterState& picture, bool whole)
{
    const RasterBand changed = take_changed_band(picture, shown_picture, whole);
    if (changed.bottom < changed.top) return;
    GdiFlush(); // GDI may still be reading the DIB
    for (int y = changed.top; y <= changed.bottom; ++y)
        std::memcpy(window.dib_pixels + static_cast<std::size_t>(y) * screen_width, picture.pixels[y],
                    screen_width);
    const HDC dc = GetDC(window.hwnd);
    draw_rows(dc, changed.top, changed.bottom, whole);
    ReleaseDC(window.hwnd, dc);
}

void present_if_changed()
{
    if (!window.must_present && raster.generation == window.shown_generation) return;
    present(raster, window.must_present);
    window.shown_generation = raster.generation;
    window.must_present = false;
}

// Full screen is a borderless window over the whole monitor it is on; leaving it puts the
// window back where and as large as it was.
void set_fullscreen(bool fullscreen)
{
    if (fullscreen == window.fullscreen) return;
    window.fullscreen = fullscreen;
    window.must_present = true;
    if (fullscreen) {
        window.windowed.length = sizeof window.windowed;
        GetWindowPlacement(window.hwnd, &window.windowed);
        window.windowed_style = GetWindowLongW(window.hwnd, GWL_STYLE);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window.hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
        SetWindowLongW(window.hwnd, GWL_STYLE, (window.windowed_style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
        const RECT& all = monitor.rcMonitor;
        SetWindowPos(window.hwnd, HWND_TOP, all.left, all.top, all.right - all.left, all.bottom - all.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        SetWindowLongW(window.hwnd, GWL_STYLE, window.windowed_style);
        SetWindowPlacement(window.hwnd, &window.windowed);
        SetWindowPos(window.hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    InvalidateRect(window.hwnd, nullptr, FALSE);
}

bool file_exists(const std::string& name)
{
    return GetFileAttributesW(wide_from_utf8(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// F12: the picture as a PNG in the current folder, named by the time, numbered if taken;
// the window's title names it for a few seconds.
void save_picture()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "quadh-%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    std::string name = std::string(stamp) + ".png";
    for (int n = 2; file_exists(name); ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    const std::string fault = write_png(name, raster);
    if (!fault.empty()) print_report(fault);
    const std::wstring title = window.title + L" - " + wide_from_utf8(fault.empty() ? name : name + ": " + fault);
    SetWindowTextW(window.hwnd, title.c_str());
    window.title_note_until = GetTickCount64() + title_note_ms;
}

void end_title_note_when_due()
{
    if (window.title_note_until == 0 || GetTickCount64() < window.title_note_until) return;
    SetWindowTextW(window.hwnd, window.title.c_str());
    window.title_note_until = 0;
}

bool held(int virtual_key)
{
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

bool locked(int virtual_key)
{
    return (GetKeyState(virtual_key) & 1) != 0;
}

// The modifiers as they stood at the key's message (GetKeyState follows the messages).
unsigned current_modifiers()
{
    unsigned modifiers = 0;
    if (held(VK_RSHIFT)) modifiers |= mod_right_shift;
    if (held(VK_LSHIFT)) modifiers |= mod_left_shift;
    if (held(VK_CONTROL)) modifiers |= mod_ctrl;
    if (held(VK_MENU)) modifiers |= mod_alt;
    if (locked(VK_NUMLOCK)) modifiers |= mod_num_lock;
    if (locked(VK_CAPITAL)) modifiers |= mod_caps_lock;
    return modifiers;
}

// The key table's scancode of a key message: by the PC scan code and its extended bit,
// which name the physical key whatever the layout; the 한/영 key by its virtual key too,
// as a Korean layout reports right Alt as that key.
int usage_of(WPARAM virtual_key, LPARAM info)
{
    if (virtual_key == VK_HANGUL) return scancode_lang1;
    const int code = static_cast<int>((info >> 16) & 0xFF) | ((info & (1 << 24)) != 0 ? set1_extended : 0);
    return usage_for_set1(code);
}

bool is_row(const KeyRow* row, const char* code)
{
    return row != nullptr && std::strcmp(row->code, code) == 0;
}

// A key down (WM_KEYDOWN or WM_SYSKEYDOWN): the player's own keys, the close question's
// answer, or a key for the game. Returns false for a key the system is to have (Alt+F4).
bool take_key_message(WPARAM virtual_key, LPARAM info)
{
    const bool repeat = (info & (1 << 30)) != 0;
    const KeyRow* row = key_row_for_scancode(usage_of(virtual_key, info));
    const unsigned modifiers = current_modifiers();
    const bool enter = row != nullptr && row->plain == '\r'; // either Enter key
    if (window.asking) {
        if (enter || is_row(row, "KeyY")) window.close_answer = CloseAnswer::close;
        if (is_row(row, "KeyN") || is_row(row, "Escape")) window.close_answer = CloseAnswer::stay;
        return true;
    }
    if (virtual_key == VK_F4 && (modifiers & mod_alt) != 0) return false;
    if ((enter && (modifiers & mod_alt) != 0) || is_row(row, "F11")) {
        if (!repeat) set_fullscreen(!window.fullscreen);
        return true;
    }
    if (is_row(row, "F12")) {
        if (!repeat) save_picture();
        return true;
    }
    if (row == nullptr) return true; // Shift, Ctrl, Alt, Caps Lock alone and keys no PC had
    const PcKey pressed = pc_key(*row, modifiers);
    queue_key(window.keys, pressed);
    return true;
    return true;
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (take_key_message(wparam, lparam)) return 0;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_CHAR:
        return 0; // no menu of the system's opens on Alt or F10, and nothing beeps
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    // The system's input method composes nothing here: the game's own editor does.
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_CHAR:
    case WM_IME_NOTIFY:
    case WM_IME_REQUEST:
    case WM_IME_SETCONTEXT:
        return 0;
    case WM_SETCURSOR:
        // The game is played with the keys alone: no pointer over its picture. The frame
        // keeps the system's pointers, for its buttons and edges.
        if (LOWORD(lparam) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_ERASEBKGND:
        return 1; // the picture and its borders are drawn whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(hwnd, &paint);
        if (window.picture_dc != nullptr) draw_rows(dc, 0, screen_height - 1, true);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_GETMINMAXINFO: {
        // The client area never smaller than the picture at scale 1.
        RECT frame{0, 0, screen_width, screen_height};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)), FALSE, 0);
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        limits->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
        return 0;
    }
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_CLOSE:
        window.close_asked = true; // asked by the pump, outside the system's own call
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void dispatch_waiting_messages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (message.message == WM_QUIT) end_program(0);
        DispatchMessageW(&message);
    }
}

// Waits for a message for at most `milliseconds` (INFINITE: until one comes).
void wait_for_message(DWORD milliseconds)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

// Closing the window with progress unsaved asks first. Y or Enter ends the program; N or
// Esc puts the picture back as it was and play goes on. The game sees none of it.
void ask_before_closing()
{
    window.close_asked = false;
    window.asking = true;
    window.close_answer = CloseAnswer::none;
    draw_close_question(covered);
    present(raster, true);
    while (window.close_answer == CloseAnswer::none) {
        wait_for_message(INFINITE);
        dispatch_waiting_messages();
        window.close_asked = false; // asked again while asking: the same question
    }
    window.asking = false;
    if (window.close_answer == CloseAnswer::close) end_program(0);
    put_back_covered(covered);
    window.must_present = true;
    present_if_changed();
}

void pump_messages()
{
    dispatch_waiting_messages();
    if (window.close_asked) {
        // Nothing would be lost (just saved, no game begun, the farewell): no question.
        if (!progress_unsaved()) end_program(0);
        ask_before_closing();
    }
    end_title_note_when_due();
}

// A recording that has just stopped says so in the title bar from here on.
void note_recording(const std::string& stopped)
{
    if (stopped.empty()) return;
    window.title += wide_from_utf8(stopped);
    if (window.hwnd != nullptr && window.title_note_until == 0) SetWindowTextW(window.hwnd, window.title.c_str());
}

// The recording has a line for each key wait and each editor call.
void note_key_wait()
{
    note_recording(recording_end_line(window.record));
}

int32_t time_of_day()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return (now.wHour * 3600 + now.wMinute * 60 + now.wSecond) * 100 + now.wMilliseconds / 10;
}

void open_audio()
{
    if (window.audio != nullptr || window.audio_failed) return;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = tone_rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = tone_rate * 2;
    if (waveOutOpen(&window.audio, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        window.audio = nullptr;
        window.audio_failed = true;
        print_report("no sound device: the game plays on without sound");
    }
}

// Stops what is left of the tone and gives its buffer back.
void stop_tone()
{
    if (window.audio == nullptr) return;
    waveOutReset(window.audio);
    if ((window.tone_header.dwFlags & WHDR_PREPARED) != 0)
        waveOutUnprepareHeader(window.audio, &window.tone_header, sizeof window.tone_header);
    window.tone_header = WAVEHDR{};
}

void close_audio()
{
    if (window.audio == nullptr) return;
    stop_tone();
    waveOutClose(window.audio);
    window.audio = nullptr;
}

void close_audio_when_quiet()
{
    if (window.audio != nullptr && GetTickCount64() >= window.audio_used_until + audio_quiet_ms) close_audio();
}

// The game's own icon, `size` pixels square, for the title bar and the task switcher.
HICON make_icon(int size)
{
    const std::vector<uint8_t> colours = draw_icon(size);
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size;
    header.bV5Height = -size; // top-down
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                            nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    auto* argb = static_cast<uint32_t*>(bits);
    for (std::size_t i = 0; i < colours.size(); ++i)
        argb[i] = colours[i] == png_clear_colour ? 0 : 0xFF000000u | vga_palette[colours[i]];
    const HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    const HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// The picture's DIB section: 8 bits a pixel, the 16 colours of the palette, rows top down,
// selected into a memory DC from which the window is drawn.
bool make_picture_dib()
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[palette::colour_count];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = screen_width;
    info.header.biHeight = -screen_height; // top-down: a row's number is its place
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = palette::colour_count;
    for (int i = 0; i < palette::colour_count; ++i)
        info.colours[i] = RGBQUAD{static_cast<BYTE>(vga_palette[i] & 0xFF), static_cast<BYTE>(vga_palette[i] >> 8 & 0xFF),
                                  static_cast<BYTE>(vga_palette[i] >> 16 & 0xFF), 0};
    const HDC screen = GetDC(nullptr);
    window.picture_dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    window.dib = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (window.picture_dc == nullptr || window.dib == nullptr) return false;
    window.dib_pixels = static_cast<uint8_t*>(bits);
    SelectObject(window.picture_dc, window.dib);
    return true;
}

// The window's outer size for a client area holding the picture at `scale`.
SIZE outer_size(int scale)
{
    RECT frame{0, 0, screen_width * scale, screen_height * scale};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// 2 by default, or the scale asked for; less where the desktop's work area has no room
// for it with the window's frame, with a note when the scale asked for is reduced.
int window_scale(const CommandLine& line, const RECT& work)
{
    const int wanted = line.scale > 0 ? line.scale : 2;
    const int width = work.right - work.left, height = work.bottom - work.top;
    int scale = wanted;
    for (; scale > 1; --scale) {
        const SIZE outer = outer_size(scale);
        if (outer.cx <= width && outer.cy <= height) break;
    }
    if (scale < line.scale)
        print_report("--scale " + std::to_string(line.scale) + " does not fit the desktop (" + std::to_string(width) +
                     " x " + std::to_string(height) + "): the window is shown at --scale " + std::to_string(scale));
    return scale;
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
    // Pixels are the screen's own, not stretched by the system on a high-DPI desktop.
    SetProcessDPIAware();
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_kind{};
    window_kind.cbSize = sizeof window_kind;
    window_kind.lpfnWndProc = window_procedure;
    window_kind.hInstance = module;
    window_kind.hIcon = make_icon(GetSystemMetrics(SM_CXICON));
    window_kind.hIconSm = make_icon(GetSystemMetrics(SM_CXSMICON));
    window_kind.lpszClassName = window_class;
    if (RegisterClassExW(&window_kind) == 0 || !make_picture_dib()) {
        print_report("cannot open a window: " + windows_error_words(GetLastError()));
        return 1;
    }
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int scale = window_scale(line, work);
    // Another game in this folder plays on too; the player is told, as both save here.
    const std::string shared = claim_current_folder();
    if (!shared.empty()) print_report(shared);
    window.title = wide_from_utf8(shared.empty() ? std::string(game_name) : std::string(game_name) + " " + shared_folder_note);
    const SIZE outer = outer_size(scale);
    const int x = work.left + std::max(0L, (work.right - work.left - outer.cx) / 2);
    const int y = work.top + std::max(0L, (work.bottom - work.top - outer.cy) / 2);
    window.hwnd = CreateWindowExW(0, window_class, window.title.c_str(), WS_OVERLAPPEDWINDOW, x, y, outer.cx,
                                  outer.cy, nullptr, nullptr, module, nullptr);
    if (window.hwnd == nullptr) {
        print_report("cannot open a window: " + windows_error_words(GetLastError()));
        return 1;
    }
    // Keys are read as keys: the system's input method composes nothing for this window.
    ImmAssociateContextEx(window.hwnd, nullptr, 0);
    ShowWindow(window.hwnd, SW_SHOWNORMAL);
    if (line.fullscreen) set_fullscreen(true);
    window.start_clock = time_of_day();
    window.start_ticks = GetTickCount64();
    window.must_present = true;
    present_if_changed();
    return 0;
}

} // namespace

// The platform layer (input/platform.h), as the window carries it out.

Key poll_keyboard()
{
    pump_messages();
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
    return window.start_clock + static_cast<int32_t>((GetTickCount64() - window.start_ticks) / 10);
}

// A square wave; a new tone cuts off what is left of the one before, as on a PC speaker.
void sound_tone(int hz, int ms)
{
    if (hz <= 0 || ms <= 0) return;
    open_audio();
    if (window.audio == nullptr) return;
    stop_tone();
    window.audio_used_until = GetTickCount64() + static_cast<uint64_t>(ms);
    const int count = tone_rate * ms / 1000;
    window.tone_samples.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        window.tone_samples[static_cast<std::size_t>(i)] = static_cast<int16_t>(
            (static_cast<long long>(i) * hz * 2 / tone_rate) % 2 == 0 ? tone_amplitude : -tone_amplitude);
    window.tone_header.lpData = reinterpret_cast<LPSTR>(window.tone_samples.data());
    window.tone_header.dwBufferLength = static_cast<DWORD>(window.tone_samples.size() * sizeof(int16_t));
    if (waveOutPrepareHeader(window.audio, &window.tone_header, sizeof window.tone_header) == MMSYSERR_NOERROR)
        waveOutWrite(window.audio, &window.tone_header, sizeof window.tone_header);
}

void idle_until(int32_t hundredths)
{
    present_if_changed();
    close_audio_when_quiet();
    if (window.keys.count > 0) return;
    const int32_t now = clock_hundredths();
    if (hundredths <= now) return;
    wait_for_message(static_cast<DWORD>(hundredths - now) * 10);
    pump_messages();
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
    const uint64_t until = GetTickCount64() + static_cast<uint64_t>(milliseconds > 0 ? milliseconds : 0);
    for (uint64_t now = GetTickCount64(); now < until; now = GetTickCount64()) {
        wait_for_message(static_cast<DWORD>(until - now));
        pump_messages();
        present_if_changed();
    }
}

void end_program(int status)
{
    recording_close(window.record);
    close_audio();
    std::fflush(stdout);
    std::exit(status);
}

extern "C" __declspec(dllexport) int quadh_window_main(const CommandLine& line)
{
    if (const int status = window_start(line); status != 0) return status;
    start_program();
}
