// The soak: the program, built with the sanitizers, played headless by a long seeded
// pseudo-random key stream, through every menu, the monthly events and the year's
// tournament, with saves and resumes, in one folder run after run. The stream is cut
// into sessions of the program: one ends at the farewell (bankruptcy or the front menu's
// 3), at a fault, or when its keys run out, and the next session starts the program again
// in the same folder, with the save file that the last one left.
//
// Every session: no sanitizer report; exit status 0 or 3 (1 only for a resume before any
// save file exists); every trace line a JSON object of a known event, with `exit` last.
// Every save is checked as it is read back: a resume starts the game with exactly the 74
// fields of the last save, and the file on disk is always the layout of those fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_game.h"
#include "tests/support/json.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t soak_seed = 20240607;
constexpr int keys_per_session = 1500;
constexpr int total_keys = 60000;

// A small generator of its own, so that the stream is the same on every machine.
struct Stream {
    uint64_t x;
};

uint32_t next(Stream& s)
{
    s.x = s.x * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s.x >> 33);
}

int below(Stream& s, int n) { return static_cast<int>(next(s) % static_cast<uint32_t>(n)); }

template <typename T, std::size_t N> const T& pick(Stream& s, const T (&items)[N])
{
    return items[below(s, static_cast<int>(N))];
}

// Answers for the prompts: the menus' digits, slot, game, maker-line and player numbers,
// and the answers that every prompt refuses. The exact answer 3 is rare, since at the
// front menu it ends the program; an empty answer at the main menu operates the arcade.
const char* const menu_answers[] = {"1", "2", "4", "5", "6", "7", "1", "2", "4", "5", "6", "7", "2", "2", ""};
const char* const number_answers[] = {"1",  "2",  "4",   "5",  "6",   "7",   "9",   "10",  "12",  "16",   "17",
                                      "20", "25", "33",  "47", "60",  "61",  "0",   "-1",  "2.5", "3.5",  "1e9",
                                      " 3", "3 ", "03",  "abc", "1,5", "19.5", "5x", "+4", "6.49", "-0"};
const char* const odd_keys[] = {"Backspace", "Tab",    "Esc",       "Up",       "Down",    "Left",     "Right",
                                "Home",      "End",    "PgUp",      "PgDn",     "Ins",     "Del",      "F1",
                                "F10",       "F12",    "Ctrl+H",    "Ctrl+C",   "Alt+X",   "Ctrl+Up",  "Space",
                                "r",         "k",      "s",         "A",        "?",       "LShift+R", "RShift+Space",
                                "wait:0.3",  "wait:2", "CapsLock",  "LShift+Space"};

struct Script {
    std::string text;
    int keys;
};

// One session's script: phrases of the kinds a player types, in a seeded random order.
Script session_script(uint32_t seed, int keys)
{
    Stream s{seed * 0x9E3779B97F4A7C15ull + 1};
    Script script{"", 0};
    int column = 0;
    auto put = [&](const std::string& token, int presses) {
        script.text += token;
        script.keys += presses;
        column += static_cast<int>(token.size()) + 1;
        if (column > 100) {
            script.text += '\n';
            column = 0;
        } else {
            script.text += ' ';
        }
    };
    while (script.keys < keys) {
        const int kind = below(s, 100);
        if (kind < 38) {
            const std::string answer = pick(s, menu_answers);
            put('"' + answer + '"', static_cast<int>(answer.size()));
            put("Enter", 1);
        } else if (kind < 63) {
            const std::string answer = pick(s, number_answers);
            put('"' + answer + '"', static_cast<int>(answer.size()));
            put("Enter", 1);
        } else if (kind < 78) {
            put("Space", 1); // the key waits
        } else if (kind < 95) {
            const std::string key = pick(s, odd_keys);
            put(key, key == "CapsLock" || key.rfind("wait:", 0) == 0 ? 0 : 1);
        } else if (kind < 97) {
            put("\"8\"", 1); // leave the game: the front menu follows
            put("Enter", 1);
        } else if (kind < 98) {
            put("\"3\"", 1);
            put("Enter", 1);
        } else {
            put("\"1\"", 1); // a new game in one of the four arcades
            put("Enter", 1);
            put('"' + std::to_string(1 + below(s, 4)) + '"', 1);
            put("Enter", 1);
        }
    }
    return script;
}

// The 74 saved fields, in file order, from a trace state.
using Fields = std::vector<int>;

Fields saved_fields(const Json& state)
{
    Fields fields;
    const Json* slots = state.find("slots");
    if (slots == nullptr || slots->elements.size() != 16) return fields;
    for (const Json& slot : slots->elements)
        for (const Json& level : slot.elements) fields.push_back(static_cast<int>(level.value));
    for (const char* name : {"area", "used_area", "relations", "fame", "money", "rep1", "rep2", "day", "month",
                             "entrants"}) {
        const Json* value = state.find(name);
        fields.push_back(value == nullptr ? -99999 : static_cast<int>(value->value));
    }
    return fields;
}

// The save file's layout: each number its sign place, digits and a blank, padded to the
// next 14-byte zone but the last of the line; four numbers a slot line, five on the last two.
std::string save_bytes(const Fields& fields)
{
    std::string bytes;
    std::size_t k = 0;
    for (int line = 0; line < 18; ++line) {
        const int count = line < 16 ? 4 : 5;
        std::string text;
        for (int i = 0; i < count; ++i, ++k) {
            const int v = fields[k];
            text += (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
            if (i + 1 < count) text.append(14 - text.size() % 14, ' ');
        }
        bytes += text + "\r\n";
    }
    return bytes;
}

struct Prompt {
    int column, row, max;
};
constexpr Prompt main_menu = {25, 22, 5};
constexpr Prompt front_menu = {10, 15, 8};

bool at(const Json& event, const Prompt& p)
{
    const Json* column = event.find("col");
    const Json* row = event.find("row");
    const Json* max = event.find("max");
    return column && row && max && column->value == p.column && row->value == p.row && max->value == p.max;
}

// What the soak saw, over all sessions.
struct Seen {
    std::map<std::string, int> main_menu_answers; // "1" ... "8", by count
    int front_menu_new_games = 0;
    int resumes_checked = 0;
    int saves = 0;
    int year_ends = 0;   // a main menu in month 1 right after one in month 11: the tournament was held
    int month_turns = 0; // the month moved on between two main menus
    int sessions = 0;
    int trace_lines = 0;
    int keys_taken = 0; // at least: the answers' bytes, their Enter and the key waits
    std::map<int, int> endings; // exit status, by count
};

TEST(Soak, LongSeededKeyStreamThroughEveryMenu)
{
    const fs::path folder = make_folder("soak");
    copy_game_data(folder);

    Seen seen;
    std::optional<Fields> last_save; // what quadh.sav must hold
    int keys = 0;
    for (uint32_t session = 0; keys < total_keys; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        const bool had_save = fs::exists(folder / "quadh.sav");
        const Script script = session_script(soak_seed + session, keys_per_session);
        keys += script.keys;
        const GameRun run = run_game(folder, script.text, false);
        ++seen.sessions;
        ++seen.endings[run.status];
        seen.trace_lines += static_cast<int>(run.trace.size());

        ASSERT_EQ(sanitizer_report(run), "");
        ASSERT_EQ(trace_fault(run), "");
        if (run.status == 1) {
            ASSERT_FALSE(had_save) << run.errors;
            ASSERT_NE(run.errors.find("quadh.sav: File not found"), std::string::npos) << run.errors;
        } else {
            ASSERT_TRUE(run.status == 0 || run.status == 3) << run.status << run.errors;
        }

        const Json* pending = nullptr; // the read_line that the next line answers
        std::vector<Json> events(run.trace.size());
        bool resuming = false;
        int last_month = 0; // of the last main menu in this session
        for (std::size_t i = 0; i < run.trace.size(); ++i) {
            ASSERT_TRUE(parse_json(run.trace[i], events[i])) << "line " << i + 1 << ": " << run.trace[i];
            const Json& event = events[i];
            ASSERT_EQ(event.kind, Json::object);
            const std::string ev = event.find("ev")->string;
            if (ev == "read_line") {
                if (at(event, main_menu)) {
                    const int month = static_cast<int>(event.find("state")->find("month")->value);
                    if (last_month == 11 && month == 1) ++seen.year_ends;
                    if (last_month != 0 && month != last_month) ++seen.month_turns;
                    last_month = month;
                }
                if (at(event, main_menu) && resuming) {
                    ASSERT_TRUE(last_save.has_value());
                    EXPECT_EQ(saved_fields(*event.find("state")), *last_save) << "a resume at trace line " << i + 1;
                    ++seen.resumes_checked;
                    resuming = false;
                }
                pending = &event;
            } else if (ev == "wait_key") {
                ++seen.keys_taken;
            } else if (ev == "line" && pending != nullptr) {
                const std::string answer = event.find("text")->string;
                seen.keys_taken += static_cast<int>(event.find("hex")->string.size() / 2) + 1;
                if (at(*pending, main_menu)) {
                    ++seen.main_menu_answers[answer.empty() ? "3" : answer];
                    if (answer == "7") {
                        last_save = saved_fields(*pending->find("state"));
                        ASSERT_EQ(last_save->size(), 74u);
                        ++seen.saves;
                    }
                } else if (at(*pending, front_menu)) {
                    if (answer == "2") resuming = last_save.has_value();
                    if (answer == "1") ++seen.front_menu_new_games;
                }
                pending = nullptr;
            }
        }
        if (last_save) {
            EXPECT_EQ(read_file(folder / "quadh.sav"), save_bytes(*last_save)) << "after session " << session;
        }
    }

    std::printf("soak: %d keys in %d sessions, at least %d of them taken; %d trace lines, %d saves, %d resumes "
                "checked, %d new games\n",
                keys, seen.sessions, seen.keys_taken, seen.trace_lines, seen.saves, seen.resumes_checked,
                seen.front_menu_new_games);
    std::printf("soak: the month turned %d times, %d of them at a year's end\n", seen.month_turns, seen.year_ends);
    for (const auto& [status, count] : seen.endings) std::printf("soak: %d sessions ended with status %d\n", count, status);
    for (const char* item : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        std::printf("soak: main menu %s chosen %d times\n", item, seen.main_menu_answers[item]);
        EXPECT_GT(seen.main_menu_answers[item], 0) << "main menu " << item << " never chosen";
    }
    EXPECT_GT(seen.resumes_checked, 0);
    EXPECT_GT(seen.month_turns, 0) << "no monthly visitor";
    EXPECT_GT(seen.year_ends, 0) << "no tournament";
    EXPECT_GT(seen.front_menu_new_games, 0);

    fs::remove_all(folder);
    fs::remove_all(folder.string() + ".run");
}

} // namespace
