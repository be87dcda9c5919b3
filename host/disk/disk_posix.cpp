// Whole files in the current folder. Reads take regular files only, never wait and never
// take more than a cap. A file is replaced through the one writer (replace_file.h): a
// crash or a full disk leaves either the old file or the new one, never a part of either,
// and two games saving in one folder each write their own temporary file.
#include "host/disk/disk.h"
#include "host/disk/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

std::string system_words(int error)
{
    return std::strerror(error);
}

ReadFault open_fault(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ReadFault::not_found;
    case EACCES:
    case EPERM: return ReadFault::no_access;
    case ENXIO: // a socket
    case ELOOP: return ReadFault::not_a_file;
    default: return ReadFault::device_error;
    }
}

std::string what_kind(mode_t mode)
{
    if (S_ISDIR(mode)) return system_words(EISDIR);
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "a character device, not a regular file";
    if (S_ISBLK(mode)) return "a block device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

FileRead too_large(std::size_t largest)
{
    return {ReadFault::too_large, "more than " + std::to_string(largest) + " bytes"};
}

} // namespace

FileRead read_stream(int fd, std::size_t largest, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return {ReadFault::none, {}};
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.clear();
            return {error == EISDIR ? ReadFault::not_a_file : ReadFault::device_error, system_words(error)};
        }
        if (bytes.size() + static_cast<std::size_t>(got) > largest) {
            bytes.clear();
            return too_large(largest);
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

FileRead read_regular_file(const char* path, std::size_t largest, std::string& bytes)
{
    bytes.clear();
    // An ordinary open of a FIFO waits for a writer, for ever if none comes.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {open_fault(error), system_words(error)};
    }
    FileRead result{ReadFault::none, {}};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result = {ReadFault::device_error, system_words(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        result = {ReadFault::not_a_file, what_kind(info.st_mode)};
    } else if (static_cast<std::size_t>(info.st_size) > largest) {
        result = too_large(largest);
    } else {
        // O_NONBLOCK can stay: a regular file's reads never wait for it.
        // The size is read again as the bytes come: a file that grows meanwhile is still capped.
        result = read_stream(fd, largest, bytes);
    }
    ::close(fd);
    return result;
}

FileRead read_whole_file(const char* name, std::string& bytes)
{
    return read_regular_file(name, largest_game_file, bytes);
}

std::string write_whole_file(const char* name, std::string_view bytes)
{
    // A save kept elsewhere through a link stays there: the player chose its place.
    return replace_file(name, bytes, LinkAtTarget::followed);
}

std::string claim_current_folder()
{
    const int fd = ::open(".quadh.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    // A folder that cannot be written has no mark; its saves will say what is wrong.
    if (fd < 0) return "";
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "";
    }
    // Every game holds the mark shared; one that cannot have it alone for a moment knows
    // that another game holds it too. The descriptor stays open for the rest of the run.
    const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Another game holds the mark alone only for the moment of its own test: the wait is short.
    int shared = 0;
    while ((shared = ::flock(fd, LOCK_SH)) != 0 && errno == EINTR) {}
    if (shared != 0) {
        ::close(fd);
        return "";
    }
    if (alone) return "";
    return "another game is running in this folder: both play on, and the save made last is the one kept";
}

std::FILE* open_for_writing(const std::string& path)
{
    return std::fopen(path.c_str(), "wb");
}

bool is_regular_file(std::FILE* file)
{
    struct stat info {};
    return ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

void remove_file(const std::string& path)
{
    ::unlink(path.c_str());
}

void remove_empty_folder(const std::string& path)
{
    ::rmdir(path.c_str());
}

std::string writable_folder(const std::string& path, bool& made)
{
    made = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(path.c_str(), 0777) != 0) return system_words(errno);
        made = true;
        return "";
    }
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    if (::access(path.c_str(), W_OK | X_OK) != 0) return system_words(errno);
    return "";
}
