// The scripted run: the key script's steps handed out poll by poll on a virtual clock,
// and its side of the platform layer (input/platform.h): tones and run events go to the
// trace, and nothing waits.
#include "host/headless/headless.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/raster.h"
#include "console/screen_text.h"
#include "host/common/key_script.h"
#include "host/common/png.h"
#include "host/common/report.h"
#include "host/disk/file_system.h"
#include "host/common/trace.h"
#include "host/disk/replace_file.h"
#include "input/platform.h"

namespace {

constexpr int32_t start_clock = 3600000; // 36000.00 s: ten in the morning

struct HeadlessState {
    KeyScript script;
    std::size_t next; // the first step not used up
    int32_t clock;    // hundredths of a second
    bool caps_lock;
    uint8_t shift_flags; // of the key last handed over
    std::string shots_dir;
};

HeadlessState headless{{}, 0, start_clock, false, 0, {}};

// A script takes at most most_script_polls polls; the editor adds a little to the time it
// reads: the clock stays inside its 32-bit range with room to spare.
static_assert(start_clock + most_script_polls + 1000000 < INT32_MAX);

std::string shot_file(const std::string& name, const char* kind)
{
    return headless.shots_dir + "/" + name + kind;
}

// The picture, and beside it the text its cells show, each through the one writer.
void take_shot(const std::string& name)
{
    std::string fault = write_png(full_path(shot_file(name, ".png")), raster);
    if (fault.empty()) fault = replace_file(full_path(shot_file(name, ".txt")), screen_as_text(), LinkAtTarget::replaced);
    // A run that misses a picture it was asked for has not done its work.
    if (!fault.empty()) stop_run_at_fault("shot:" + name + ": " + fault);
}

// Shots and Caps Lock toggles take no poll of their own, nor does a wait with no time
// left: they are used up before the poll's clock step.
void use_up_steps_without_poll()
{
    while (headless.next < headless.script.steps.size()) {
        const ScriptStep& step = headless.script.steps[headless.next];
        if (step.kind == StepKind::shot)
            take_shot(headless.script.shot_names[step.amount]);
        else if (step.kind == StepKind::caps_lock)
            headless.caps_lock = !headless.caps_lock;
        else if (!(step.kind == StepKind::wait && step.amount == 0))
            return;
        ++headless.next;
    }
}

} // namespace

std::string headless_begin(std::string_view script)
{
    return headless_begin(script, "");
}

std::string headless_begin(std::string_view script, std::string_view shots_dir)
{
    KeyScript parsed{};
    const std::string fault = parse_key_script(script, !shots_dir.empty(), parsed);
    if (!fault.empty()) return fault;
    headless = HeadlessState{std::move(parsed), 0, start_clock, false, 0, std::string(shots_dir)};
    return "";
}

std::vector<std::string> headless_shot_files()
{
    std::vector<std::string> files;
    for (const std::string& name : headless.script.shot_names) {
        files.push_back(shot_file(name, ".png"));
        files.push_back(shot_file(name, ".txt"));
    }
    return files;
}

int headless_steps_left()
{
    return static_cast<int>(headless.script.steps.size() - headless.next);
}

Key poll_keyboard()
{
    use_up_steps_without_poll();
    ++headless.clock;
    if (headless.next == headless.script.steps.size()) {
        trace_keys_exhausted();
        end_program(3);
    }
    ScriptStep& step = headless.script.steps[headless.next];
    if (step.kind == StepKind::wait) {
        if (--step.amount == 0) ++headless.next;
        return Key{0, {0, 0}};
    }
    ++headless.next;
    const PcKey pressed = press_key(step, headless.caps_lock);
    headless.shift_flags = pressed.flags;
    return pressed.key;
}

uint8_t read_shift_flags()
{
    return headless.shift_flags;
}

int32_t clock_hundredths()
{
    return headless.clock;
}

void sound_tone(int hz, int ms)
{
    trace_tone(hz, ms);
}

// The scripted clock moves only when polled: there is nothing to wait for.
void idle_until(int32_t) {}

void note_read_line(int column, int row, int max_length)
{
    trace_read_line(column, row, max_length);
}

void note_line(std::string_view text)
{
    trace_line(text);
}

// The trace has no event for it: a scripted run is read from its trace and shots.
void note_editing(const EditorNews&) {}

void note_wait_key()
{
    trace_wait_key();
}

void report_fault(std::string_view message)
{
    print_file_report(message);
}

void end_program(int status)
{
    trace_exit(status);
    trace_stop();
    std::fflush(stdout);
    std::exit(status);
}

// No one watches a scripted run: every picture is there for the shots as it is drawn.
void hold_picture(int) {}
