// The one writer on Windows: see replace_file.h, whose promises hold here as on Linux.
// The new bytes go into `.NAME.PID.XXXXXX` beside the target, created afresh (CREATE_NEW
// never opens what stands there, a link included), written, flushed to the disk, and moved
// over the target with MoveFileExW: replace and write-through in one step (the C
// library's rename fails when the target exists). A scanner that holds the new or the old
// file for a moment makes the move fail with a sharing fault; it is tried again briefly.
#include "host/disk/replace_file.h"
#include "host/disk/utf16.h"

#include <windows.h>
#include <bcrypt.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The C library's words for the faults the Linux writer reports, so that a save that
// fails reads the same on either system.
std::string fault_words(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return std::strerror(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::strerror(ENOSPC);
    default: return windows_error_words(error);
    }
}

bool is_separator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The folder part and the name of a path: "a\b" is "a\" and "b", "b" is "" and "b".
void split_path(const std::wstring& path, std::wstring& folder, std::wstring& name)
{
    std::size_t end = path.size();
    while (end > 0 && !is_separator(path[end - 1]) && path[end - 1] != L':') --end;
    folder = path.substr(0, end);
    name = path.substr(end);
}

constexpr std::size_t unique_letters = 6;
constexpr std::wstring_view temporary_letters = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::wstring temporary_prefix(const std::wstring& name)
{
    return L"." + name + L".";
}

// The process id in a temporary file's name, or 0 when the entry is no temporary file of
// NAME. Earlier versions of the game wrote `NAME.tmp`; such a file is stale by now (-1).
long long temporary_owner(std::wstring_view entry, const std::wstring& name)
{
    if (entry == name + L".tmp") return -1;
    const std::wstring prefix = temporary_prefix(name);
    if (entry.substr(0, prefix.size()) != prefix) return 0;
    entry.remove_prefix(prefix.size());
    long long pid = 0;
    std::size_t digits = 0;
    while (digits < entry.size() && entry[digits] >= L'0' && entry[digits] <= L'9') {
        if (digits == 10) return 0;
        pid = pid * 10 + (entry[digits] - L'0');
        ++digits;
    }
    if (digits == 0 || pid == 0) return 0;
    entry.remove_prefix(digits);
    if (entry.size() != 1 + unique_letters || entry[0] != L'.') return 0;
    for (wchar_t c : entry.substr(1))
        if (temporary_letters.find(c) == std::wstring_view::npos) return 0;
    return pid;
}

bool process_is_running(long long pid)
{
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED; // someone else's, running
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

// A file is written in well under a second; a temporary file untouched this long is no
// write in progress (in 100-nanosecond ticks, the system's file times).
constexpr std::uint64_t stale_after_ticks = std::uint64_t{10} * 60 * 10'000'000;

std::uint64_t ticks(const FILETIME& time)
{
    return std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

// Removes the temporary files of NAME that no running writer is writing: those of a
// program killed while writing, and whatever else stands under such a name (a link, an
// empty folder). Nothing is opened or followed: entries are only deleted.
void remove_stale_temporaries(const std::wstring& folder, const std::wstring& name)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE listing = ::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &entry,
                                              FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) return;
    FILETIME now_time{};
    ::GetSystemTimeAsFileTime(&now_time);
    const std::uint64_t now = ticks(now_time);
    const long long own = ::GetCurrentProcessId();
    do {
        const long long owner = temporary_owner(entry.cFileName, name);
        if (owner == 0 || owner == own) continue;
        if (owner > 0 && process_is_running(owner)) continue;
        // A writer on another machine (a shared folder) looks gone here; its file is recent.
        if (now - ticks(entry.ftLastWriteTime) <= stale_after_ticks) continue;
        const std::wstring path = folder + entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ::RemoveDirectoryW(path.c_str()); // only if empty: what someone put in it is theirs
        } else {
            ::DeleteFileW(path.c_str());
        }
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
}

std::wstring unique_letters_now(unsigned attempt)
{
    std::uint64_t bits = 0;
    if (::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
        // Without the system's random bytes the clock and the try still make them differ.
        LARGE_INTEGER counter{};
        ::QueryPerformanceCounter(&counter);
        bits = (static_cast<std::uint64_t>(counter.QuadPart) + attempt) * 0x9E3779B97F4A7C15u;
    }
    std::wstring letters;
    for (std::size_t i = 0; i < unique_letters; ++i) {
        letters += temporary_letters[bits % temporary_letters.size()];
        bits /= temporary_letters.size();
    }
    return letters;
}

// Creates a temporary file of NAME afresh under a name no one else has. Returns the
// handle, or INVALID_HANDLE_VALUE with the error in `error`.
HANDLE create_temporary(const std::wstring& folder, const std::wstring& name, std::wstring& temporary, DWORD& error)
{
    constexpr unsigned tries = 100;
    for (unsigned attempt = 0; attempt < tries; ++attempt) {
        temporary = folder + temporary_prefix(name) + std::to_wstring(::GetCurrentProcessId()) + L"." +
                    unique_letters_now(attempt);
        const HANDLE handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        error = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
        if (handle != INVALID_HANDLE_VALUE || error != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

bool write_all(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(bytes.size());
        DWORD wrote = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &wrote, nullptr)) return false;
        bytes.remove_prefix(wrote);
    }
    return true;
}

// A virus scanner or an indexer opens a new file for a moment: the move is tried again
// for about a second before the save is reported failed.
constexpr int move_tries = 20;
constexpr DWORD move_pause_ms = 50;

bool move_over(const std::wstring& from, const std::wstring& to, DWORD& error)
{
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        error = ::GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || attempt + 1 == move_tries) return false;
        ::Sleep(move_pause_ms);
    }
}

std::string replace_in_folder(const std::wstring& folder, const std::wstring& name, std::string_view bytes)
{
    remove_stale_temporaries(folder, name);
    const std::wstring target = folder + name;
    const DWORD old = ::GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (old & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return std::strerror(EISDIR);
    // A file the player made read-only was protected on purpose.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY) != 0) return std::strerror(EACCES);
    std::wstring temporary;
    DWORD error = 0;
    const HANDLE handle = create_temporary(folder, name, temporary, error);
    if (handle == INVALID_HANDLE_VALUE) return fault_words(error);
    bool ok = write_all(handle, bytes) && ::FlushFileBuffers(handle);
    if (!ok) error = ::GetLastError();
    ::CloseHandle(handle);
    if (ok && !move_over(temporary, target, error)) ok = false;
    if (!ok) {
        ::DeleteFileW(temporary.c_str());
        return fault_words(error);
    }
    return "";
}

} // namespace

std::string final_target(const std::string& path)
{
    const std::wstring wide = wide_from_utf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    // The system follows the chain itself; a chain it cannot end is a loop.
    const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? "" : path;
    std::wstring target(32768, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(handle);
    if (length == 0 || length >= target.size()) return path;
    target.resize(length);
    return utf8_from_wide(target);
}

std::string full_path(const std::string& path)
{
    const std::wstring wide = wide_from_utf8(path);
    std::wstring full(32768, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return path;
    full.resize(length);
    return utf8_from_wide(full);
}

std::string replace_file(const std::string& path, std::string_view bytes, LinkAtTarget links)
{
    const std::string target = links == LinkAtTarget::followed ? final_target(path) : path;
    if (target.empty()) return std::strerror(ELOOP);
    std::wstring folder, name;
    split_path(wide_from_utf8(target), folder, name);
    if (name.empty() || name == L"." || name == L"..") return std::strerror(EISDIR);
    return replace_in_folder(folder, name, bytes);
}
