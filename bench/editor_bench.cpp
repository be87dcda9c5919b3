// One pass of the line editor in the scripted run: the poll, the blink test and at most one
// key through the automaton and its drawing; and the step of a Korean key alone, without
// the poll and the drawing, to show what of a pass is the automaton.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "host/headless/headless.h"
#include "input/input.h"
#include "input/line_editor.h"

namespace {

// Keys per script; the script is started again when its keys are used up, outside the timing.
constexpr int cycles_per_script = 1000;

std::string repeated(const std::string& cycle, int times)
{
    std::string script;
    for (int i = 0; i < times; ++i) script += cycle;
    return script;
}

// Passes over a script whose every poll hands over one key (or, for waits, none).
void run_passes(benchmark::State& state, const std::string& script, int passes_per_script, InputMode mode)
{
    clear_screen(1);
    LineState line;
    int left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            if (!headless_begin(script).empty()) state.SkipWithError("the key script did not parse");
            input.mode = mode;
            line = begin_line(5, 10, 15, 8, "", 40);
            left = passes_per_script;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(edit_pass(line));
        --left;
    }
    state.SetItemsProcessed(state.iterations());
}

// Korean: 와, 왈, 왉 composed and taken apart again, jamo by jamo; every key draws a syllable.
void korean_key(benchmark::State& state)
{
    const std::string cycle = " d h k f r Backspace Backspace Backspace Backspace Backspace";
    run_passes(state, repeated(cycle, cycles_per_script), 10 * cycles_per_script, mode_korean);
}
BENCHMARK(korean_key);

// The same Korean keys as korean_key, as steps alone: no poll, nothing drawn.
void korean_step(benchmark::State& state)
{
    const char letters[] = "dhkfr";
    EditorInput events[10];
    for (int i = 0; i < 10; ++i)
        events[i] = {0, {1, {static_cast<uint8_t>(i < 5 ? letters[i] : 8), 0}}, 0};
    InputState editor_input{mode_korean, johab::fill_initial, johab::fill_medial, johab::fill_final};
    LineState line = open_line(5, 10, 15, 8, "", 40, 0);
    int next = 0;
    for (auto _ : state) {
        const EditorStep step = step_editor(editor_input, line, events[next]);
        take_step(editor_input, line, step);
        benchmark::DoNotOptimize(step.ops.count);
        next = next == 9 ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(korean_step);

// English: a character typed and deleted again (the deletion draws the text once more).
void english_key(benchmark::State& state)
{
    run_passes(state, repeated(" a b Backspace Backspace", cycles_per_script), 4 * cycles_per_script, mode_english);
}
BENCHMARK(english_key);

// No key: the poll and the blink test alone, with a blink every 21 passes.
void idle_pass(benchmark::State& state)
{
    run_passes(state, "wait:100", 10000, mode_english);
}
BENCHMARK(idle_pass);

} // namespace

BENCHMARK_MAIN();
