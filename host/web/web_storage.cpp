// Files in the web page. The page's folder has two layers: what the game writes lives in
// the page's persistent storage (IndexedDB, mounted at save_folder) and lies over the data
// files built into the module (built_in_folder). A write replaces the file atomically, as
// on disk, and counts as done only once the storage has taken it.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "game/data_files.h"
#include "game/files.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "host/web/web_host.h"

namespace {

constexpr const char* save_folder = "/save";
constexpr const char* built_in_folder = "/data";

} // namespace

// The page reads no file larger than the game would.
EM_ASYNC_JS(void, web_mount_storage, (const char* folder, double largest), {
    await quadhPage.openStorage(FS, IDBFS, UTF8ToString(folder), largest);
});

// Copies the save folder into the storage; the fault (empty for none) goes to `fault`.
EM_ASYNC_JS(void, web_store_saves, (char* fault, int size), {
    stringToUTF8(await quadhPage.finishSave(), fault, size);
});

namespace {

// The faults are those the desktop reports for the same causes (host/disk/disk_posix.cpp).
ReadFault open_fault(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ReadFault::not_found;
    case EACCES:
    case EPERM: return ReadFault::no_access;
    case ENXIO:
    case ELOOP: return ReadFault::not_a_file;
    default: return ReadFault::device_error;
    }
}

FileRead too_large()
{
    return {ReadFault::too_large, "more than " + std::to_string(largest_game_file) + " bytes"};
}

// Up to the end of the file; the cap holds as the bytes come, should the file have grown.
FileRead read_to_end(int fd, std::string& bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return {ReadFault::none, {}};
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.clear();
            return {error == EISDIR ? ReadFault::not_a_file : ReadFault::device_error, std::strerror(error)};
        }
        if (bytes.size() + static_cast<std::size_t>(got) > largest_game_file) {
            bytes.clear();
            return too_large();
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// The bytes of one layer's file: a regular file of at most largest_game_file bytes.
FileRead read_path(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {open_fault(error), std::strerror(error)};
    }
    FileRead result{ReadFault::none, {}};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result = {ReadFault::device_error, std::strerror(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        result = {ReadFault::not_a_file, S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file"};
    } else if (static_cast<std::size_t>(info.st_size) > largest_game_file) {
        result = too_large();
    } else {
        result = read_to_end(fd, bytes);
    }
    ::close(fd);
    return result;
}

// "" or the fault of the file system.
std::string write_path(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int write_error = errno;
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        return std::strerror(written ? errno : write_error);
    }
    return "";
}

} // namespace

void web_open_storage()
{
    web_mount_storage(save_folder, static_cast<double>(largest_game_file));
}

FileRead read_whole_file(const char* name, std::string& bytes)
{
    // The built-in copy stands in only where the save folder has none: a file there that
    // cannot be read is reported as on the desktop, never passed over for the older copy.
    FileRead read = read_path(std::string(save_folder) + "/" + name, bytes);
    if (read.fault == ReadFault::not_found) read = read_path(std::string(built_in_folder) + "/" + name, bytes);
    return read;
}

std::string write_whole_file(const char* name, std::string_view bytes)
{
    const std::string path = std::string(save_folder) + "/" + name;
    const std::string fresh = path + ".new";
    std::string fault = write_path(fresh, bytes);
    if (!fault.empty()) return fault;

    std::string old_bytes;
    const bool had_old = read_path(path, old_bytes).fault == ReadFault::none;
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        fault = std::strerror(errno);
        std::remove(fresh.c_str());
        return fault;
    }

    char stored[256] = {};
    web_store_saves(stored, sizeof stored);
    if (stored[0] == '\0') return "";
    // The storage did not take it: the page keeps what the storage still holds.
    if (had_old) {
        write_path(path, old_bytes);
    } else {
        std::remove(path.c_str());
    }
    return stored;
}

// The page's check of a file the player chose to load: "" when it reads as a saved game
// with the game's own reader and is laid out as the game writes one, else what is wrong.
// The game's fields are put back at once: the game, waiting meanwhile, sees nothing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_check_save(const char* bytes, int size)
{
    static std::string fault;
    const std::string_view chosen(bytes, static_cast<std::size_t>(size));
    const GameState kept = game;
    ItemReader reader = open_items(chosen);
    fault = fault_name(read_saved_fields(reader));
    if (fault.empty() && save_file_bytes() != chosen)
        fault = "not laid out as the game writes a save";
    game = kept;
    return fault.c_str();
}
