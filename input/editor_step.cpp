// The line editor's passes as steps: the blink, the mode key, the control keys, typing,
// and the two-set automaton, each working on the step it is building. The text of the
// line is never changed here: a step says how much of it stays and what is added.
#include "input/editor_step.h"

#include <algorithm>

#include "console/int16.h"
#include "console/vocabulary.h"

namespace {

constexpr int blink_period = 20; // hundredths; a blink is due once more than this has passed
constexpr int16_t tone_ms = 27;  // half a tick of the 18.2 Hz timer
constexpr uint8_t enter = 13;
constexpr uint8_t backspace = 8;
constexpr uint8_t either_shift_bits = shift_bit_right | shift_bit_left;

// The step being built, with the record of the line it starts from.
struct Pass {
    const LineState& line;
    EditorStep& step;
};

void add_op(EditorStep& step, const EditorOp& op)
{
    // The capacity holds the longest pass (editor_step_test plays it); a longer one would
    // lose operations here rather than write past the list.
    if (step.ops.count < editor_op_capacity) step.ops.items[step.ops.count++] = op;
}

void draw_run(EditorStep& step, int16_t cell, const char* bytes, int length)
{
    EditorOp op{EditorOpKind::draw_run, cell, length, {bytes[0], length > 1 ? bytes[1] : '\0'}, 0, 0};
    add_op(step, op);
}

// The text as it now stands, from the field's first cell.
void draw_text(EditorStep& step)
{
    add_op(step, {EditorOpKind::draw_text, 0, static_cast<int32_t>(step.kept + step.committed_length), {}, 0, 0});
}

// Inverts the cursor cell (offset 0) or the cell after it (offset 1).
void invert_cursor_cell(EditorStep& step, int offset)
{
    add_op(step, {EditorOpKind::invert, wrap16(step.position + offset), 1, {}, 0, 0});
}

bool syllable_in_progress(const InputState& state)
{
    return state.initial != johab::fill_initial || state.medial != johab::fill_medial ||
           state.final != johab::fill_final;
}

void clear_syllable(InputState& state)
{
    state.initial = johab::fill_initial;
    state.medial = johab::fill_medial;
    state.final = johab::fill_final;
}

// Two bytes, high byte first, of the syllable in progress.
struct SyllableBytes {
    char bytes[2];
};

SyllableBytes syllable_bytes(const InputState& state)
{
    const uint16_t code = make_johab_code(state.initial, state.medial, state.final);
    return {{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}};
}

void append(EditorStep& step, const char* bytes, int length)
{
    for (int i = 0; i < length; ++i) step.committed[step.committed_length++] = bytes[i];
}

// The last two cells of the field stay free for the cursor and a syllable in progress.
bool beyond_limit(const Pass& pass)
{
    return pass.step.position > pass.line.max_length - 2;
}

// What is left after a refused addition: the text followed by two blanks.
void draw_text_and_blanks(EditorStep& step)
{
    draw_text(step);
    add_op(step, {EditorOpKind::draw_blanks, step.position, 2, {}, 0, 0});
}

void hide_cursor(EditorStep& step)
{
    if (!step.cursor_shown) return;
    invert_cursor_cell(step, 0);
    step.cursor_shown = false;
}

void blink(EditorStep& step)
{
    if (syllable_in_progress(step.input)) {
        invert_cursor_cell(step, 0);
        invert_cursor_cell(step, 1);
        step.cursor_shown = false;
    } else {
        invert_cursor_cell(step, 0);
        step.cursor_shown = !step.cursor_shown;
    }
}

void type_character(Pass& pass, char character)
{
    EditorStep& step = pass.step;
    hide_cursor(step);
    draw_run(step, step.position, &character, 1);
    append(step, &character, 1);
    step.position = wrap16(step.position + 1);
    if (beyond_limit(pass)) {
        step.position = wrap16(step.position - 1);
        --step.committed_length;
        draw_text_and_blanks(step);
    }
}

void show_syllable(EditorStep& step)
{
    hide_cursor(step);
    const SyllableBytes syllable = syllable_bytes(step.input);
    draw_run(step, step.position, syllable.bytes, 2);
}

void commit_syllable(Pass& pass)
{
    EditorStep& step = pass.step;
    if (!syllable_in_progress(step.input)) return;
    const SyllableBytes syllable = syllable_bytes(step.input);
    draw_run(step, step.position, syllable.bytes, 2);
    append(step, syllable.bytes, 2);
    step.position = wrap16(step.position + 2);
    if (beyond_limit(pass)) {
        step.position = wrap16(step.position - 2);
        step.committed_length = static_cast<uint8_t>(step.committed_length - 2);
        draw_text_and_blanks(step);
    }
    clear_syllable(step.input);
}

// Takes back the last jamo of the syllable in progress, final first, or else deletes the
// last character of the text, a committed syllable as a whole. Backspace is the pass's
// only key, so nothing has been added to the text before it.
void take_back(Pass& pass)
{
    EditorStep& step = pass.step;
    InputState& state = step.input;
    if (syllable_in_progress(state)) {
        if (state.final != johab::fill_final) {
            if (split_final(state) == 0) state.final = johab::fill_final;
        } else if (state.medial != johab::fill_medial) {
            if (split_vowel(state) == 0) state.medial = johab::fill_medial;
        } else {
            state.initial = johab::fill_initial;
        }
        show_syllable(step);
        return;
    }
    hide_cursor(step);
    // A lone lead byte counts two; never take more than the text holds.
    const std::string_view text(pass.line.text);
    const std::size_t width = std::min<std::size_t>(last_char_width(text), text.size());
    step.kept = text.size() - width;
    step.position = wrap16(step.position - static_cast<int>(width));
    draw_text(step);
    show_syllable(step); // the empty syllable: two blank cells
}

// The automaton. Its states: E empty (all three fill), I consonant alone (medial fill),
// V vowel without final, F vowel with final; V and F may have no initial consonant.
void take_consonant(Pass& pass, int16_t consonant)
{
    InputState& state = pass.step.input;
    if (state.medial == johab::fill_medial) { // E or I
        commit_syllable(pass);
        state.initial = consonant;
    } else if (state.final == johab::fill_final) { // V
        const int16_t final = initial_to_final(consonant);
        if (final != 0) {
            state.final = final;
        } else { // ㄸ ㅃ ㅉ never close a syllable
            commit_syllable(pass);
            state.initial = consonant;
        }
    } else { // F
        const int16_t compound = combine_final(state.final, consonant);
        if (compound != 0) {
            state.final = compound;
        } else {
            commit_syllable(pass);
            state.initial = consonant;
        }
    }
}

void take_vowel(Pass& pass, int16_t vowel)
{
    InputState& state = pass.step.input;
    if (state.medial == johab::fill_medial) { // E or I
        state.medial = vowel;
    } else if (state.final == johab::fill_final) { // V
        const int16_t compound = combine_vowel(state.medial, vowel);
        if (compound != 0) {
            state.medial = compound;
        } else {
            commit_syllable(pass);
            state.medial = vowel;
        }
    } else { // F: the final, or the second part of a compound final, opens the next syllable
        const int16_t second = split_final(state);
        if (second != 0) {
            commit_syllable(pass);
            state.initial = second;
        } else {
            const int16_t final = state.final;
            state.final = johab::fill_final;
            commit_syllable(pass);
            state.initial = final_to_initial(final);
        }
        state.medial = vowel;
    }
}

// A printable key in Korean mode. The letter index follows the case the keyboard delivers
// under the Shift and Caps Lock state of this key; Caps Lock never selects the shifted table.
void take_korean_key(Pass& pass, uint8_t character, uint8_t flags)
{
    const bool shift = (flags & either_shift_bits) != 0;
    const bool caps = (flags & shift_bit_caps_lock) != 0;
    const int index = character - (shift != caps ? 'A' : 'a');
    if (index < 0 || index > 25) {
        commit_syllable(pass);
        type_character(pass, static_cast<char>(character));
        return;
    }
    const int16_t code = shift ? key_shifted[index] : key_plain[index];
    if (is_vowel_key(code))
        take_vowel(pass, key_medial(code));
    else
        take_consonant(pass, code);
    show_syllable(pass.step);
}

void take_key(Pass& pass, const Key& key, uint8_t flags)
{
    EditorStep& step = pass.step;
    const uint8_t first = key.bytes[0];
    if (key.length == 1 && first == ' ' && (flags & shift_bit_left) != 0) { // the mode key
        commit_syllable(pass);
        step.input.mode = step.input.mode == mode_english ? mode_korean : mode_english;
        add_op(step, {EditorOpKind::tone, 0, 0, {}, mode_tone_hz(step.input.mode), tone_ms});
        return;
    }
    if (key.length != 1 || first < 0x20) { // control keys, alike in both modes
        if (key.length == 1 && first == enter) {
            hide_cursor(step);
            commit_syllable(pass);
            step.done = true;
        }
        if (key.length == 1 && first == backspace) take_back(pass);
        return;
    }
    // A one-byte code of 0x80 or above would start a syllable in the text: dropped.
    if (first >= 0x80) return;
    if (step.input.mode == mode_english)
        type_character(pass, static_cast<char>(first));
    else
        take_korean_key(pass, first, flags);
}

// The step that leaves everything as it is and does nothing.
EditorStep unchanged(const InputState& state, const LineState& line)
{
    // Field by field: the lists are filled as far as their lengths say, and a pass with no
    // key must stay cheap.
    EditorStep step;
    step.input = state;
    step.position = line.position;
    step.cursor_shown = line.cursor_shown;
    step.blink_time = line.blink_time;
    step.kept = line.text.size();
    step.committed_length = 0;
    step.in_progress_length = 0;
    step.done = false;
    step.ops.count = 0;
    return step;
}

void note_in_progress(EditorStep& step)
{
    step.in_progress_length = 0;
    if (!syllable_in_progress(step.input)) return;
    const SyllableBytes syllable = syllable_bytes(step.input);
    step.in_progress[0] = syllable.bytes[0];
    step.in_progress[1] = syllable.bytes[1];
    step.in_progress_length = 2;
}

} // namespace

LineState open_line(int16_t column, int16_t row, int16_t foreground, int16_t background,
                    std::string_view initial_text, int16_t max_length, int32_t now)
{
    LineState line;
    line.column = column;
    line.row = row;
    line.foreground = foreground;
    line.background = background;
    line.max_length = max_length < 0 ? int16_t{0} : max_length;
    line.blink_time = now;
    line.text.assign(initial_text.substr(0, static_cast<std::size_t>(line.max_length)));
    line.position = wrap16(static_cast<long long>(line.text.size()));
    line.cursor_shown = false;
    return line;
}

EditorStep open_step(const InputState& state, const LineState& line)
{
    EditorStep step = unchanged(state, line);
    clear_syllable(step.input);
    add_op(step, {EditorOpKind::draw_blanks, 0, line.max_length, {}, 0, 0});
    draw_text(step);
    return step;
}

EditorStep step_editor(const InputState& state, const LineState& line, const EditorInput& event)
{
    EditorStep step = unchanged(state, line);
    if (event.now - line.blink_time > blink_period) {
        blink(step);
        step.blink_time = event.now;
    }
    if (event.key.length != 0) {
        Pass pass{line, step};
        take_key(pass, event.key, event.shift_flags);
    }
    note_in_progress(step);
    return step;
}

void take_step(InputState& state, LineState& line, const EditorStep& step)
{
    state = step.input;
    if (step.kept != line.text.size()) line.text.resize(step.kept);
    if (step.committed_length != 0) line.text.append(step.committed, step.committed_length);
    line.position = step.position;
    line.cursor_shown = step.cursor_shown;
    line.blink_time = step.blink_time;
}

int32_t next_blink_time(const LineState& line)
{
    return line.blink_time + blink_period + 1;
}

namespace {

// The jamo that Backspace takes from the syllable in progress `before` (final first, then
// the vowel, then the initial; of a compound its second part), as the Johab code of that
// jamo alone, where `after` is what it leaves; 0 where `after` is not what it leaves.
uint16_t jamo_taken(const InputState& before, const InputState& after)
{
    InputState left = before;
    uint16_t jamo = 0;
    if (before.final != johab::fill_final) {
        const int16_t second = split_final(left);
        const int16_t consonant = second != 0 ? second : final_to_initial(before.final);
        if (second == 0) left.final = johab::fill_final;
        jamo = make_johab_code(consonant, johab::fill_medial, johab::fill_final);
    } else if (before.medial != johab::fill_medial) {
        const int16_t second = split_vowel(left);
        if (second == 0) left.medial = johab::fill_medial;
        jamo = make_johab_code(johab::fill_initial, second != 0 ? second : before.medial, johab::fill_final);
    } else {
        left.initial = johab::fill_initial;
        jamo = make_johab_code(before.initial, johab::fill_medial, johab::fill_final);
    }
    const bool taken = left.initial == after.initial && left.medial == after.medial && left.final == after.final;
    return taken ? jamo : 0;
}

} // namespace

EditorNews editor_news(const InputState& state, const LineState& line, const EditorStep& step)
{
    EditorNews news{};
    news.column = line.column;
    news.row = line.row;
    news.cursor = step.position;
    news.korean = step.input.mode == mode_korean;
    news.mode_changed = step.input.mode != state.mode;
    news.completed_length = step.committed_length;
    std::copy_n(step.committed, step.committed_length, news.completed);
    if (step.kept < line.text.size()) {
        // Backspace is a pass's only key: what left the text is one character.
        const std::size_t taken = std::min<std::size_t>(line.text.size() - step.kept, sizeof news.removed);
        news.removed_length = static_cast<uint8_t>(taken);
        std::copy_n(line.text.data() + step.kept, taken, news.removed);
    } else if (syllable_in_progress(state) && step.committed_length == 0 && !news.mode_changed) {
        if (const uint16_t jamo = jamo_taken(state, step.input); jamo != 0) {
            news.removed[0] = static_cast<char>(jamo >> 8);
            news.removed[1] = static_cast<char>(jamo & 0xFF);
            news.removed_length = 2;
        }
    }
    return news;
}
