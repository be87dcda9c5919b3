// Missing, truncated, over-long and garbage data and save files, played through the whole
// program under the sanitizers. Each is handled as the item reader's rules say: where the
// items run out or a number overflows the program ends with the report naming the file and
// the fault, one key, exit status 1; anything else loads and plays on; nothing crashes.
// Over-long files (records or bytes beyond the last item read) must play exactly as the
// original files do: the same trace and the same pictures of the catalogue and the roster.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

// The loading screens and titles, a new game, the six maker lines' catalogues, the roster,
// then the farewell: every item of both files is on a picture.
const std::string play_keys = R"(Space Space Space Space
"1" Enter "1" Enter Space
"2" Enter "1" Enter shot:line1 "0" Enter Space Space
"2" Enter "2" Enter shot:line2 "0" Enter Space Space
"2" Enter "3" Enter shot:line3 "0" Enter Space Space
"2" Enter "4" Enter shot:line4 "0" Enter Space Space
"2" Enter "5" Enter shot:line5 "0" Enter Space Space
"2" Enter "6" Enter shot:line6 "0" Enter Space Space
"6" Enter shot:roster "0" Enter
"8" Enter "3" Enter Space
)";

// Resume the saved game, look at the park, end it and say farewell.
const std::string resume_keys = R"(Space Space Space Space
"2" Enter shot:status "1" Enter shot:park Space
"8" Enter "3" Enter Space
)";

const char* const picture_names[] = {"line1", "line2", "line3", "line4", "line5", "line6", "roster", "status", "park"};

// A save file as the game writes it: a park of three games, then the scalars.
const std::string good_save = " 1             2             3             0 \r\n"
                              " 2             1             14            0 \r\n"
                              " 6             6             60            0 \r\n"
                              + [] {
                                    std::string lines;
                                    for (int i = 0; i < 13; ++i)
                                        lines += " 0             0             0             0 \r\n";
                                    return lines;
                                }() +
                              " 500          120           300           7             5900 \r\n"
                              " 3             0             9             4             2 \r\n";

// The roster's and the catalogue's lines, each with its CR LF.
std::string line_of(const std::string& bytes, int n)
{
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
    return bytes.substr(start, bytes.find("\r\n", start) + 2 - start);
}

std::string first_lines(const std::string& bytes, int n)
{
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) end = bytes.find("\r\n", end) + 2;
    return bytes.substr(0, end);
}

// Replaces the last item of line n (the bytes after its last comma, before CR LF).
std::string with_last_item(const std::string& bytes, int n, const std::string& item)
{
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
    const std::size_t end = bytes.find("\r\n", start);
    const std::size_t comma = bytes.rfind(',', end);
    return bytes.substr(0, comma + 1) + item + bytes.substr(end);
}

// Bytes from a seeded generator: the same garbage on every run.
std::string garbage(uint32_t seed, std::size_t size, const std::string& alphabet = "")
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const auto byte = static_cast<unsigned char>(seed >> 24);
        bytes += alphabet.empty() ? static_cast<char>(byte) : alphabet[byte % alphabet.size()];
    }
    return bytes;
}

enum class Outcome {
    same,  // plays exactly as with the original files
    loads, // plays on to the farewell (status 0)
    fatal, // the report of `fault`, one key, status 1
    any,   // one of the above, whichever the bytes make of it
};

// What a case does to one file; nullopt removes it.
using Spoil = std::function<std::optional<std::string>(const std::string&)>;

struct FaultCase {
    const char* name;
    const char* file; // pl.dat, game.dat or quadh.sav
    Spoil spoil;
    Outcome outcome;
    const char* fault; // for fatal
};

std::optional<std::string> missing(const std::string&) { return std::nullopt; }

const FaultCase cases[] = {
    {"pl_missing", "pl.dat", missing, Outcome::fatal, "File not found"},
    {"game_missing", "game.dat", missing, Outcome::fatal, "File not found"},
    {"save_missing", "quadh.sav", missing, Outcome::fatal, "File not found"},
    {"pl_empty", "pl.dat", [](const std::string&) { return std::string(); }, Outcome::fatal, "Input past end of file"},
    {"pl_blanks_only", "pl.dat", [](const std::string&) { return std::string(300, ' '); }, Outcome::fatal,
     "Input past end of file"},
    {"pl_19_records", "pl.dat", [](const std::string& b) { return first_lines(b, 19); }, Outcome::fatal,
     "Input past end of file"},
    {"game_59_records", "game.dat", [](const std::string& b) { return first_lines(b, 59); }, Outcome::fatal,
     "Input past end of file"},
    {"game_cut_in_the_middle", "game.dat", [](const std::string& b) { return b.substr(0, b.size() / 2); },
     Outcome::fatal, "Input past end of file"},
    // The last line ends at a comma: its last item would begin where the input has ended.
    {"pl_cut_before_the_last_item", "pl.dat",
     [](const std::string& b) { return b.substr(0, b.rfind(',') + 1); }, Outcome::fatal,
     "Input past end of file"},
    {"game_ctrl_z_early", "game.dat", [](const std::string& b) { return b.substr(0, 100) + "\x1a" + b.substr(100); },
     Outcome::fatal, "Input past end of file"},
    {"save_17_lines", "quadh.sav", [](const std::string& b) { return first_lines(b, 17); }, Outcome::fatal,
     "Input past end of file"},
    {"pl_stat_32768", "pl.dat", [](const std::string& b) { return with_last_item(b, 20, "32768"); }, Outcome::fatal,
     "Overflow"},
    {"pl_stat_rounds_over", "pl.dat", [](const std::string& b) { return with_last_item(b, 1, "32767.5"); },
     Outcome::fatal, "Overflow"},
    {"pl_stat_exponent", "pl.dat", [](const std::string& b) { return with_last_item(b, 7, "1E5"); }, Outcome::fatal,
     "Overflow"},
    {"game_price_huge", "game.dat", [](const std::string& b) { return with_last_item(b, 60, std::string(400, '9')); },
     Outcome::fatal, "Overflow"},
    {"save_money_40000", "quadh.sav",
     [](const std::string& b) { return first_lines(b, 16) + " 500 120 300 7 40000\r\n" + line_of(b, 18); },
     Outcome::fatal, "Overflow"},
    // Beyond the last item read, nothing counts.
    {"pl_no_last_line_end", "pl.dat", [](const std::string& b) { return b.substr(0, b.size() - 2); },
     Outcome::same, nullptr},
    {"pl_extra_records", "pl.dat", [](const std::string& b) { return b + first_lines(b, 5) + "x,y,99999\r\n"; },
     Outcome::same, nullptr},
    // A tail that fills the file up to the largest size read.
    {"game_megabyte_tail", "game.dat", [](const std::string& b) { return b + garbage(7, (1 << 20) - b.size()); },
     Outcome::same, nullptr},
    // One byte more, and the file is no game's file.
    {"game_past_the_largest_size", "game.dat", [](const std::string& b) { return b + garbage(7, (1 << 20) + 1 - b.size()); },
     Outcome::fatal, "File too large"},
    {"game_ctrl_z_then_garbage", "game.dat", [](const std::string& b) { return b + "\x1a" + garbage(8, 5000); },
     Outcome::same, nullptr},
    {"save_extra_lines", "quadh.sav", [](const std::string& b) { return b + b + "99999\r\n"; }, Outcome::same,
     nullptr},
    {"save_one_line_commas", "quadh.sav",
     [](const std::string& b) {
         std::string flat;
         for (char c : b) flat += c == '\r' ? ',' : c == '\n' ? ' ' : c;
         return flat;
     },
     Outcome::same, nullptr},
    // Loaded, with other values than the original.
    {"pl_cut_in_the_last_number", "pl.dat", [](const std::string& b) { return b.substr(0, b.size() - 3); },
     Outcome::loads, nullptr},
    {"pl_long_name", "pl.dat", [](const std::string& b) { return std::string(100000, 'N') + b.substr(b.find(',')); },
     Outcome::loads, nullptr},
    {"pl_in_range_edges", "pl.dat",
     [](const std::string& b) { return with_last_item(with_last_item(b, 2, "-32768.4"), 3, "32767.4"); },
     Outcome::loads, nullptr},
    {"game_letters_for_numbers", "game.dat", [](const std::string& b) { return with_last_item(b, 9, "abc"); },
     Outcome::loads, nullptr},
    {"save_out_of_range_ids", "quadh.sav",
     [](const std::string& b) { return "-5 32767 99 -32768\r\n" + first_lines(b, 17).substr(b.find("\r\n") + 2) + "25 -3 9 4 2\r\n"; },
     Outcome::loads, nullptr},
    {"save_garbage_numbers", "quadh.sav", [](const std::string&) { return garbage(3, 600, "0123456789 ,\r\n-.E"); },
     Outcome::any, nullptr},
    // Garbage: whatever it reads as, never a crash.
    {"pl_garbage", "pl.dat", [](const std::string&) { return garbage(1, 4096); }, Outcome::any, nullptr},
    {"game_garbage", "game.dat", [](const std::string&) { return garbage(2, 4096); }, Outcome::any, nullptr},
    {"save_garbage", "quadh.sav", [](const std::string&) { return garbage(4, 2000); }, Outcome::any, nullptr},
    {"pl_garbage_items", "pl.dat", [](const std::string&) { return garbage(5, 3000, "ab \",\r\n1.5E-9\x80\xff"); },
     Outcome::any, nullptr},
    {"game_garbage_items", "game.dat", [](const std::string&) { return garbage(6, 3000, "\"a,\r\n 7\t\x1a"); },
     Outcome::any, nullptr},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

bool is_save_case(const FaultCase& c) { return std::string(c.file) == "quadh.sav"; }

// Sets up a folder with the fixtures' data files and the good save file.
fs::path folder_with_files(const std::string& name)
{
    const fs::path folder = make_folder(name);
    copy_game_data(folder);
    write_file(folder / "quadh.sav", good_save);
    return folder;
}

struct Played {
    GameRun run;
    fs::path folder;
};

Played play(const std::string& name, bool resume, const FaultCase* spoiled)
{
    const fs::path folder = folder_with_files(name);
    if (spoiled != nullptr) {
        const std::optional<std::string> bytes = spoiled->spoil(read_file(folder / spoiled->file).value());
        if (bytes)
            write_file(folder / spoiled->file, *bytes);
        else
            fs::remove(folder / spoiled->file);
    }
    return {run_game(folder, resume ? resume_keys : play_keys, true), folder};
}

void remove_played(const Played& played)
{
    fs::remove_all(played.folder);
    fs::remove_all(played.folder.string() + ".run");
}

class DataFileFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(DataFileFaults, HandledAsTheReaderSays)
{
    const FaultCase& c = GetParam();
    const bool resume = is_save_case(c);
    const Played played = play(c.name, resume, &c);
    const GameRun& run = played.run;

    RecordProperty("exit_status", run.status);
    RecordProperty("trace_lines", static_cast<int>(run.trace.size()));
    EXPECT_EQ(sanitizer_report(run), "");
    EXPECT_EQ(trace_fault(run), "");
    switch (c.outcome) {
    case Outcome::same: {
        const Played original = play(std::string(c.name) + "-original", resume, nullptr);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.trace, original.run.trace);
        for (const char* picture : picture_names) {
            const std::string file = std::string("shots/") + picture + ".png";
            EXPECT_EQ(read_file(played.folder.string() + ".run/" + file),
                      read_file(original.folder.string() + ".run/" + file))
                << picture;
        }
        remove_played(original);
        break;
    }
    case Outcome::loads: EXPECT_EQ(run.status, 0) << run.errors; break;
    case Outcome::fatal:
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(std::string(c.file) + ": " + c.fault), std::string::npos) << run.errors;
        ASSERT_GE(run.trace.size(), 2u);
        EXPECT_EQ(run.trace[run.trace.size() - 2].rfind("{\"ev\":\"wait_key\"", 0), 0u);
        break;
    case Outcome::any:
        EXPECT_TRUE(run.status == 0 || run.status == 1 || run.status == 3) << run.status;
        if (run.status == 1) {
            const bool named = run.errors.find(std::string(c.file) + ": Input past end of file") != std::string::npos ||
                               run.errors.find(std::string(c.file) + ": Overflow") != std::string::npos;
            EXPECT_TRUE(named) << run.errors;
        }
        break;
    }
    // Nothing here saves: the save file is as it was.
    if (!is_save_case(c)) {
        EXPECT_EQ(read_file(played.folder / "quadh.sav"), good_save);
    }
    remove_played(played);
}

INSTANTIATE_TEST_SUITE_P(Files, DataFileFaults, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

} // namespace
