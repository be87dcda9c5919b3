// The game's screens against their golden pictures and texts: each key script here plays
// the game headless from the test data and takes its shots (shot:NAME), and every shot must
// match NAME.png beside the script pixel for pixel, colours and cells alike, and its text
// NAME.txt byte for byte. The scripts name the screens: a script's run takes exactly the
// shots it names, and every golden here is named by a script; a new shot in a script wants
// its goldens, made by tests/update-goldens.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "tests/support/golden.h"
#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

const char* const scripts[] = {"game", "bankruptcy"};

// The shots that the key script NAME.keys here names, in its order.
std::vector<std::string> named_shots(const std::string& name)
{
    const fs::path path = fs::path(QUADH_SCREENS) / (name + ".keys");
    KeyScript script{};
    const std::string fault = parse_key_script(read_file(path).value_or(""), true, script);
    EXPECT_EQ(fault, "") << path;
    return script.shot_names;
}

class ScreenGoldens : public testing::TestWithParam<const char*> {};

TEST_P(ScreenGoldens, ShotsMatchTheirGoldens)
{
    const fs::path screens = QUADH_SCREENS;
    const fs::path folder = make_folder(std::string("screens-") + GetParam());
    copy_game_data(folder);
    const fs::path script = screens / (std::string(GetParam()) + ".keys");
    const GameRun run = run_game(folder, read_file(script).value_or(""), true);
    ASSERT_EQ(run.status, 0) << script << ": " << run.errors;

    std::set<std::string> pictures, texts;
    for (const fs::directory_entry& shot : fs::directory_iterator(folder.string() + ".run/shots")) {
        const fs::path golden = screens / shot.path().filename();
        if (shot.path().extension() == ".txt") {
            texts.insert(shot.path().stem().string());
            EXPECT_EQ(compare_text_with_golden(shot.path().string(), golden.string()), "") << shot.path().filename();
        } else {
            pictures.insert(shot.path().stem().string());
            EXPECT_EQ(compare_with_golden(shot.path().string(), golden.string()), "") << shot.path().filename();
        }
    }
    const std::vector<std::string> named = named_shots(GetParam());
    EXPECT_FALSE(named.empty()) << script << " names no shot";
    const std::set<std::string> named_set(named.begin(), named.end());
    EXPECT_EQ(pictures, named_set) << "the pictures taken, and the shots " << script << " names";
    EXPECT_EQ(texts, named_set) << "the texts written, and the shots " << script << " names";
    remove_folder(folder);
    remove_folder(folder.string() + ".run");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScreenGoldens, testing::ValuesIn(scripts),
                         [](const testing::TestParamInfo<const char*>& script) { return std::string(script.param); });

// A golden that no script names is never compared: it is a screen left behind.
TEST(ScreenGoldenFiles, EachIsNamedByAScript)
{
    std::set<std::string> named;
    for (const char* script : scripts)
        for (const std::string& shot : named_shots(script)) {
            named.insert(shot + ".png");
            named.insert(shot + ".txt");
        }
    for (const fs::directory_entry& entry : fs::directory_iterator(QUADH_SCREENS)) {
        const std::string file = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if ((extension != ".png" && extension != ".txt") || file.ends_with(".actual" + extension) ||
            file == "CMakeLists.txt")
            continue;
        EXPECT_TRUE(named.contains(file)) << file << " is named by no script in " << QUADH_SCREENS;
    }
}

} // namespace
