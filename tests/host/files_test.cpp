// Whole files in the current folder: read back as written, replaced atomically, and a
// failed write leaves the old file and no stray temporary file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "game/files.h"
#include "tests/support/folder.h"

namespace {

// Each test runs in a fresh folder of its own.
class Files : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = make_folder("files-test");
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous), 0);
        remove_folder(folder);
    }
    static bool exists(const char* name) { return access(name, F_OK) == 0; }

    std::string folder;
    char previous[4096];
};

TEST_F(Files, WhatIsWrittenIsReadBackByteForByte)
{
    std::string bytes;
    EXPECT_FALSE(read_whole_file("quadh.sav", bytes));
    const std::string saved = std::string("  500 \r\n\x1a\x00\xff", 10);
    EXPECT_EQ(write_whole_file("quadh.sav", saved), "");
    ASSERT_TRUE(read_whole_file("quadh.sav", bytes));
    EXPECT_EQ(bytes, saved);
    EXPECT_EQ(write_whole_file("quadh.sav", "shorter"), "");
    ASSERT_TRUE(read_whole_file("quadh.sav", bytes));
    EXPECT_EQ(bytes, "shorter");
    EXPECT_FALSE(exists("quadh.sav.tmp"));
    EXPECT_EQ(write_whole_file("empty", ""), "");
    ASSERT_TRUE(read_whole_file("empty", bytes));
    EXPECT_EQ(bytes, "");
}

TEST_F(Files, AFolderOfThatNameIsNoFile)
{
    ASSERT_EQ(mkdir("pl.dat", 0777), 0);
    std::string bytes;
    EXPECT_FALSE(read_whole_file("pl.dat", bytes));
}

// The new file cannot take the old one's place (a folder stands there): the fault comes
// back as the system's text, the old one stays, the temporary file goes.
TEST_F(Files, AFailedRenameLeavesTheOldAndNoTemporaryFile)
{
    ASSERT_EQ(mkdir("quadh.sav", 0777), 0);
    ASSERT_EQ(mkdir("quadh.sav/inside", 0777), 0);
    const std::string fault = write_whole_file("quadh.sav", "new");
    EXPECT_FALSE(fault.empty());
    EXPECT_FALSE(exists("quadh.sav.tmp"));
    struct stat info {};
    ASSERT_EQ(stat("quadh.sav/inside", &info), 0);
}

// The temporary file cannot be made: the old file is untouched.
TEST_F(Files, AFailedWriteLeavesTheOldFileIntact)
{
    ASSERT_EQ(write_whole_file("quadh.sav", "old"), "");
    ASSERT_EQ(mkdir("quadh.sav.tmp", 0777), 0);
    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "Is a directory");
    std::string bytes;
    ASSERT_TRUE(read_whole_file("quadh.sav", bytes));
    EXPECT_EQ(bytes, "old");
}

TEST_F(Files, AFullDiskIsReportedAndLeavesTheOldFile)
{
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    ASSERT_EQ(write_whole_file("quadh.sav", "old"), "");
    // The temporary file is the full device: every write to it fails.
    ASSERT_EQ(symlink("/dev/full", "quadh.sav.tmp"), 0);
    EXPECT_EQ(write_whole_file("quadh.sav", std::string(100000, 'x')), "No space left on device");
    std::string bytes;
    ASSERT_TRUE(read_whole_file("quadh.sav", bytes));
    EXPECT_EQ(bytes, "old");
}

} // namespace
