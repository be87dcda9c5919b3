// The scripted run poll by poll: the virtual clock, one key per poll, waits, Caps Lock,
// shots, the end of the script; and the trace's lines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "console/johab.h"
#include "console/raster.h"
#include "game/game_state.h"
#include "host/headless/headless.h"
#include "host/common/png.h"
#include "host/common/trace.h"
#include "input/platform.h"
#include "tests/support/folder.h"

namespace {

// Plays key scripts through the headless platform layer and checks what the program would see at
// each poll and what the run leaves on disk. A test hands headless_begin a script, then calls
// poll_keyboard; that call moves the clock, uses up waits, takes shots and, once nothing is left,
// exits the process. The clock, the raster, game, random_state and the trace are shared by the
// whole process, so a test begins its own script or saves what it changes. Times are hundredths of
// a second since midnight: 10 * 3600 * 100 = 3600000.
constexpr int32_t ten_o_clock = 3600000;

// The scan code is printed in decimal, so Up (0x48) gives <72> and F12 (0x86) gives <134>. A
// one-byte control code goes through raw, which is why Enter shows as "\r".
std::string describe(const Key& key)
{
    if (key.length == 0) return "-";
    if (key.length == 2) return "<" + std::to_string(key.bytes[1]) + ">";
    return std::string(1, static_cast<char>(key.bytes[0]));
}

// What `polls` polls hand over, one symbol each: the character, <scan> or - for none.
std::string polls_of(const std::string& script, int polls)
{
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void. Callers must not
    // ask for more polls than the script holds, because polling past its end exits the test
    // process.
    EXPECT_EQ(headless_begin(script), "") << script;
    std::string out;
    for (int i = 0; i < polls; ++i) out += describe(poll_keyboard());
    return out;
}

std::string read_file(const std::string& path)
{
    // Binary mode keeps the bytes as written. A file that can't be opened gives an empty string,
    // so it is the caller's comparison that fails.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HeadlessClock, StartsAtTenAndStepsOnceAtEveryPoll)
{
    ASSERT_EQ(headless_begin("a b c"), "");
    EXPECT_EQ(clock_hundredths(), ten_o_clock);
    EXPECT_EQ(clock_hundredths(), ten_o_clock) << "reading the clock moved it";
    for (int poll = 1; poll <= 3; ++poll) {
        poll_keyboard();
        EXPECT_EQ(clock_hundredths(), ten_o_clock + poll);
    }
    // A fresh script starts the clock again.
    ASSERT_EQ(headless_begin("a"), "");
    EXPECT_EQ(clock_hundredths(), ten_o_clock);
}

struct PollCase {
    const char* script;
    int polls;
    const char* handed_over;
};

TEST(HeadlessPolls, KeysWaitsAndCapsLockPollByPoll)
{
    // Waits take one poll per hundredth, so "a wait:0.03 b" needs 1 + 3 + 1 = 5. Caps Lock, wait:0
    // and empty quotes take no poll, and three Caps Lock presses in a row leave it on.
    const PollCase cases[] = {
        {"a b c", 3, "abc"},
        {"\"ab\" c", 3, "abc"},
        {"a wait:0.03 b", 5, "a---b"},
        {"wait:0.01 wait:0.02 a", 4, "---a"},
        {"wait:0 a wait:0 b", 2, "ab"},
        {"CapsLock a CapsLock b", 2, "Ab"},
        {"CapsLock CapsLock CapsLock a", 1, "A"},
        {"\"\" a \"\"", 1, "a"},
        {"Up F12 Enter", 3, "<72><134>\r"},
    };
    for (const PollCase& c : cases) EXPECT_EQ(polls_of(c.script, c.polls), c.handed_over) << c.script;
}

TEST(HeadlessPolls, AWaitOfSSecondsIsExactly100SPolls)
{
    for (const char* seconds : {"0.01", "0.5", "1", "2.25", "12.3"}) {
        ASSERT_EQ(headless_begin(std::string("wait:") + seconds + " x"), "");
        // Starts at 1 to count the poll that hands over x. For wait:2.25 the loop sees 225 empty
        // polls and ends with polls at 226.
        int polls = 1;
        while (poll_keyboard().length == 0) ++polls;
        // Adding 0.5 rounds to the nearest whole, as a product such as 12.3 * 100 may fall just
        // below it and would be cut down by the cast.
        EXPECT_EQ(polls - 1, static_cast<int>(std::stod(seconds) * 100 + 0.5)) << seconds;
        EXPECT_EQ(clock_hundredths(), ten_o_clock + polls);
        EXPECT_EQ(headless_steps_left(), 0);
    }
}

// The shift-state byte goes with the key handed over and stays until the next one.
TEST(HeadlessPolls, ShiftFlagsAreThoseOfTheKeyHandedOver)
{
    // Flag bits here are 0x01 right Shift, 0x02 left Shift and 0x40 Caps Lock. RShift+c under Caps
    // Lock gives 0x41 and a small c, since the two cancel out, and the last A, with Caps Lock off
    // again, counts as typed with right Shift. The wait still shows the 0x02 of the key before it.
    ASSERT_EQ(headless_begin("LShift+a wait:0.01 b CapsLock RShift+c Ctrl+d LShift+Space CapsLock A"), "");
    const struct {
        char key;
        uint8_t flags;
    } expected[] = {{'A', 0x02}, {0, 0x02}, {'b', 0x00}, {'c', 0x41}, {4, 0x40}, {' ', 0x42}, {'A', 0x01}};
    for (const auto& e : expected) {
        const Key key = poll_keyboard();
        EXPECT_EQ(key.length == 0 ? 0 : key.bytes[0], e.key);
        EXPECT_EQ(read_shift_flags(), e.flags) << e.key;
    }
}

TEST(HeadlessPolls, AMalformedScriptLeavesTheRunAsItWas)
{
    ASSERT_EQ(headless_begin("a b"), "");
    EXPECT_EQ(describe(poll_keyboard()), "a");
    // The x before the bad token is well formed, yet it must not be queued either: the script is
    // taken whole or not at all. The next poll still gives b, and the clock goes on to +2 instead
    // of starting again.
    EXPECT_NE(headless_begin("x \"1\"Enter"), "");
    EXPECT_EQ(headless_steps_left(), 1);
    EXPECT_EQ(describe(poll_keyboard()), "b");
    EXPECT_EQ(clock_hundredths(), ten_o_clock + 2);
}

// A shot is taken at the next poll, before its clock step, and uses no poll of its own.
TEST(HeadlessShots, TakenAtTheNextPollShowingThePictureAsDrawn)
{
    const std::string folder = make_folder("host-test");
    ASSERT_EQ(headless_begin("a shot:one wait:0.01 shot:two b", folder), "");
    raster_reset();
    EXPECT_EQ(describe(poll_keyboard()), "a");
    EXPECT_NE(access((folder + "/one.png").c_str(), F_OK), 0) << "taken too early";
    // Drawn after the poll that gave a and before the next one, so one.png must show colour 12.
    // The poll that follows takes the shot and then serves the wait.
    raster_fill(0, 0, 9, 9, 12);
    EXPECT_EQ(describe(poll_keyboard()), "-");
    EXPECT_EQ(clock_hundredths(), ten_o_clock + 2);
    raster_fill(0, 0, 9, 9, 3);
    EXPECT_EQ(describe(poll_keyboard()), "b");
    EXPECT_EQ(clock_hundredths(), ten_o_clock + 3);

    // Static keeps a whole screen of pixels off the stack; both pictures are read into it in turn.
    static uint8_t pixels[screen_height][screen_width];
    ASSERT_EQ(read_png(folder + "/one.png", pixels), "");
    EXPECT_EQ(pixels[0][0], 12);
    EXPECT_EQ(pixels[9][9], 12);
    // raster_fill includes its far corner, so (9,9) is painted and (10,10) keeps the 0 left by
    // raster_reset.
    EXPECT_EQ(pixels[10][10], 0);
    ASSERT_EQ(read_png(folder + "/two.png", pixels), "");
    EXPECT_EQ(pixels[0][0], 3);
    remove_folder(folder);
}

TEST(HeadlessShots, ShotsNeedAFolder)
{
    const std::string fault = headless_begin("a shot:x");
    EXPECT_NE(fault.find("shot:x"), std::string::npos) << fault;
}

// When the script has run out at a poll, the run ends: keys_exhausted with the state,
// then exit with status 3.
TEST(HeadlessEnd, AScriptThatRunsOutEndsTheRunWithStatus3)
{
    const std::string folder = make_folder("host-test");
    const std::string path = folder + "/trace.jsonl";
    // The block runs in a child process because the end of the script calls exit; the parent then
    // reads the trace the child left. The key and the wait use 1 + 2 = 3 polls, so the fourth
    // finds nothing. Status 9 marks a failed setup and 0 a run that did not end, so neither passes
    // for 3.
    EXPECT_EXIT(
        {
            if (!headless_begin("a wait:0.02").empty() || !trace_open(path).empty()) std::exit(9);
            game.money = -1234;
            for (int i = 0; i < 3; ++i) poll_keyboard(); // the key and the wait
            note_wait_key();
            poll_keyboard();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    std::string trace_text = read_file(path);
    // rfind with position 0 can match at the very start alone, so this is a prefix test.
    ASSERT_EQ(trace_text.rfind("{\"ev\":\"wait_key\",", 0), 0u) << trace_text;
    trace_text.erase(0, trace_text.find('\n') + 1);
    const std::size_t first_end = trace_text.find('\n');
    ASSERT_NE(first_end, std::string::npos) << trace_text;
    const std::string first = trace_text.substr(0, first_end);
    EXPECT_EQ(first.rfind("{\"ev\":\"keys_exhausted\",\"state\":{\"area\":", 0), 0u) << first;
    EXPECT_NE(first.find("\"money\":-1234,"), std::string::npos) << first;
    // Comparing all that remains shows that the exit event is the last line and is written once.
    EXPECT_EQ(trace_text.substr(first_end + 1), "{\"ev\":\"exit\",\"status\":3}\n");
    remove_folder(folder);
}

// The run's events as the platform layer hears of them, to the file, flushed, and one
// exit event at the end.
TEST(HeadlessEnd, TheEventsOfARunReachTheTraceFile)
{
    const std::string folder = make_folder("host-test");
    const std::string path = folder + "/trace.jsonl";
    EXPECT_EXIT(
        {
            if (!headless_begin("a").empty() || !trace_open(path).empty()) std::exit(9);
            note_read_line(10, 15, 8);
            sound_tone(3000, 27);
            note_line("\x94\x69\x88\x61");
            note_wait_key();
            idle_until(ten_o_clock + 500);
            hold_picture(1500);
            end_program(1);
        },
        ::testing::ExitedWithCode(1), "");
    // The child changes neither game nor random_state, so the parent's own state gives the same
    // text. The idle_until and hold_picture calls add no line to the expected trace.
    const std::string state = state_json();
    EXPECT_EQ(read_file(path), "{\"ev\":\"read_line\",\"col\":10,\"row\":15,\"max\":8,\"state\":" + state +
                                   "}\n" +
                                   "{\"ev\":\"tone\",\"hz\":3000,\"ms\":27}\n"
                                   "{\"ev\":\"line\",\"hex\":\"94698861\",\"text\":\"달가\"}\n"
                                   "{\"ev\":\"wait_key\",\"state\":" +
                                   state + "}\n" + "{\"ev\":\"exit\",\"status\":1}\n");
    remove_folder(folder);
}

TEST(Trace, JsonStringsEscapeQuotesBackslashesAndControlCharacters)
{
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
        {"/ ~ \x7f", "\"/ ~ \x7f\""},
        {"달가 ㄱ", "\"달가 ㄱ\""},
    };
    for (const auto& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.text;
}

TEST(Trace, LineEventsGiveTheBytesAndTheTextForReading)
{
    // The hex holds two small digits per byte as sent; the text is the Johab turned into UTF-8 and
    // then escaped. A pair with no character, such as 84 62, becomes the replacement character and
    // the hex still tells which bytes they were.
    const struct {
        std::string johab;
        const char* line;
    } cases[] = {
        {"\x94\x69\x88\x61", R"({"ev":"line","hex":"94698861","text":"달가"})"},
        {"", R"({"ev":"line","hex":"","text":""})"},
        {"3", R"({"ev":"line","hex":"33","text":"3"})"},
        {"a\"b\\", R"({"ev":"line","hex":"6122625c","text":"a\"b\\"})"},
        {"\x01\x1f", R"({"ev":"line","hex":"011f","text":"\u0001\u001f"})"},
        {"\x88\x41\x84\x41", R"({"ev":"line","hex":"88418441","text":"ㄱ　"})"},
        {"\x84\x62", R"({"ev":"line","hex":"8462","text":"�"})"},
    };
    trace_capture_begin();
    for (const auto& c : cases) {
        trace_line(c.johab);
        // Taking the capture also empties it, so each comparison sees one event.
        EXPECT_EQ(trace_capture_take(), std::string(c.line) + "\n");
    }
    trace_stop();
}

TEST(Trace, TheStateObjectHoldsTheWholeGameInItsOrder)
{
    // Other tests in this process use the same globals, so both are put back at the end. The check
    // in between is an EXPECT, which lets the restore run even when it fails.
    const GameState kept = game;
    const RandomState kept_random = random_state;
    game = GameState{};
    game.area = 500;
    game.used_area = -1;
    game.relations = 300;
    game.fame = -32768;
    game.money = 32767;
    game.rep1 = 3;
    game.rep2 = 20;
    game.deal_flag = 1;
    game.day = 31;
    game.month = 12;
    game.entrants = 7;
    game.slot_monitor[1] = 1;
    game.slot_pad[1] = 2;
    game.slot_game[1] = 60;
    game.slot_spare[1] = 4;
    game.slot_game[16] = -5;
    game.slot_game[0] = 99; // entry 0 is never used, nor shown
    game.game_popularity[0] = 99;
    game.game_popularity[1] = 11;
    game.game_popularity[60] = -60;
    random_state.x = 0xFFFFFF;

    // Slots run from 1 to 16, each written as monitor, pad, game, spare: the first, fourteen of
    // zeros, then slot 16 with its -5.
    std::string slots = "[[1,2,60,4]";
    for (int slot = 2; slot <= 15; ++slot) slots += ",[0,0,0,0]";
    slots += ",[0,0,-5,0]]";
    std::string popularity = "[11";
    for (int id = 2; id <= 59; ++id) popularity += ",0";
    popularity += ",-60]";
    EXPECT_EQ(state_json(),
              "{\"area\":500,\"used_area\":-1,\"relations\":300,\"fame\":-32768,\"money\":32767,"
              "\"rep1\":3,\"rep2\":20,\"deal_flag\":1,\"day\":31,\"month\":12,\"entrants\":7,"
              "\"slots\":" +
                  slots + ",\"popularity\":" + popularity + ",\"rng\":16777215}");
    game = kept;
    random_state = kept_random;
}

TEST(Trace, EventsWithoutAStateAreCompact)
{
    trace_capture_begin();
    trace_tone(2000, 27);
    trace_exit(0);
    trace_read_line(1, 2, 3);
    const std::string lines = trace_capture_take();
    trace_stop();
    // Cut at the first "state", because the read_line event goes on with the whole state object
    // and the other two events carry none.
    EXPECT_EQ(lines.substr(0, lines.find("\"state\"")),
              "{\"ev\":\"tone\",\"hz\":2000,\"ms\":27}\n"
              "{\"ev\":\"exit\",\"status\":0}\n"
              "{\"ev\":\"read_line\",\"col\":1,\"row\":2,\"max\":3,");
    // Nothing is written once the trace is stopped.
    trace_tone(3000, 27);
    EXPECT_EQ(trace_capture_take(), "");
}

} // namespace
