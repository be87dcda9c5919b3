// Files in the web page. The page's folder has two layers: what the game writes lives in
// the page's persistent storage (IndexedDB, mounted at save_folder) and lies over the data
// files built into the module (built_in_folder). A write replaces the file atomically, as
// on disk, and counts as done only once the storage has taken it.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "game/data_files.h"
#include "game/files.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "host/read_to_end.h"
#include "host/web_host.h"

namespace {

constexpr const char* save_folder = "/save";
constexpr const char* built_in_folder = "/data";

// The game's saved fields as they stood at the start, and as the save file last read or
// written holds them: progress is unsaved when the game's are neither.
std::string fields_at_start;
std::string fields_stored;

} // namespace

EM_ASYNC_JS(void, web_mount_storage, (const char* folder), {
    await quadhPage.openStorage(FS, IDBFS, UTF8ToString(folder));
});

// Copies the save folder into the storage; the fault (empty for none) goes to `fault`.
EM_ASYNC_JS(void, web_store_saves, (char* fault, int size), {
    stringToUTF8(await quadhPage.finishSave(), fault, size);
});

namespace {

bool read_path(const std::string& path, std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    const bool read_through = read_to_end(file, bytes);
    std::fclose(file);
    return read_through;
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
    web_mount_storage(save_folder);
}

FileRead read_whole_file(const char* name, std::string& bytes)
{
    if (read_path(std::string(save_folder) + "/" + name, bytes) ||
        read_path(std::string(built_in_folder) + "/" + name, bytes)) {
        if (std::string_view(name) == save_file_name) fields_stored = bytes;
        return {ReadFault::none, {}};
    }
    bytes.clear();
    return {ReadFault::not_found, std::strerror(errno)};
}

std::string write_whole_file(const char* name, std::string_view bytes)
{
    const std::string path = std::string(save_folder) + "/" + name;
    const std::string fresh = path + ".new";
    std::string fault = write_path(fresh, bytes);
    if (!fault.empty()) return fault;

    std::string old_bytes;
    const bool had_old = read_path(path, old_bytes);
    if (std::rename(fresh.c_str(), path.c_str()) != 0) {
        fault = std::strerror(errno);
        std::remove(fresh.c_str());
        return fault;
    }

    char stored[256] = {};
    web_store_saves(stored, sizeof stored);
    if (stored[0] == '\0') {
        if (std::string_view(name) == save_file_name) fields_stored = bytes;
        return "";
    }
    // The storage did not take it: the page keeps what the storage still holds.
    if (had_old) {
        write_path(path, old_bytes);
    } else {
        std::remove(path.c_str());
    }
    return stored;
}

void web_note_start()
{
    fields_at_start = save_file_bytes();
}

bool web_progress_unsaved()
{
    const std::string now = save_file_bytes();
    return now != fields_at_start && now != fields_stored;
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
