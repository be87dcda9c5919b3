// The disk on Windows keeps the Linux disk's promises: UTF-8 paths that reach the system as
// UTF-16, regular files only and capped, a replace over an existing file that leaves no
// temporary, stale temporaries removed and live ones kept, a protected file kept, the
// folder mark, and faults told in the Linux words.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "game/files.h"
#include "host/disk/disk.h"
#include "host/disk/file_system.h"
#include "host/disk/replace_file.h"
#include "tests/support/files.h"
#include "tests/support/folder.h"

namespace {

namespace fs = std::filesystem;

fs::path utf8_path(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

class WindowsDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = make_folder("windows-disk");
        home = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override
    {
        fs::current_path(home);
        remove_folder(folder);
    }
    // What the folder holds, names sorted, as one line.
    static std::string entries(const fs::path& where)
    {
        std::string names;
        std::vector<std::string> sorted;
        for (const auto& entry : fs::directory_iterator(where)) {
            const std::u8string name = entry.path().filename().u8string();
            sorted.emplace_back(name.begin(), name.end());
        }
        std::sort(sorted.begin(), sorted.end());
        for (const std::string& name : sorted) names += name + " ";
        return names;
    }
    fs::path folder, home;
};

// A Korean folder name passes through every call whole; the second write replaces the
// first (the C library's rename would refuse), and nothing but the file is left.
TEST_F(WindowsDisk, KoreanPathsAreWrittenReplacedAndRead)
{
    const std::string korean = "저장 폴더";
    fs::create_directory(utf8_path(korean));
    const std::string save = korean + "/quadh.sav";
    ASSERT_EQ(replace_file(save, "old", LinkAtTarget::followed), "");
    ASSERT_EQ(replace_file(save, "new bytes", LinkAtTarget::followed), "");
    std::string bytes;
    const FileRead read = read_regular_file(save.c_str(), 100, bytes);
    EXPECT_EQ(read.fault, ReadFault::none) << read.cause;
    EXPECT_EQ(bytes, "new bytes");
    EXPECT_EQ(entries(utf8_path(korean)), "quadh.sav ");

    std::FILE* trace = open_for_writing(korean + "/기록.jsonl");
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(is_regular_file(trace));
    std::fclose(trace);
    EXPECT_TRUE(fs::exists(utf8_path(korean + "/기록.jsonl")));
    remove_file(korean + "/기록.jsonl");
    EXPECT_FALSE(fs::exists(utf8_path(korean + "/기록.jsonl")));
}

// The reads' faults, in the words the Linux build gives (the scenarios' standard error is
// the same file on either system).
TEST_F(WindowsDisk, ReadsRefuseWhatIsNoSmallRegularFile)
{
    fs::create_directory("quadh.sav");
    write_file("big.dat", std::string(11, 'x'));
    struct Case {
        const char* name;
        ReadFault fault;
        const char* cause;
    };
    const Case cases[] = {
        {"missing.dat", ReadFault::not_found, "No such file or directory"},
        {"quadh.sav", ReadFault::not_a_file, "Is a directory"},
        {"big.dat", ReadFault::too_large, "more than 10 bytes"},
        {"NUL", ReadFault::not_a_file, "a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        std::string bytes = "stale";
        const FileRead read = read_regular_file(c.name, 10, bytes);
        EXPECT_EQ(read.fault, c.fault) << c.name;
        EXPECT_EQ(read.cause, c.cause) << c.name;
        EXPECT_EQ(bytes, "") << c.name;
    }
    EXPECT_EQ(write_whole_file("quadh.sav", "x"), "Is a directory");
}

// Temporaries of writers that are gone and left long ago go; a recent one may be a live
// writer's on another machine and stays; another file's temporaries are not touched. (A
// stale folder is the scenario save-past-stale-temporaries' Windows setup.)
TEST_F(WindowsDisk, StaleTemporariesGoAndRecentOnesStay)
{
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".quadh.sav.99999999.AAAAAA", "quadh.sav.tmp", ".pl.dat.99999999.AAAAAA"}) {
        write_file(name, "left");
        fs::last_write_time(name, long_ago);
    }
    write_file(".quadh.sav.99999999.CCCCCC", "recent");

    ASSERT_EQ(write_whole_file("quadh.sav", "saved"), "");
    EXPECT_EQ(entries("."), ".pl.dat.99999999.AAAAAA .quadh.sav.99999999.CCCCCC quadh.sav ");
}

// A save the player made read-only stays as it is, and the write says why.
TEST_F(WindowsDisk, AReadOnlySaveIsNotReplaced)
{
    write_file("quadh.sav", "kept");
    fs::permissions("quadh.sav", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "Permission denied");
    EXPECT_EQ(read_file("quadh.sav"), "kept");
    fs::permissions("quadh.sav", fs::perms::owner_write, fs::perm_options::add);
}

// The folder mark: the first claim is alone, a second (another handle, as another game's)
// hears of it.
TEST_F(WindowsDisk, ASecondGameInTheFolderIsTold)
{
    EXPECT_EQ(claim_current_folder(), "");
    EXPECT_NE(claim_current_folder().find("another game"), std::string::npos);
}

// The shots' folder is made when missing, and a file in its place is refused.
TEST_F(WindowsDisk, TheShotsFolderIsMadeOrRefused)
{
    bool made = false;
    EXPECT_EQ(writable_folder("사진", made), "");
    EXPECT_TRUE(made);
    EXPECT_TRUE(fs::is_directory(utf8_path("사진")));
    EXPECT_EQ(writable_folder("사진", made), "");
    EXPECT_FALSE(made);
    write_file("file", "");
    EXPECT_EQ(writable_folder("file", made), "not a folder");
}

} // namespace
