// The fuzz targets' host: see fuzz_host.h.
#include "fuzz_host.h"

#include <cstdlib>
#include <cstring>
#include <string_view>


FuzzHostState fuzz_host;


void fuzz_host_reset()
{
    fuzz_host.stream = nullptr;
    fuzz_host.stream_left = 0;
    fuzz_host.flags = 0;
    fuzz_host.clock = 3600000;
    for (int i = 0; i < 3; ++i) {
        fuzz_host.files[i].clear();
        fuzz_host.present[i] = false;
    }
    fuzz_host.report.clear();
    fuzz_host.waits = 0;
    fuzz_host.polls_past_end = 0;
    fuzz_host.polls_past_end_allowed = 10000;
}

uint8_t take_byte()
{
    if (fuzz_host.stream_left == 0) return 0;
    --fuzz_host.stream_left;
    return *fuzz_host.stream++;
}

// Three bytes a poll. The first picks the kind: its low three bits none, a letter (three
// ways in eight, so that the Korean automaton gets most of the keys), any one byte,
// Backspace, space, or a two-byte key; 31 in its high bits is Enter. The second is the
// key's byte. The third holds the Shift bits (0, 1), Caps Lock (2) and the hundredths that
// pass at this poll (bits 3 ... 7).
Key poll_keyboard()
{
    if (fuzz_host.stream_left < 3) {
        // A program that asks on and on after the input (a menu that takes Enter as no
        // answer) is ended as a scripted run is when its keys run out.
        if (++fuzz_host.polls_past_end > fuzz_host.polls_past_end_allowed) throw ProgramEnd{3};
        fuzz_host.stream_left = 0;
        fuzz_host.clock += 1;
        fuzz_host.flags = 0;
        return enter_key;
    }
    const uint8_t kind = take_byte();
    const uint8_t byte = take_byte();
    const uint8_t extra = take_byte();
    fuzz_host.clock += extra >> 3;
    fuzz_host.flags = static_cast<uint8_t>((extra & 3) | (extra & 4 ? 0x40 : 0));
    if (kind >> 3 == 31) return enter_key;
    switch (kind & 7) {
    case 0: return {0, {0, 0}};
    case 1:
    case 2:
    case 3: {
        const int letter = byte % 52;
        return {1, {static_cast<uint8_t>(letter < 26 ? 'a' + letter : 'A' + letter - 26), 0}};
    }
    case 4: return {1, {byte, 0}};
    case 5: return {1, {8, 0}};
    case 6: return {1, {' ', 0}};
    default: return {2, {0, byte}};
    }
}

uint8_t read_shift_flags() { return fuzz_host.flags; }
int32_t clock_hundredths() { return fuzz_host.clock; }
void sound_tone(int, int) {}
void idle_until(int32_t) {}
void note_read_line(int, int, int) { ++fuzz_host.waits; }
void note_line(std::string_view) {}
void note_editing(const EditorNews&) {}
void note_wait_key() { ++fuzz_host.waits; }
void report_fault(std::string_view message) { fuzz_host.report.assign(message); }
void end_program(int status) { throw ProgramEnd{status}; }
void hold_picture(int) {}
