// The line editor: one line of Johab text typed into a field, in English or, on the two-set
// layout, in Korean; a blinking cursor; Enter hands the text back.
#include "input/line_editor.h"

#include <algorithm>

#include "console/console.h"
#include "console/glyph.h"
#include "console/int16.h"
#include "input/input.h"

namespace {

constexpr int blink_period = 20; // hundredths; a blink is due once more than this has passed
constexpr int tone_ms = 27;       // half a tick of the 18.2 Hz timer
constexpr uint8_t enter = 13;
constexpr uint8_t backspace = 8;
constexpr uint8_t left_shift_bit = 0x02;
constexpr uint8_t either_shift_bits = 0x03;
constexpr uint8_t caps_lock_bit = 0x40;

bool syllable_in_progress()
{
    return input.initial != johab::fill_initial || input.medial != johab::fill_medial ||
           input.final != johab::fill_final;
}

void clear_syllable()
{
    input.initial = johab::fill_initial;
    input.medial = johab::fill_medial;
    input.final = johab::fill_final;
}

// Draws a text `offset` cells into the field, in the field's colours.
void draw_in_field(const LineState& line, int offset, std::string_view text)
{
    draw_text_run(wrap16(line.column + offset), line.row, line.foreground, line.background, text);
}

// The text followed by two blanks: what is left after a refused addition.
void draw_text_and_blanks(const LineState& line)
{
    draw_in_field(line, 0, line.text);
    draw_in_field(line, line.position, "  ");
}

// Inverts the cursor cell (offset 0) or the cell after it (offset 1).
void invert_cursor_cell(const LineState& line, int offset)
{
    invert_cell(wrap16(line.column + line.position - 1 + offset), wrap16(line.row - 1));
}

// Two bytes, high byte first, of the syllable in progress.
struct SyllableBytes {
    char bytes[2];
};

SyllableBytes syllable_bytes()
{
    const uint16_t code = make_johab_code(input.initial, input.medial, input.final);
    return {{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}};
}

void hide_cursor(LineState& line)
{
    if (!line.cursor_shown) return;
    invert_cursor_cell(line, 0);
    line.cursor_shown = false;
}

void blink(LineState& line)
{
    if (syllable_in_progress()) {
        invert_cursor_cell(line, 0);
        invert_cursor_cell(line, 1);
        line.cursor_shown = false;
    } else {
        invert_cursor_cell(line, 0);
        line.cursor_shown = !line.cursor_shown;
    }
}

// The last two cells of the field stay free for the cursor and a syllable in progress.
bool beyond_limit(const LineState& line)
{
    return line.position > line.max_length - 2;
}

void type_character(LineState& line, char character)
{
    hide_cursor(line);
    draw_in_field(line, line.position, std::string_view(&character, 1));
    line.text.push_back(character);
    line.position = wrap16(line.position + 1);
    if (beyond_limit(line)) {
        line.position = wrap16(line.position - 1);
        line.text.pop_back();
        draw_text_and_blanks(line);
    }
}

void show_syllable(LineState& line)
{
    hide_cursor(line);
    const SyllableBytes syllable = syllable_bytes();
    draw_in_field(line, line.position, std::string_view(syllable.bytes, 2));
}

void commit_syllable(LineState& line)
{
    if (!syllable_in_progress()) return;
    const SyllableBytes syllable = syllable_bytes();
    draw_in_field(line, line.position, std::string_view(syllable.bytes, 2));
    line.text.append(syllable.bytes, 2);
    line.position = wrap16(line.position + 2);
    if (beyond_limit(line)) {
        line.position = wrap16(line.position - 2);
        line.text.resize(line.text.size() - 2);
        draw_text_and_blanks(line);
    }
    clear_syllable();
}

// Takes back the last jamo of the syllable in progress, final first, or else deletes the
// last character of the text, a committed syllable as a whole.
void take_back(LineState& line)
{
    if (syllable_in_progress()) {
        if (input.final != johab::fill_final) {
            if (split_final(input) == 0) input.final = johab::fill_final;
        } else if (input.medial != johab::fill_medial) {
            if (split_vowel(input) == 0) input.medial = johab::fill_medial;
        } else {
            input.initial = johab::fill_initial;
        }
        show_syllable(line);
        return;
    }
    hide_cursor(line);
    // A lone lead byte counts two; never take more than the text holds.
    const std::size_t width = std::min<std::size_t>(last_char_width(line.text), line.text.size());
    line.text.resize(line.text.size() - width);
    line.position = wrap16(line.position - static_cast<int>(width));
    draw_in_field(line, 0, line.text);
    show_syllable(line); // the empty syllable: two blank cells

}

// The automaton. Its states: E empty (all three fill), I consonant alone (medial fill),
// V vowel without final, F vowel with final; V and F may have no initial consonant.
void take_consonant(LineState& line, int16_t consonant)
{
    if (input.medial == johab::fill_medial) { // E or I
        commit_syllable(line);
        input.initial = consonant;
    } else if (input.final == johab::fill_final) { // V
        const int16_t final = initial_to_final(consonant);
        if (final != 0) {
            input.final = final;
        } else { // ㄸ ㅃ ㅉ never close a syllable
            commit_syllable(line);
            input.initial = consonant;
        }
    } else { // F
        const int16_t compound = combine_final(input.final, consonant);
        if (compound != 0) {
            input.final = compound;
        } else {
            commit_syllable(line);
            input.initial = consonant;
        }
    }
}

void take_vowel(LineState& line, int16_t vowel)
{
    if (input.medial == johab::fill_medial) { // E or I
        input.medial = vowel;
    } else if (input.final == johab::fill_final) { // V
        const int16_t compound = combine_vowel(input.medial, vowel);
        if (compound != 0) {
            input.medial = compound;
        } else {
            commit_syllable(line);
            input.medial = vowel;
        }
    } else { // F: the final, or the second part of a compound final, opens the next syllable
        const int16_t second = split_final(input);
        if (second != 0) {
            commit_syllable(line);
            input.initial = second;
        } else {
            const int16_t final = input.final;
            input.final = johab::fill_final;
            commit_syllable(line);
            input.initial = final_to_initial(final);
        }
        input.medial = vowel;
    }
}

// A printable key in Korean mode. The letter index follows the case the keyboard delivers
// under the Shift and Caps Lock state of this key; Caps Lock never selects the shifted table.
void take_korean_key(LineState& line, uint8_t character)
{
    const uint8_t flags = read_shift_flags();
    const bool shift = (flags & either_shift_bits) != 0;
    const bool caps = (flags & caps_lock_bit) != 0;
    const int index = character - (shift != caps ? 'A' : 'a');
    if (index < 0 || index > 25) {
        commit_syllable(line);
        type_character(line, static_cast<char>(character));
        return;
    }
    const int16_t code = shift ? key_shifted[index] : key_plain[index];
    if (code < 100)
        take_consonant(line, code);
    else
        take_vowel(line, wrap16(code - 100));
    show_syllable(line);
}

} // namespace

void begin_line(LineState& line, int16_t column, int16_t row, int16_t foreground, int16_t background,
                std::string_view initial_text, int16_t max_length)
{
    clear_syllable();
    line.column = column;
    line.row = row;
    line.foreground = foreground;
    line.background = background;
    line.max_length = max_length < 0 ? int16_t{0} : max_length;
    line.blink_time = clock_hundredths();
    line.text.assign(initial_text.substr(0, static_cast<std::size_t>(line.max_length)));
    draw_in_field(line, 0, std::string(static_cast<std::size_t>(line.max_length), ' '));
    draw_in_field(line, 0, line.text);
    line.position = wrap16(static_cast<long long>(line.text.size()));
    line.cursor_shown = false;
}

int32_t next_blink_time(const LineState& line)
{
    return line.blink_time + blink_period + 1;
}

bool edit_pass(LineState& line)
{
    const Key key = poll_keyboard();
    const int32_t now = clock_hundredths();
    if (now - line.blink_time > blink_period) {
        blink(line);
        line.blink_time = now;
    }
    if (key.length == 0) return false;
    const uint8_t first = key.bytes[0];
    if (key.length == 1 && first == ' ' && (read_shift_flags() & left_shift_bit) != 0) { // mode key
        commit_syllable(line);
        input.mode = wrap16(1 - input.mode);
        sound_tone(1000 * input.mode + 2000, tone_ms);
        return false;
    }
    if (key.length != 1 || first < 0x20) { // control keys, alike in both modes
        if (key.length == 1 && first == enter) {
            hide_cursor(line);
            commit_syllable(line);
            return true;
        }
        if (key.length == 1 && first == backspace) take_back(line);
        return false;
    }
    // A one-byte code of 0x80 or above would start a syllable in the text: dropped.
    if (first >= 0x80) return false;
    if (input.mode == 0)
        type_character(line, static_cast<char>(first));
    else
        take_korean_key(line, first);
    return false;
}

std::string read_line(int16_t column, int16_t row, int16_t foreground, int16_t background,
                      std::string_view initial_text, int16_t max_length)
{
    note_read_line(column, row, max_length);
    LineState line;
    begin_line(line, column, row, foreground, background, initial_text, max_length);
    while (!edit_pass(line)) idle_until(next_blink_time(line));
    note_line(line.text);
    return line.text;
}

Key wait_key()
{
    note_wait_key();
    for (;;) {
        const Key key = poll_keyboard();
        if (key.length == 1 || key.length == 2) return key;
        idle_until(clock_hundredths() + 100);
    }
}
