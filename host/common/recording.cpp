// The recording of a window's keys, appended and flushed as the keys come.
#include "host/common/recording.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "host/common/key_script.h"
#include "host/common/keymap.h"
#include "host/common/report.h"

namespace {

void put(Recording& recording, const char* text)
{
    if (recording.file != nullptr) std::fputs(text, recording.file);
}

// Each piece is on the disk as it goes. A failed write stops the recording, once.
std::string flush(Recording& recording)
{
    if (recording.file == nullptr) return "";
    errno = 0;
    if (std::fflush(recording.file) == 0 && std::ferror(recording.file) == 0) return "";
    const std::string fault = std::strerror(errno != 0 ? errno : EIO);
    print_report(shown_bytes(recording.path) + ": the recording cannot be written, it stops here: " + fault);
    if (recording.file != stdout) std::fclose(recording.file);
    recording.file = nullptr;
    return " - recording stopped: " + fault;
}

} // namespace

std::string recording_start(Recording& recording, std::FILE* file, std::string path)
{
    recording = Recording{file, std::move(path), false, false};
    const std::time_t now = std::time(nullptr);
    char started[64] = "";
    // The program has one thread that asks the time: the C library's own record serves.
    if (const std::tm* local = std::localtime(&now))
        std::strftime(started, sizeof started, "# keys played from %Y-%m-%d %H:%M:%S\n", local);
    put(recording, started);
    return flush(recording);
}

std::string recording_key(Recording& recording, const Key& key, uint8_t flags)
{
    if (recording.file == nullptr) return "";
    const bool caps = (flags & mod_caps_lock) != 0;
    if (caps != recording.caps_lock) {
        put(recording, recording.line_open ? " CapsLock" : "CapsLock");
        recording.caps_lock = caps;
        recording.line_open = true;
    }
    const std::string token = key_token(key, flags);
    if (!token.empty()) {
        if (recording.line_open) put(recording, " ");
        put(recording, token.c_str());
        recording.line_open = true;
    }
    return flush(recording);
}

std::string recording_end_line(Recording& recording)
{
    if (recording.file == nullptr || !recording.line_open) return "";
    put(recording, "\n");
    recording.line_open = false;
    return flush(recording);
}

void recording_close(Recording& recording)
{
    recording_end_line(recording); // a failed write has told the player already
    if (recording.file != nullptr && recording.file != stdout) std::fclose(recording.file);
    recording.file = nullptr;
}
