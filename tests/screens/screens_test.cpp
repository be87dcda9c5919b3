// The game's screens against their golden pictures: each key script here plays the game
// headless from the test data and takes its shots (shot:NAME), and every shot must match
// NAME.png beside the script pixel for pixel, colours and cells alike. The scripts name
// the screens; a new shot in a script wants its golden, made by tests/update-goldens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/folder.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

namespace {

class ScreenGoldens : public testing::TestWithParam<const char*> {};

TEST_P(ScreenGoldens, ShotsMatchTheirGoldens)
{
    const fs::path screens = QUADH_SCREENS;
    const fs::path folder = make_folder(std::string("screens-") + GetParam());
    for (const char* file : {"pl.dat", "game.dat"})
        fs::copy_file(fs::path(QUADH_FIXTURES) / file, folder / file);
    fs::create_directory(folder / "shots");
    const fs::path script = screens / (std::string(GetParam()) + ".keys");
    const std::string command = "cd \"" + folder.string() + "\" && \"" QUADH_PROGRAM "\" --headless --keys \"" +
                                script.string() + "\" --shots shots >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int shots = 0;
    for (const fs::directory_entry& shot : fs::directory_iterator(folder / "shots")) {
        ++shots;
        const fs::path golden = screens / shot.path().filename();
        EXPECT_EQ(compare_with_golden(shot.path().string(), golden.string()), "") << shot.path().filename();
    }
    EXPECT_GT(shots, 0) << script << " took no shot";
    remove_folder(folder);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScreenGoldens, testing::Values("game", "bankruptcy"),
                         [](const testing::TestParamInfo<const char*>& script) { return std::string(script.param); });

} // namespace
