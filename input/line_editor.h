#pragma once
// The line editor taken apart into its start and its passes, for read_line itself and for
// whoever needs to stop between two passes (tests of the picture, the benchmark).
#include <cstdint>
#include <string>
#include <string_view>

// The working values of one read_line call; the syllable in progress is in `input`.
struct LineState {
    int16_t column; // first cell of the field, 1-based
    int16_t row;
    int16_t foreground;
    int16_t background;
    int16_t max_length; // width of the field in cells
    std::string text;   // the committed text
    int16_t position;   // its length in bytes, which is its width in cells
    bool cursor_shown;  // the cursor cell is drawn inverted
    int32_t blink_time; // clock of the last blink, hundredths of a second
};

// Start of a call: empty syllable, blink clock, the field blanked and the initial text shown.
void begin_line(LineState& line, int16_t column, int16_t row, int16_t foreground, int16_t background,
                std::string_view initial_text, int16_t max_length);
// One pass of the editing loop: one poll, the blink, at most one key. True once Enter has
// ended the line; line.text is then the answer.
bool edit_pass(LineState& line);
// The clock reading at which the next blink is due.
int32_t next_blink_time(const LineState& line);
