// Whole files in the current folder: read back as written, only regular files read and
// never past the cap, replaced atomically under a temporary name of the save's own, with
// stale temporaries of any kind neither followed nor left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/disk/disk.h"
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
        // A test may leave its folder read-only; the removal needs it writable again.
        std::error_code ignored;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        remove_folder(folder);
    }
    static bool exists(const char* name) { return access(name, F_OK) == 0; }
    // Sets the entry's own time (a link's, not its target's) to an hour ago.
    static void make_old(const std::string& name)
    {
        const timespec hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), hour_ago, AT_SYMLINK_NOFOLLOW), 0) << name;
    }
    static void put(const char* name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
    static std::string read(const char* name)
    {
        std::string bytes;
        const FileRead read = read_whole_file(name, bytes);
        EXPECT_EQ(read.fault, ReadFault::none) << name << ": " << read.cause;
        return bytes;
    }
    // The names in the folder, hidden ones too.
    static std::set<std::string> names()
    {
        std::set<std::string> found;
        DIR* here = opendir(".");
        while (const dirent* entry = readdir(here))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") found.insert(entry->d_name);
        closedir(here);
        return found;
    }

    std::string folder;
    char previous[4096];
};

TEST_F(Files, WhatIsWrittenIsReadBackByteForByte)
{
    const std::string saved = std::string("  500 \r\n\x1a\x00\xff", 10);
    EXPECT_EQ(write_whole_file("quadh.sav", saved), "");
    EXPECT_EQ(read("quadh.sav"), saved);
    EXPECT_EQ(write_whole_file("quadh.sav", "shorter"), "");
    EXPECT_EQ(read("quadh.sav"), "shorter");
    EXPECT_EQ(write_whole_file("empty", ""), "");
    EXPECT_EQ(read("empty"), "");
    EXPECT_EQ(names(), (std::set<std::string>{"quadh.sav", "empty"}));
}

// What stands where a file is read: only a regular file (or a link to one) is read, and
// nothing is waited on. Each case names what the game shows and a part of the system's
// words for standard error.
TEST_F(Files, OnlyRegularFilesOfAtMostTheCapAreRead)
{
    ASSERT_EQ(mkfifo("fifo", 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero"), 0);
    ASSERT_EQ(mkdir("folder", 0777), 0);
    put("largest", std::string(largest_game_file, 'x'));
    put("larger", std::string(largest_game_file + 1, 'x'));
    put("real", "bytes");
    ASSERT_EQ(symlink("real", "link"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    const struct {
        const char* name;
        ReadFault fault;
        const char* cause;
        std::size_t size;
    } cases[] = {
        {"missing", ReadFault::not_found, "No such file", 0},
        {"dangling", ReadFault::not_found, "No such file", 0},
        {"fifo", ReadFault::not_a_file, "FIFO", 0},
        {"zero", ReadFault::not_a_file, "character device", 0},
        {"folder", ReadFault::not_a_file, "Is a directory", 0},
        {"larger", ReadFault::too_large, "more than 1048576 bytes", 0},
        {"largest", ReadFault::none, "", largest_game_file},
        {"link", ReadFault::none, "", 5},
    };
    for (const auto& c : cases) {
        std::string bytes = "left over";
        const FileRead read = read_whole_file(c.name, bytes);
        EXPECT_EQ(read.fault, c.fault) << c.name;
        EXPECT_NE(read.cause.find(c.cause), std::string::npos) << c.name << ": " << read.cause;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
    }
}

TEST_F(Files, AFileThisUserMayNotReadIsNoAccess)
{
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file; the scripted fault tests run as another user";
    put("pl.dat", "x");
    ASSERT_EQ(chmod("pl.dat", 0), 0);
    std::string bytes;
    const FileRead read = read_whole_file("pl.dat", bytes);
    EXPECT_EQ(read.fault, ReadFault::no_access);
    EXPECT_EQ(read.cause, "Permission denied");
}

// The key script's cap is its own; standard input is capped as it streams.
TEST_F(Files, AStreamIsCappedAsItIsRead)
{
    put("script", std::string(100, 'x'));
    std::string bytes;
    EXPECT_EQ(read_regular_file("script", 99, bytes).fault, ReadFault::too_large);
    EXPECT_EQ(read_regular_file("script", 100, bytes).fault, ReadFault::none);
    const int fd = open("/dev/zero", O_RDONLY);
    ASSERT_GE(fd, 0);
    const FileRead read = read_stream(fd, 1 << 16, bytes);
    close(fd);
    EXPECT_EQ(read.fault, ReadFault::too_large);
    EXPECT_TRUE(bytes.empty());
}

// The new file cannot take the old one's place (a folder stands there): the fault comes
// back as the system's text, the old one stays, the temporary file goes.
TEST_F(Files, AFailedRenameLeavesTheOldAndNoTemporaryFile)
{
    ASSERT_EQ(mkdir("quadh.sav", 0777), 0);
    ASSERT_EQ(mkdir("quadh.sav/inside", 0777), 0);
    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "Is a directory");
    EXPECT_EQ(names(), std::set<std::string>{"quadh.sav"});
    EXPECT_TRUE(exists("quadh.sav/inside"));
}

// Whatever a killed game, an earlier version or someone else left long ago under a
// temporary name of the save (a file, a link, a FIFO, a folder) is neither followed nor
// waited on, and goes with the next save; a folder that holds something stays as it is.
TEST_F(Files, StaleTemporariesOfAnyKindAreRemovedNotFollowed)
{
    put("pl.dat", "roster");
    put("quadh.sav", "old");
    // No process has an id this large (the kernel's limit is 2^22).
    const std::string dead = ".quadh.sav.99999999.";
    ASSERT_EQ(symlink("pl.dat", (dead + "aaaaaa").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere/at/all", (dead + "bbbbbb").c_str()), 0);
    ASSERT_EQ(mkfifo((dead + "cccccc").c_str(), 0666), 0);
    ASSERT_EQ(mkdir((dead + "dddddd").c_str(), 0777), 0);
    put((dead + "eeeeee").c_str(), "half a sa");
    ASSERT_EQ(mkdir((dead + "ffffff").c_str(), 0777), 0);
    put((dead + "ffffff/theirs").c_str(), "kept");
    ASSERT_EQ(symlink("pl.dat", "quadh.sav.tmp"), 0); // the name that earlier versions used
    // Names near the pattern that are not temporaries of the save.
    put(".quadh.sav.99999999.short", "kept");
    put("quadh.sav.bak", "kept");
    for (const std::string& name : names()) make_old(name);

    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "");
    EXPECT_EQ(read("quadh.sav"), "new");
    EXPECT_EQ(read("pl.dat"), "roster");
    EXPECT_EQ(names(), (std::set<std::string>{"pl.dat", "quadh.sav", dead + "ffffff", ".quadh.sav.99999999.short",
                                              "quadh.sav.bak"}));
}

// Another game may be saving in this folder at this moment: its temporary file goes only
// once its game is gone and the file is old. A game in a sandbox of its own or on another
// machine looks gone, but its file is recent.
TEST_F(Files, ATemporaryGoesOnlyWhenItsGameIsGoneAndItIsOld)
{
    const std::string running = ".quadh.sav." + std::to_string(getppid());
    const std::string gone = ".quadh.sav.99999999";
    const struct {
        std::string name;
        bool old;
        bool kept;
    } cases[] = {
        {running + ".Ab3dE9", false, true},
        {running + ".old000", true, true},
        {gone + ".Ab3dE9", false, true},
        {gone + ".old000", true, false},
    };
    for (const auto& c : cases) {
        put(c.name.c_str(), "being written");
        if (c.old) make_old(c.name);
    }
    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "");
    for (const auto& c : cases) EXPECT_EQ(exists(c.name.c_str()), c.kept) << c.name;
}

// The save keeps the permissions the player gave the old one, but never a set-id bit; a
// first save has those of the umask.
TEST_F(Files, TheNewFileKeepsThePermissionsOfTheOld)
{
    const mode_t mask = umask(022);
    struct stat info {};
    EXPECT_EQ(write_whole_file("quadh.sav", "first"), "");
    ASSERT_EQ(stat("quadh.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    ASSERT_EQ(chmod("quadh.sav", 0600), 0);
    EXPECT_EQ(write_whole_file("quadh.sav", "second"), "");
    ASSERT_EQ(stat("quadh.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(chmod("quadh.sav", 04700), 0);
    EXPECT_EQ(write_whole_file("quadh.sav", "third"), "");
    ASSERT_EQ(stat("quadh.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    umask(mask);
}

// The temporary file cannot be made in a folder this user may not write: the old file is
// untouched.
TEST_F(Files, AFailedWriteLeavesTheOldFileIntact)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes any folder; the scripted fault tests run as another user";
    ASSERT_EQ(write_whole_file("quadh.sav", "old"), "");
    ASSERT_EQ(chmod(".", 0555), 0);
    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "Permission denied");
    EXPECT_EQ(read("quadh.sav"), "old");
}

// A save kept elsewhere through a chain of links stays there: the file the last link names
// is replaced in its own folder (its temporary, its stale temporaries), and the links stay
// links. A dangling link names the file that a first save creates.
TEST_F(Files, ASaveThroughLinksReplacesTheFileTheyName)
{
    ASSERT_EQ(mkdir("kept", 0777), 0);
    put("kept/real.sav", "old");
    ASSERT_EQ(symlink("real.sav", "kept/inner"), 0);
    ASSERT_EQ(symlink("kept/inner", "quadh.sav"), 0);
    const std::string stale = "kept/.real.sav.99999999.aaaaaa";
    put(stale.c_str(), "half a sa");
    make_old(stale);
    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "");
    EXPECT_EQ(read("kept/real.sav"), "new");
    EXPECT_EQ(read("quadh.sav"), "new");
    struct stat info {};
    ASSERT_EQ(lstat("quadh.sav", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat("kept/inner", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_FALSE(exists(stale.c_str()));
    EXPECT_EQ(names(), (std::set<std::string>{"kept", "quadh.sav"}));

    ASSERT_EQ(symlink("kept/first.sav", "dangling"), 0);
    EXPECT_EQ(write_whole_file("dangling", "first"), "");
    EXPECT_EQ(read("kept/first.sav"), "first");
    ASSERT_EQ(lstat("dangling", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // A loop of links is no file at all.
    ASSERT_EQ(symlink("loop", "loop"), 0);
    EXPECT_EQ(write_whole_file("loop", "x"), std::strerror(ELOOP));
}

// A save the player protected (no write bit, as another user would set it) is not
// replaced, even by the superuser; nothing is left beside it.
TEST_F(Files, AProtectedSaveIsNotReplaced)
{
    put("quadh.sav", "old");
    ASSERT_EQ(chmod("quadh.sav", 0444), 0);
    EXPECT_EQ(write_whole_file("quadh.sav", "new"), "Permission denied");
    EXPECT_EQ(read("quadh.sav"), "old");
    EXPECT_EQ(names(), std::set<std::string>{"quadh.sav"});
}

// The mark of a game in the folder: the first to claim it is alone; a second claim (in
// this process, through a second descriptor, as another game would) hears of the first.
TEST_F(Files, ASecondGameInTheFolderIsTold)
{
    EXPECT_EQ(claim_current_folder(), "");
    EXPECT_NE(claim_current_folder().find("another game"), std::string::npos);
    // A FIFO in the mark's place (in a folder of its own, inside this one) is not opened
    // as the mark.
    ASSERT_EQ(mkdir("other", 0777), 0);
    ASSERT_EQ(chdir("other"), 0);
    ASSERT_EQ(mkfifo(".quadh.lock", 0666), 0);
    EXPECT_EQ(claim_current_folder(), "");
}

} // namespace
