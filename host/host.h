#pragma once
// Inside the host: which run this is, and the two sides that carry out the platform layer
// of input/platform.h (host/platform.cpp picks the side).
#include <cstdint>

#include "input/platform.h"

enum class HostKind : uint8_t { headless, window };

struct HostState {
    HostKind kind;
};

extern HostState host;

// The scripted run (host/headless.cpp).
Key headless_poll_keyboard();
uint8_t headless_shift_flags();
int32_t headless_clock();

// The window (host/window.cpp). A program built without a window links
// host/window_absent.cpp instead, whose stand-ins are never reached.
Key window_poll_keyboard();
uint8_t window_shift_flags();
int32_t window_clock();
void window_tone(int hz, int ms);
void window_idle_until(int32_t hundredths);
void window_note_key_wait();
void window_hold_picture(int milliseconds);
void window_end();
