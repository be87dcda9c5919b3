#pragma once
// The line editor's loop taken apart into its start and its passes, for read_line itself
// and for whoever needs to stop between two passes (tests of the picture, the benchmark).
#include <cstdint>
#include <string_view>

#include "input/editor_step.h"

// Start of a call: the record, the syllable emptied, the field blanked and the initial text shown.
LineState begin_line(int16_t column, int16_t row, int16_t foreground, int16_t background,
                     std::string_view initial_text, int16_t max_length);
// One pass of the editing loop: one poll, its step, and the step's operations carried out.
// True once Enter has ended the line; line.text is then the answer.
bool edit_pass(LineState& line);
// Does on the console and the speaker what a step says, in its order. The line is the
// record after the step, whose text the step's draw_text operations draw from.
void carry_out(const LineState& line, const EditorOps& ops);
