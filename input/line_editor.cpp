// The line editor: one line of Johab text typed into a field, in English or, on the two-set
// layout, in Korean; a blinking cursor; Enter hands the text back. Each pass polls, takes
// its step (input/editor_step.h) and carries out what the step says.
#include "input/line_editor.h"

#include <string>

#include "console/console.h"
#include "console/glyph.h"
#include "console/int16.h"
#include "input/input.h"

// Runs the editing of one line as a loop around computed steps: begin_line opens the field, then
// each edit_pass polls once, computes an EditorStep, makes it current and carries it out, until
// Enter ends the line. The syllable in progress lives in the global input, the committed text in
// the caller's LineState. Text is drawn from the record after the step, so take_step has to run
// before carry_out.
void carry_out(const LineState& line, const EditorOps& ops)
{
    for (int i = 0; i < ops.count; ++i) {
        const EditorOp& op = ops.items[i];
        const int16_t column = wrap16(line.column + op.cell);
        switch (op.kind) {
        case EditorOpKind::draw_run:
            draw_text_run(column, line.row, line.foreground, line.background,
                          std::string_view(op.bytes, static_cast<std::size_t>(op.length)));
            break;
        case EditorOpKind::draw_text:
            draw_text_run(column, line.row, line.foreground, line.background,
                          std::string_view(line.text).substr(0, static_cast<std::size_t>(op.length)));
            break;
        case EditorOpKind::draw_blanks:
            draw_text_run(column, line.row, line.foreground, line.background,
                          std::string(static_cast<std::size_t>(op.length), ' '));
            break;
        case EditorOpKind::invert:
            // The field's column and row are 1-based, the inverted cell is 0-based: column 5 with
            // cell 3 gives 8, passed as 7.
            invert_cell(wrap16(column - 1), wrap16(line.row - 1));
            break;
        case EditorOpKind::tone:
            sound_tone(op.hz, op.ms);
            break;
        }
    }
}

LineState begin_line(int16_t column, int16_t row, int16_t foreground, int16_t background,
                     std::string_view initial_text, int16_t max_length)
{
    LineState line = open_line(column, row, foreground, background, initial_text, max_length, clock_hundredths());
    const EditorStep step = open_step(input, line);
    // The emptied state is passed as the earlier one, so a syllable left over from a previous call
    // does not count as a change.
    const EditorNews news = editor_news(step.input, line, step); // the field as it opens
    take_step(input, line, step);
    carry_out(line, step.ops);
    note_editing(news);
    return line;
}

bool edit_pass(LineState& line)
{
    const Key key = poll_keyboard();
    // The poll has to come first: a scripted clock steps in it, and the shift byte belongs to the
    // key it handed over.
    const EditorInput event{clock_hundredths(), key, read_shift_flags()};
    const InputState before = input;
    const EditorStep step = step_editor(input, line, event);
    const bool news_due = key.length != 0;
    // Taken before take_step overwrites the line it compares with; a pass without a key, such as a
    // mere blink, reports nothing.
    const EditorNews news = news_due ? editor_news(before, line, step) : EditorNews{};
    take_step(input, line, step);
    carry_out(line, step.ops);
    if (news_due) note_editing(news);
    return step.done;
}

std::string read_line(int16_t column, int16_t row, int16_t foreground, int16_t background,
                      std::string_view initial_text, int16_t max_length)
{
    note_read_line(column, row, max_length);
    LineState line = begin_line(column, row, foreground, background, initial_text, max_length);
    while (!edit_pass(line)) idle_until(next_blink_time(line));
    note_line(line.text);
    return line.text;
}

Key wait_key()
{
    note_wait_key();
    for (;;) {
        // Length 0 means no key, so the loop sleeps at most 100 hundredths, one second, and polls
        // again.
        const Key key = poll_keyboard();
        if (key.length == 1 || key.length == 2) return key;
        idle_until(clock_hundredths() + 100);
    }
}
