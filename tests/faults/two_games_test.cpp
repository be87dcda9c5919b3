// Two games playing in one folder, saving over and over at the same time: neither fails,
// and every quadh.sav that anyone reads meanwhile is one whole save of one of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "run_game.h"

namespace fs = std::filesystem;

namespace {

#ifndef QUADH_FIXTURES
#error "QUADH_FIXTURES names the folder of pl.dat and game.dat"
#endif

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
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        const int to = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::dup2(to, 2);
        ::alarm(300); // a run that hangs ends and fails
        ::execl(QUADH_PROGRAM, QUADH_PROGRAM, "--headless", "--keys", keys.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

int status_of(int wait_status)
{
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// What one game saves when it plays alone.
std::string save_alone(const fs::path& base, int arcade)
{
    const fs::path folder = base / ("alone" + std::to_string(arcade));
    fs::create_directory(folder);
    for (const char* file : {"pl.dat", "game.dat"}) fs::copy_file(fs::path(QUADH_FIXTURES) / file, folder / file);
    const fs::path keys = base / ("keys" + std::to_string(arcade));
    int wait_status = 0;
    ::waitpid(start_game(folder, keys, base / "errors-alone"), &wait_status, 0);
    EXPECT_EQ(status_of(wait_status), 0);
    return read_file(folder / "quadh.sav").value_or("");
}

TEST(TwoGames, SavingSideBySideInOneFolder)
{
    const fs::path base = make_folder("two-games");
    const fs::path folder = base / "arcade";
    fs::create_directory(folder);
    for (const char* file : {"pl.dat", "game.dat"}) fs::copy_file(fs::path(QUADH_FIXTURES) / file, folder / file);
    for (int arcade : {1, 3}) write_file(base / ("keys" + std::to_string(arcade)), saving_keys(arcade));
    const std::string first = save_alone(base, 1), second = save_alone(base, 3);
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);

    const pid_t a = start_game(folder, base / "keys1", base / "errors1");
    const pid_t b = start_game(folder, base / "keys3", base / "errors3");
    int wait_a = 0, wait_b = 0, ended = 0, reads = 0;
    while (ended < 2) {
        if (const std::optional<std::string> bytes = read_file(folder / "quadh.sav")) {
            ++reads;
            EXPECT_TRUE(*bytes == first || *bytes == second) << "a save that is neither game's: " << *bytes;
        }
        for (auto [pid, into] : {std::pair{a, &wait_a}, std::pair{b, &wait_b}})
            if (*into == 0 && ::waitpid(pid, into, WNOHANG) == pid) ++ended, *into |= 0x10000;
    }
    RecordProperty("reads_while_saving", reads);
    EXPECT_EQ(status_of(wait_a & 0xFFFF), 0) << read_file(base / "errors1").value_or("");
    EXPECT_EQ(status_of(wait_b & 0xFFFF), 0) << read_file(base / "errors3").value_or("");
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
