// Two games playing in one folder, saving over and over at the same time: neither fails,
// and every quadh.sav that anyone reads meanwhile is one whole save of one of them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int saves = 150;

// A new game in arcade `arcade`, saved `saves` times, then the farewell. The state does
// not change between the saves: each game writes the same bytes every time.
std::string saving_keys(int arcade)
{
    std::string keys = "Space Space Space Space \"1\" Enter \"" + std::to_string(arcade) + "\" Enter Space\n";
    for (int i = 0; i < saves; ++i) keys += "\"7\" Enter\n";
    return keys + "\"8\" Enter \"3\" Enter Space\n";
}

pid_t start_game(const fs::path& folder, const fs::path& keys, const fs::path& errors)
{
    return start_program({.folder = folder,
                          .arguments = {"--headless", "--keys", keys.string()},
                          .errors = errors,
                          .alarm_seconds = 300}); // a run that hangs ends and fails
}

// What one game saves when it plays alone.
std::string save_alone(const fs::path& base, int arcade)
{
    const fs::path folder = base / ("alone" + std::to_string(arcade));
    fs::create_directory(folder);
    copy_game_data(folder);
    const fs::path keys = base / ("keys" + std::to_string(arcade));
    int wait_status = 0;
    ::waitpid(start_game(folder, keys, base / "errors-alone"), &wait_status, 0);
    EXPECT_EQ(exit_status(wait_status), 0);
    return read_file(folder / "quadh.sav").value_or("");
}

TEST(TwoGames, SavingSideBySideInOneFolder)
{
    const fs::path base = make_folder("two-games");
    const fs::path folder = base / "arcade";
    fs::create_directory(folder);
    copy_game_data(folder);
    for (int arcade : {1, 3}) write_file(base / ("keys" + std::to_string(arcade)), saving_keys(arcade));
    const std::string first = save_alone(base, 1), second = save_alone(base, 3);
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);

    const pid_t a = start_game(folder, base / "keys1", base / "errors1");
    const pid_t b = start_game(folder, base / "keys3", base / "errors3");
    // Each game's wait status, once it has ended.
    std::optional<int> ended_a, ended_b;
    int reads = 0;
    while (!ended_a || !ended_b) {
        if (const std::optional<std::string> bytes = read_file(folder / "quadh.sav")) {
            ++reads;
            EXPECT_TRUE(*bytes == first || *bytes == second) << "a save that is neither game's: " << *bytes;
        }
        for (auto [pid, ended] : {std::pair{a, &ended_a}, std::pair{b, &ended_b}}) {
            int wait_status = 0;
            if (!*ended && ::waitpid(pid, &wait_status, WNOHANG) == pid) *ended = wait_status;
        }
    }
    RecordProperty("reads_while_saving", reads);
    EXPECT_EQ(exit_status(*ended_a), 0) << read_file(base / "errors1").value_or("");
    EXPECT_EQ(exit_status(*ended_b), 0) << read_file(base / "errors3").value_or("");
    EXPECT_EQ(read_file(base / "errors1").value_or("?"), "");
    EXPECT_EQ(read_file(base / "errors3").value_or("?"), "");
    const std::string last = read_file(folder / "quadh.sav").value_or("");
    EXPECT_TRUE(last == first || last == second);
    // Nothing is left beside the save: no temporary file of either game.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) entries += entry.path().filename() != ".quadh.lock";
    EXPECT_EQ(entries, 3);
    fs::remove_all(base);
}

} // namespace
