#pragma once
// The line editor as a transition: one pass of the editing loop (the clock read, at most
// one key) taken from the syllable in progress and the line's record to what they become,
// what the pass commits to the text, and the console operations that show it. It draws
// nothing, polls nothing and reads no record of the run; read_line carries the steps out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/input.h"

// The working values of one read_line call; the syllable in progress is in InputState.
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

// What one poll found: the clock, and the key with the shift-state byte that came with it.
struct EditorInput {
    int32_t now;
    Key key;             // length 0: no key, the clock alone
    uint8_t shift_flags; // read_shift_flags() after the poll
};

enum class EditorOpKind : uint8_t {
    draw_run,    // the `length` (1 or 2) bytes of `bytes` at field cell `cell`
    draw_text,   // the text's first `length` bytes, from the field's first cell
    draw_blanks, // `length` spaces from field cell `cell`
    invert,      // the field cell `cell` inverted
    tone,        // a tone of `hz` for `ms`
};

// One thing the editor does to the console or the speaker. Field cells count from 0 at the
// field's first cell; a cell wraps as 16-bit, as the column it becomes does.
struct EditorOp {
    EditorOpKind kind;
    int16_t cell;
    int32_t length;
    char bytes[2];
    int16_t hz;
    int16_t ms;
};

// A pass does at most eight things: a blink over a syllable in progress (its two cells,
// which leaves no cursor to hide), then a key typed in Korean that is no letter, with the
// syllable committed and refused (the syllable, the text, two blanks) and the character
// typed and refused (the character, the text, two blanks).
inline constexpr int editor_op_capacity = 8;

struct EditorOps {
    EditorOp items[editor_op_capacity];
    int count;
};

// A pass's outcome. The text after it is the first `kept` bytes of the text before it,
// then the `committed_length` bytes of `committed`; a draw_text operation draws a first
// part of that text, as it stood when the operation was made.
struct EditorStep {
    InputState input; // the mode and the syllable in progress after the pass
    int16_t position;
    bool cursor_shown;
    int32_t blink_time;
    std::size_t kept;
    char committed[3]; // a syllable, a character, or a syllable and then a character
    uint8_t committed_length;
    char in_progress[2]; // the Johab code of the syllable in progress, high byte first...
    uint8_t in_progress_length; // ...2 while one is in progress, else 0
    bool done; // Enter ended the line: the text is the answer
    EditorOps ops;
};

// The record at the start of a call: the initial text cut to the field, no cursor, the
// blink clock at `now`.
LineState open_line(int16_t column, int16_t row, int16_t foreground, int16_t background,
                    std::string_view initial_text, int16_t max_length, int32_t now);
// The start of a call as a step: the syllable emptied (the mode kept), the field blanked
// and the initial text shown.
EditorStep open_step(const InputState& state, const LineState& line);
// One pass: the blink when it is due, then the key.
EditorStep step_editor(const InputState& state, const LineState& line, const EditorInput& event);
// Makes the step's new state the current one; its operations are left to carry out.
void take_step(InputState& state, LineState& line, const EditorStep& step);
// What a step means outside the picture (input/platform.h), from the state and the line
// it was taken from.
EditorNews editor_news(const InputState& state, const LineState& line, const EditorStep& step);
// The clock reading at which the next blink is due.
int32_t next_blink_time(const LineState& line);
