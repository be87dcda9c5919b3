#pragma once
// Whole files in the current folder, read and written through the host (a disk folder,
// or the web page's storage).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// No data or save file of the game comes near this size; a larger one is refused unread.
inline constexpr std::size_t largest_game_file = std::size_t{1} << 20;

// Why a file could not be read. The game names the kind on its screen; the cause is the
// system's own account of it, for standard error.
enum class ReadFault : uint8_t {
    none,
    not_found,    // no such file
    no_access,    // there, but this user may not read it
    not_a_file,   // a folder, a FIFO, a device: anything but a regular file
    too_large,    // more than largest_game_file bytes
    device_error, // the read itself failed
};

struct FileRead {
    ReadFault fault;
    std::string cause; // "" when fault is none
};

// The file's bytes, or why there are none (`bytes` is then empty). Never waits for a
// writer, never reads more than largest_game_file bytes.
FileRead read_whole_file(const char* name, std::string& bytes);
// Replaces the file atomically: a failed write leaves the old file as it was.
// Returns "" on success, else the fault that the system reported.
std::string write_whole_file(const char* name, std::string_view bytes);
