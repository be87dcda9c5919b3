// The platform layer of input/platform.h, carried out by the side of the run in force:
// the scripted run or the window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/headless.h"
#include "host/host.h"
#include "host/trace.h"

HostState host{HostKind::headless};

Key poll_keyboard()
{
    return host.kind == HostKind::window ? window_poll_keyboard() : headless_poll_keyboard();
}

uint8_t read_shift_flags()
{
    return host.kind == HostKind::window ? window_shift_flags() : headless_shift_flags();
}

int32_t clock_hundredths()
{
    return host.kind == HostKind::window ? window_clock() : headless_clock();
}

void sound_tone(int hz, int ms)
{
    trace_tone(hz, ms);
    if (host.kind == HostKind::window) window_tone(hz, ms);
}

// The scripted clock moves only when polled: there is nothing to wait for.
void idle_until(int32_t hundredths)
{
    if (host.kind == HostKind::window) window_idle_until(hundredths);
}

void note_read_line(int column, int row, int max_length)
{
    trace_read_line(column, row, max_length);
    if (host.kind == HostKind::window) window_note_key_wait();
}

void note_line(std::string_view text)
{
    trace_line(text);
}

void note_wait_key()
{
    trace_wait_key();
    if (host.kind == HostKind::window) window_note_key_wait();
}

void report_fault(std::string_view message)
{
    std::fprintf(stderr, "quadh: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

void end_program(int status)
{
    trace_exit(status);
    if (host.kind == HostKind::window) window_end();
    trace_stop();
    std::fflush(stdout);
    std::exit(status);
}

void hold_picture(int milliseconds)
{
    if (host.kind == HostKind::window) window_hold_picture(milliseconds);
}
