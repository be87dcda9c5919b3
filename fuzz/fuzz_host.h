#pragma once
// The platform layer and the disk as the fuzz targets play them: keys, shift flags and
// clock steps are decoded from the fuzz input as the program polls; files are held in
// memory (fuzz_files.cpp; the whole-game target uses the real disk code instead); the end
// of the program is thrown as ProgramEnd, so that one input can run the program into a
// fatal report and the next one start afresh.
#include <cstdint>
#include <string>

#include "input/platform.h"

struct FuzzHostState {
    const uint8_t* stream;     // the input not yet used; three bytes a poll
    std::size_t stream_left;
    uint8_t flags;
    int32_t clock;
    std::string files[3];      // pl.dat, game.dat, quadh.sav
    bool present[3];
    std::string report;        // the last report_fault message
    int waits;                 // wait_key and read_line calls that were started
    int polls_past_end;        // polls since the input was used up
    int polls_past_end_allowed; // then the program ends (10000 unless a target sets it)
};

extern FuzzHostState fuzz_host;

// Thrown by end_program.
struct ProgramEnd {
    int status;
};

// A fresh host: no keys, clock at 10:00, no files.
void fuzz_host_reset();
// The next input byte, 0 once the input is used up.
uint8_t take_byte();
// Once the input is used up every poll hands over Enter, so that every wait ends; after
// fuzz_host.polls_past_end_allowed of them the program ends (ProgramEnd with status 3).
inline constexpr Key enter_key = {1, {13, 0}};

