#pragma once
// What a screen reader is told of the console at a prompt: a new screen (one filled whole
// since it was last told) in reading order, otherwise only the rows that changed, and then
// the prompt's own row, so that the question is heard last. The text is the console's own
// (screen_as_text), each row trimmed of its blanks; an empty row is not said.
#include <cstdint>
#include <string>
#include <vector>

#include "console/vocabulary.h"

struct ScreenReading {
    std::string rows[screen_rows]; // each row as it read when the screen was last told
    uint32_t whole_fills;          // screen_text.whole_fills then
    bool told;                     // whether anything was told yet
};

// The lines to say at a prompt on `prompt_row` (1-based: a field's row, or the console's
// cursor row at a key wait; a row off the screen has no line), top to bottom, and notes the
// screen as told. Nothing where nothing changed since the screen was last told.
std::vector<std::string> read_screen(ScreenReading& reading, int prompt_row);
