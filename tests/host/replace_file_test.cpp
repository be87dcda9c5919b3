// The one writer, watched at the system calls it makes: linked with -Wl,--wrap= around
// openat, fsync and getrandom, so that a test can see how the temporary is created, make
// its flush fail, and know in advance which name the temporary will take. (A preloaded
// shim would not reach these calls under the sanitizers; the wrapping is the linker's.)
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/disk/replace_file.h"
#include "tests/support/folder.h"

namespace {

struct Opened {
    std::string path;
    int flags;
    int fd;
};

struct Watch {
    std::vector<Opened> opened;  // every openat that created a file
    std::vector<int> synced;     // every fd given to fsync, in order
    bool fail_file_sync = false; // fsync of a regular file fails with EIO
    int predictable = 0;         // so many getrandom calls give all-zero bytes (names "aaaaaa")
};

Watch watch;

} // namespace

extern "C" {
int __real_openat(int dirfd, const char* path, int flags, ...);
int __real_fsync(int fd);
ssize_t __real_getrandom(void* buffer, size_t length, unsigned flags);

int __wrap_openat(int dirfd, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    const int fd = __real_openat(dirfd, path, flags, mode);
    if ((flags & O_CREAT) != 0) watch.opened.push_back({path, flags, fd});
    return fd;
}

int __wrap_fsync(int fd)
{
    watch.synced.push_back(fd);
    struct stat info {};
    if (watch.fail_file_sync && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

ssize_t __wrap_getrandom(void* buffer, size_t length, unsigned flags)
{
    if (watch.predictable == 0) return __real_getrandom(buffer, length, flags);
    --watch.predictable;
    std::memset(buffer, 0, length);
    return static_cast<ssize_t>(length);
}
}

namespace {

class Writer : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = make_folder("replace-file-test").string();
        watch = Watch{};
    }
    void TearDown() override
    {
        watch = Watch{};
        remove_folder(folder);
    }
    std::string at(const std::string& name) const { return folder + "/" + name; }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // The folder's entries but . and ..
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        DIR* listing = ::opendir(folder.c_str());
        while (const dirent* entry = ::readdir(listing))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(listing);
        return names;
    }
    std::string folder;
};

// The temporary is made afresh, never through a link, and is on the disk before it is
// renamed: its descriptor is flushed.
TEST_F(Writer, CreatesTheTemporaryExclusivelyWithoutFollowingAndFlushesIt)
{
    ASSERT_EQ(replace_file(at("shot.png"), "new", LinkAtTarget::replaced), "");
    EXPECT_EQ(contents(at("shot.png")), "new");
    ASSERT_EQ(watch.opened.size(), 1u);
    const Opened& temporary = watch.opened[0];
    EXPECT_EQ(temporary.path.rfind(".shot.png." + std::to_string(::getpid()) + ".", 0), 0u) << temporary.path;
    EXPECT_NE(temporary.flags & O_EXCL, 0) << "created without O_EXCL";
    EXPECT_NE(temporary.flags & O_NOFOLLOW, 0) << "created without O_NOFOLLOW";
    ASSERT_GE(temporary.fd, 0);
    EXPECT_NE(std::find(watch.synced.begin(), watch.synced.end(), temporary.fd), watch.synced.end())
        << "the temporary was renamed into place unflushed";
}

// A flush that fails is a failed write: the old file stays whole, no temporary stays.
TEST_F(Writer, AFailedFlushLeavesTheOldFileAndNoTemporary)
{
    put(at("quadh.sav"), "old");
    watch.fail_file_sync = true;
    EXPECT_EQ(replace_file(at("quadh.sav"), "new", LinkAtTarget::followed), std::strerror(EIO));
    EXPECT_EQ(contents(at("quadh.sav")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"quadh.sav"});
}

// Someone who knows the name the temporary will take puts a link there to a file of the
// player's: the writer takes another name and the linked file is untouched.
TEST_F(Writer, ALinkPlantedAtTheTemporaryNameIsNotWrittenThrough)
{
    put(at("victim"), "the player's");
    watch.predictable = 1;
    const std::string predicted = ".pl.dat." + std::to_string(::getpid()) + ".aaaaaa";
    ASSERT_EQ(::symlink(at("victim").c_str(), at(predicted).c_str()), 0);
    ASSERT_EQ(replace_file(at("pl.dat"), "converted", LinkAtTarget::replaced), "");
    EXPECT_EQ(contents(at("pl.dat")), "converted");
    EXPECT_EQ(contents(at("victim")), "the player's");
    struct stat info {};
    ASSERT_EQ(::lstat(at(predicted).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

} // namespace
