// The one writer: see replace_file.h. Every step after the folder is opened goes through
// the folder's descriptor, so a folder renamed meanwhile cannot split the temporary from
// its target.
#include "host/disk/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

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

// A temporary file is `.NAME.PID.XXXXXX`: hidden, beside NAME, with the process id of the
// writer and six letters or digits that make it unique.
std::string temporary_prefix(const std::string& name)
{
    // Appended one by one: GCC 12 warns falsely of an overlap in "." + name.
    std::string prefix = ".";
    prefix += name;
    prefix += '.';
    return prefix;
}

constexpr std::size_t unique_letters = 6;
constexpr std::string_view temporary_letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool is_letter_or_digit(char c)
{
    return temporary_letters.find(c) != std::string_view::npos;
}

// The process id in a temporary file's name, or 0 when the entry is no temporary file of
// NAME. Earlier versions of the game wrote `NAME.tmp`; such a file is stale by now (-1).
long temporary_owner(std::string_view entry, const std::string& name)
{
    if (entry == name + ".tmp") return -1;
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

// A file is written in well under a second; a temporary file untouched this long is no
// write in progress.
constexpr std::time_t stale_after_seconds = 10 * 60;

// Removes the temporary files of NAME that no running writer is writing: those of a
// program killed while writing, and whatever else stands under such a name (a link, a
// FIFO, an empty folder). Nothing is opened or followed: entries are only unlinked.
void remove_stale_temporaries(int folder_fd, const std::string& name)
{
    const int listing_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) return;
    DIR* folder = ::fdopendir(listing_fd);
    if (folder == nullptr) {
        ::close(listing_fd);
        return;
    }
    const long own = static_cast<long>(::getpid());
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        const long owner = temporary_owner(entry->d_name, name);
        if (owner == 0 || owner == own) continue;
        // A writer of that id still running is writing it now (or the id went to another
        // program since: the file then stays, harmless).
        if (owner > 0 && (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) continue;
        struct stat info {};
        if (::fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A writer in another process id space (a sandbox, a container, another machine on
        // a shared folder) looks gone to kill(); its temporary file is recent.
        if (now - info.st_mtime <= stale_after_seconds) continue;
        // A folder goes only if empty: what someone put in it is theirs.
        ::unlinkat(folder_fd, entry->d_name, S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0);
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
int create_temporary(int folder_fd, const std::string& name, std::string& temporary)
{
    constexpr unsigned tries = 100;
    for (unsigned attempt = 0; attempt < tries; ++attempt) {
        temporary = temporary_prefix(name) + std::to_string(static_cast<long>(::getpid())) + "." + unique_letters_now(attempt);
        const int fd = ::openat(folder_fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The folder part and the name of a path: "a/b" is "a" and "b", "b" is "." and "b".
void split_path(const std::string& path, std::string& folder, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
        return;
    }
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
}

// 0 when this user may replace the old file, else why not (EACCES, EROFS). A file whose
// write bits are all off was protected on purpose, which the superuser's access() would
// pass over.
int replace_refused(int folder_fd, const std::string& name, const struct stat& old)
{
    if (::faccessat(folder_fd, name.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return (old.st_mode & 0222) == 0 ? EACCES : 0;
}

std::string replace_in_folder(int folder_fd, const std::string& name, std::string_view bytes)
{
    remove_stale_temporaries(folder_fd, name);
    struct stat old {};
    const bool had_old = ::fstatat(folder_fd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (had_old && S_ISDIR(old.st_mode)) return std::strerror(EISDIR);
    const bool old_regular = had_old && S_ISREG(old.st_mode);
    const int refused = old_regular ? replace_refused(folder_fd, name, old) : 0;
    if (refused != 0) return std::strerror(refused);
    std::string temporary;
    const int fd = create_temporary(folder_fd, name, temporary);
    if (fd < 0) return std::strerror(errno);
    // The new file keeps the permissions the player gave the old one, but no set-id bits.
    bool ok = (!old_regular || ::fchmod(fd, old.st_mode & 0777) == 0) && write_all(fd, bytes) && ::fsync(fd) == 0;
    int fault = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        fault = errno;
    }
    if (ok && ::renameat(folder_fd, temporary.c_str(), folder_fd, name.c_str()) != 0) {
        ok = false;
        fault = errno;
    }
    if (!ok) {
        ::unlinkat(folder_fd, temporary.c_str(), 0);
        return std::strerror(fault);
    }
    // The rename is only lasting once the folder itself is on the disk; not every file
    // system lets a folder be synced, so this one is best effort.
    ::fsync(folder_fd);
    return "";
}

constexpr int most_links = 40;

} // namespace

std::string final_target(const std::string& path)
{
    std::string at = path;
    for (int links = 0; links <= most_links; ++links) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return at;
        target.resize(static_cast<std::size_t>(length));
        if (target[0] != '/') {
            std::string folder, name;
            split_path(at, folder, name);
            target = folder == "." ? target : folder + (folder == "/" ? "" : "/") + target;
        }
        at = target;
    }
    return "";
}

std::string full_path(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return path;
    const std::string folder = here;
    return folder + (folder == "/" ? "" : "/") + path;
}

std::string replace_file(const std::string& path, std::string_view bytes, LinkAtTarget links)
{
    std::string target = links == LinkAtTarget::followed ? final_target(path) : path;
    if (target.empty()) return std::strerror(ELOOP);
    if (target.back() == '/') return std::strerror(EISDIR);
    std::string folder, name;
    split_path(target, folder, name);
    if (name.empty() || name == "." || name == "..") return std::strerror(EISDIR);
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return std::strerror(errno);
    const std::string fault = replace_in_folder(folder_fd, name, bytes);
    ::close(folder_fd);
    return fault;
}
