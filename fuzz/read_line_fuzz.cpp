// The line editor's steps fed arbitrary key streams: letters in both cases, any one-byte
// code, Backspace, the space bar, two-byte keys, under random Shift and Caps Lock states
// and clock steps, one call after another (the input mode carries over), with fields of 3
// to 80 cells. Each call runs read_line's own loop: poll, step, carry out, until Enter.
//
// Input, for each call: max_length, column, row and colours (four bytes), the initial
// text (a selector byte: empty, the last answer, the last answer and more, or bytes of
// the input), then keys as fuzz_host.cpp decodes them, until Enter.
//
// After each step: the step read nothing but what it was given (the run's input record
// holds something else while it runs); the syllable in progress is one of the automaton's
// states and is what the step says is in progress; the step kept no more of the text than
// there was; what it draws lies in the field and the two cells after it, and draws no
// more of the text than the text holds.
//
// After each call: the text holds at most max_length - 2 bytes unless the initial text
// was longer; every byte of 0x80 or above is followed by a second byte; no pixel outside
// the field changed; no inverted cell is left, the field showing just the text followed by
// blanks; the syllable state is empty again.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/glyph.h"
#include "console/raster.h"
#include "fuzz_host.h"
#include "input/input.h"
#include "input/line_editor.h"
#include "check.h"

namespace {

RasterState scrambled; // made once: the picture that every input starts from
RasterState before;
RasterState expected;

// Every lead byte (0x80 or above) has a second byte after it.
bool well_formed(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); i += static_cast<uint8_t>(text[i]) >= 0x80 ? 2 : 1)
        if (static_cast<uint8_t>(text[i]) >= 0x80 && i + 1 == text.size()) return false;
    return true;
}

void scramble_picture(RasterState& picture, uint32_t seed)
{
    for (auto& line : picture.pixels)
        for (uint8_t& pixel : line) {
            seed = seed * 1103515245u + 12345u;
            pixel = static_cast<uint8_t>(seed >> 28);
        }
}

bool valid_syllable(const InputState& state)
{
    const bool initial = state.initial == johab::fill_initial || (state.initial >= 2 && state.initial <= 20);
    const bool medial = state.medial == johab::fill_medial || (state.medial >= 3 && state.medial <= 29);
    const bool final = state.final == johab::fill_final || (state.final >= 2 && state.final <= 29);
    // No final without a vowel (states E, I, V, F).
    return initial && medial && final && (state.medial != johab::fill_medial || state.final == johab::fill_final);
}

void check_step(const EditorStep& step, const LineState& line)
{
    CHECK(valid_syllable(step.input));
    CHECK(step.input.mode == mode_english || step.input.mode == mode_korean);
    const bool empty = step.input.initial == johab::fill_initial && step.input.medial == johab::fill_medial &&
                       step.input.final == johab::fill_final;
    CHECK(step.in_progress_length == (empty ? 0 : 2));
    if (!empty) {
        const uint16_t code = make_johab_code(step.input.initial, step.input.medial, step.input.final);
        CHECK(static_cast<uint8_t>(step.in_progress[0]) == code >> 8);
        CHECK(static_cast<uint8_t>(step.in_progress[1]) == (code & 0xFF));
    }
    CHECK(step.kept <= line.text.size());
    CHECK(step.committed_length <= sizeof step.committed);
    CHECK(step.ops.count <= editor_op_capacity);
    // A longer initial text puts the cursor and a refused syllable in the two cells after the field.
    const int cells = std::max<int>(line.max_length, static_cast<int>(line.text.size()) + 2);
    for (int i = 0; i < step.ops.count; ++i) {
        const EditorOp& op = step.ops.items[i];
        const int width = op.kind == EditorOpKind::draw_run || op.kind == EditorOpKind::draw_blanks ? op.length
                          : op.kind == EditorOpKind::invert                                          ? 1
                                                                                                     : 0;
        CHECK(op.cell >= 0 && op.cell + width <= cells);
        if (op.kind == EditorOpKind::draw_run) CHECK(op.length == 1 || op.length == 2);
        if (op.kind == EditorOpKind::tone) CHECK(op.hz == mode_tone_hz(step.input.mode) && op.ms > 0);
    }
}

std::string initial_text(const std::string& last, int max_length)
{
    const uint8_t selector = take_byte();
    std::string text;
    switch (selector & 3) {
    case 0: break;
    case 1: text = last; break;
    case 2: text = last; [[fallthrough]];
    default:
        for (int n = (selector >> 2) % (max_length + 4); n > 0; --n) text += static_cast<char>(take_byte());
    }
    return text;
}

void one_call(std::string& last)
{
    const int max_length = 3 + take_byte() % 78;
    const int column = 1 + take_byte() % (81 - max_length);
    const int row = 1 + take_byte() % 30;
    const uint8_t colours = take_byte();
    const int foreground = colours & 15;
    const int background = colours >> 4;
    const std::string initial = initial_text(last, max_length);
    const std::string shown = initial.substr(0, static_cast<std::size_t>(max_length));
    const bool longer = initial.size() > static_cast<std::size_t>(max_length - 2);

    std::memcpy(&before, &raster, sizeof raster);
    LineState line = begin_line(static_cast<int16_t>(column), static_cast<int16_t>(row),
                                static_cast<int16_t>(foreground), static_cast<int16_t>(background), initial,
                                static_cast<int16_t>(max_length));
    for (bool done = false; !done;) {
        const Key key = poll_keyboard();
        const EditorInput event{clock_hundredths(), key, read_shift_flags()};
        const InputState state = input;
        input = InputState{static_cast<InputMode>(2), 0, 0, 0}; // no state at all
        const EditorStep step = step_editor(state, line, event);
        input = state;
        check_step(step, line);
        take_step(input, line, step);
        for (int i = 0; i < step.ops.count; ++i)
            if (step.ops.items[i].kind == EditorOpKind::draw_text)
                CHECK(static_cast<std::size_t>(step.ops.items[i].length) <= line.text.size());
        carry_out(line, step.ops);
        done = step.done;
    }
    const std::string text = line.text;

    if (longer)
        CHECK(text.size() <= shown.size());
    else
        CHECK(text.size() <= static_cast<std::size_t>(max_length - 2));
    if (well_formed(shown)) CHECK(well_formed(text));
    CHECK(input.initial == johab::fill_initial && input.medial == johab::fill_medial &&
          input.final == johab::fill_final);
    CHECK(input.mode == mode_english || input.mode == mode_korean);

    // With a longer initial text the cursor and a refused syllable may stand in the two
    // cells after the field.
    const int x0 = (column - 1) * 8;
    const int x1 = std::min((column - 1 + max_length + (longer ? 2 : 0)) * 8, screen_width);
    const int y0 = (row - 1) * 16;
    for (int y = 0; y < screen_height; ++y) {
        if (y >= y0 && y < y0 + 16) {
            CHECK(std::memcmp(raster.pixels[y], before.pixels[y], x0) == 0);
            CHECK(std::memcmp(raster.pixels[y] + x1, before.pixels[y] + x1, screen_width - x1) == 0);
        } else {
            CHECK(std::memcmp(raster.pixels[y], before.pixels[y], screen_width) == 0);
        }
    }

    if (!longer && well_formed(shown)) {
        std::memcpy(&expected, &raster, sizeof raster);
        draw_text_run(static_cast<int16_t>(column), static_cast<int16_t>(row), static_cast<int16_t>(foreground),
                      static_cast<int16_t>(background), std::string(static_cast<std::size_t>(max_length), ' '));
        draw_text_run(static_cast<int16_t>(column), static_cast<int16_t>(row), static_cast<int16_t>(foreground),
                      static_cast<int16_t>(background), text);
        CHECK(std::memcmp(&expected.pixels, &raster.pixels, sizeof raster.pixels) == 0);
    }
    last = text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_host_reset();
    fuzz_host.stream = data;
    fuzz_host.stream_left = size;
    input.mode = mode_english;
    static const bool ready = (scramble_picture(scrambled, 2654435761u), true);
    (void)ready;
    clear_screen(0);
    std::memcpy(&raster, &scrambled, sizeof raster);
    std::string last;
    for (int calls = 0; calls < 64 && fuzz_host.stream_left >= 5; ++calls) one_call(last);
    return 0;
}
