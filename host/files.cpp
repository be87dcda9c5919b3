// Whole files in the current folder. A file is replaced by writing a new one beside it,
// forcing it to the disk and renaming it over the old: a crash or a full disk leaves
// either the old file or the new one, never a part of either.
#include "game/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/read_to_end.h"

bool read_whole_file(const char* name, std::string& bytes)
{
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    // A file that cannot be read (a folder of that name, say) is as good as none.
    const bool read_through = read_to_end(file, bytes);
    std::fclose(file);
    return read_through;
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
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string write_whole_file(const char* name, std::string_view bytes)
{
    const std::string temporary = std::string(name) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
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
        return std::strerror(fault);
    }
    sync_current_folder();
    return "";
}
