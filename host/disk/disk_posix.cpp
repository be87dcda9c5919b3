// Whole files in the current folder. Reads take regular files only, never wait and never
// take more than a cap. A file is replaced by writing a new one beside it under a name of
// its own, forcing it to the disk and renaming it over the old: a crash or a full disk
// leaves either the old file or the new one, never a part of either, and two games saving
// in one folder each write their own temporary file.
#include "host/disk/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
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

namespace {

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// The rename is only lasting once the folder itself is on the disk; not every file
// system lets a folder be synced, so this one is best effort.
void sync_current_folder()
{
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary file is `.NAME.PID.XXXXXX`: hidden, beside NAME, with the process id of the
// game that writes it and six letters or digits that make it unique.
std::string temporary_prefix(const char* name)
{
    // Appended one by one: GCC 12 warns falsely of an overlap in "." + std::string(name).
    std::string prefix = ".";
    prefix += name;
    prefix += '.';
    return prefix;
}

constexpr std::size_t unique_letters = 6;
constexpr std::string_view temporary_letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string temporary_name(const char* name, long pid, std::string_view letters)
{
    return temporary_prefix(name) + std::to_string(pid) + "." + std::string(letters);
}

bool is_letter_or_digit(char c)
{
    return temporary_letters.find(c) != std::string_view::npos;
}

// The process id in a temporary file's name, or 0 when the entry is no temporary file of
// NAME. Earlier versions of the game wrote `NAME.tmp`; such a file is stale by now (-1).
long temporary_owner(std::string_view entry, const char* name)
{
    if (entry == std::string(name) + ".tmp") return -1;
    const std::string prefix = temporary_prefix(name);
    if (entry.substr(0, prefix.size()) != prefix) return 0;
    entry.remove_prefix(prefix.size());
    long pid = 0;
    std::size_t digits = 0;
    while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9') {
        if (digits == 9) return 0;
        pid = pid * 10 + (entry[digits] - '0');
        ++digits;
    }
    if (digits == 0 || pid == 0) return 0;
    entry.remove_prefix(digits);
    if (entry.size() != 1 + unique_letters || entry[0] != '.') return 0;
    for (char c : entry.substr(1))
        if (!is_letter_or_digit(c)) return 0;
    return pid;
}

// A save is written in well under a second; a temporary file untouched this long is no
// save in progress.
constexpr std::time_t stale_after_seconds = 10 * 60;

// Removes the temporary files of NAME that no running game is writing: those of a game
// that was killed while saving, and whatever else stands under such a name (a link, a
// FIFO, an empty folder). Nothing is opened or followed: entries are only unlinked.
void remove_stale_temporaries(const char* name)
{
    DIR* folder = ::opendir(".");
    if (folder == nullptr) return;
    const long own = static_cast<long>(::getpid());
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        const long owner = temporary_owner(entry->d_name, name);
        if (owner == 0 || owner == own) continue;
        // A game of that id still running is writing it now (or the id went to another
        // program since: the file then stays, harmless).
        if (owner > 0 && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A game in another process id space (a sandbox, a container, another machine on a
        // shared folder) looks gone to kill(); its temporary file is recent.
        if (now - info.st_mtime <= stale_after_seconds) continue;
        // A folder goes only if empty: what someone put in it is theirs.
        ::unlinkat(::dirfd(folder), entry->d_name, S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0);
    }
    ::closedir(folder);
}

// Letters for a temporary file's name, others at each try.
std::string unique_letters_now(unsigned attempt)
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // Without the system's random bytes the clock and the try still make them differ.
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        bits = (static_cast<std::uint64_t>(now.tv_nsec) + attempt) * 0x9E3779B97F4A7C15u;
    }
    std::string letters;
    for (std::size_t i = 0; i < unique_letters; ++i) {
        letters += temporary_letters[bits % temporary_letters.size()];
        bits /= temporary_letters.size();
    }
    return letters;
}

// Creates a temporary file of NAME afresh under a name no one else has (O_EXCL): a link
// standing there is never followed, a FIFO never opened. The kernel gives it the mode the
// umask leaves, without the process's umask ever being changed (other threads run).
// Returns the descriptor, or -1 with errno set.
int create_temporary(const char* name, std::string& temporary)
{
    constexpr unsigned tries = 100;
    for (unsigned attempt = 0; attempt < tries; ++attempt) {
        temporary = temporary_name(name, static_cast<long>(::getpid()), unique_letters_now(attempt));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

std::string write_whole_file(const char* name, std::string_view bytes)
{
    remove_stale_temporaries(name);
    struct stat old {};
    const bool had_old = ::stat(name, &old) == 0 && S_ISREG(old.st_mode);
    std::string temporary;
    const int fd = create_temporary(name, temporary);
    if (fd < 0) return system_words(errno);
    // The save keeps the permissions the player gave the old one, but no set-id bits.
    bool ok = (!had_old || ::fchmod(fd, old.st_mode & 0777) == 0) && write_all(fd, bytes) && ::fsync(fd) == 0;
    int fault = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        fault = errno;
    }
    if (ok && std::rename(temporary.c_str(), name) != 0) {
        ok = false;
        fault = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return system_words(fault);
    }
    sync_current_folder();
    return "";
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
