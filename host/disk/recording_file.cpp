// The recording's file: see open_recording in disk.h.
#include <cerrno>
#include <cstring>

#include "host/common/key_script.h"
#include "host/disk/disk.h"
#include "host/disk/file_system.h"
#include "host/disk/replace_file.h"

// Picks standard output for "-", or else a file opened at its end, and hands it to
// recording_start. The return value tells only of a refused or failed opening; what
// recording_start answers goes to `stopped`.
std::string open_recording(Recording& recording, const std::string& path, std::string& stopped)
{
    if (path != "-") {
        // Asked before the opening, which would already create a missing file.
        const std::string input = own_input_named(path, "");
        if (!input.empty())
            return "--record " + shown_bytes(path) + ": names the game's own " + input + ", which is not written over";
    }
    std::FILE* file = path == "-" ? stdout : open_for_appending(path);
    if (file == nullptr) return shown_bytes(path) + ": " + std::strerror(errno);
    stopped = recording_start(recording, file, path == "-" ? std::string("standard output") : full_path(path));
    return "";
}
