// See file_system.h.
#include "host/disk/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

// Thin calls over POSIX and the C library that pass the path's bytes on unchanged and keep no
// state between them. Failures come back as nullptr, false or words, except in the two removals,
// which drop them.
std::FILE* open_for_writing(const std::string& path)
{
    return std::fopen(path.c_str(), "wb");
}

std::FILE* open_for_appending(const std::string& path)
{
    return std::fopen(path.c_str(), "ab");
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
        // Only a missing last part is made: for "a/b" with no "a", mkdir fails too, and errno then
        // holds its fault.
        if (errno != ENOENT || ::mkdir(path.c_str(), 0777) != 0) return std::strerror(errno);
        made = true;
        return "";
    }
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    // A new entry in a folder takes search permission as well as write permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

std::string current_folder()
{
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) == nullptr ? std::string() : std::string(folder);
}
