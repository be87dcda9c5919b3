// Stand-ins for the window's side in programs built without a window (the tests and the
// benchmarks). The window host defines the same functions; a program that links it never
// takes this file from the library. Nothing sets HostKind::window here, so none is reached.
#include <cstdlib>

#include "host/host.h"

Key window_poll_keyboard()
{
    std::abort();
}
uint8_t window_shift_flags()
{
    std::abort();
}
int32_t window_clock()
{
    std::abort();
}
void window_tone(int, int)
{
    std::abort();
}
void window_idle_until(int32_t)
{
    std::abort();
}
void window_note_key_wait()
{
    std::abort();
}
void window_hold_picture(int)
{
    std::abort();
}
void window_end()
{
    std::abort();
}
