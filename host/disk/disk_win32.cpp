// Whole files in the current folder, on Windows: the same promises as on Linux
// (disk_posix.cpp). Paths are UTF-8 in the program and UTF-16 to the system. Reads take
// regular files only, never wait and never take more than a cap; a file is replaced through
// the one writer (replace_file.h). Faults are told in the same words as on Linux (the C
// library's), so that a player, and a test, read the same line on either system.
#include "host/disk/disk.h"
#include "host/disk/replace_file.h"
#include "host/disk/utf16.h"

#include <windows.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The C library's errno for a system error code, for its words.
int errno_for(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return 0;
    }
}

std::string system_words(DWORD error)
{
    const int number = errno_for(error);
    return number != 0 ? std::string(std::strerror(number)) : windows_error_words(error);
}

ReadFault open_fault(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return ReadFault::not_found;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return ReadFault::no_access;
    case ERROR_PIPE_BUSY:              // a named pipe
    case ERROR_CANT_RESOLVE_FILENAME: // a loop of links
        return ReadFault::not_a_file;
    default: return ReadFault::device_error;
    }
}

FileRead too_large(std::size_t largest)
{
    return {ReadFault::too_large, "more than " + std::to_string(largest) + " bytes"};
}

// The bytes of an open handle up to its end, at most `largest` of them.
FileRead read_handle(HANDLE handle, std::size_t largest, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {ReadFault::none, {}};
            bytes.clear();
            return {ReadFault::device_error, system_words(error)};
        }
        if (got == 0) return {ReadFault::none, {}};
        if (bytes.size() + got > largest) {
            bytes.clear();
            return too_large(largest);
        }
        bytes.append(buffer, got);
    }
}

} // namespace

FileRead read_stream(int fd, std::size_t largest, std::string& bytes)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        bytes.clear();
        return {ReadFault::device_error, std::strerror(EBADF)};
    }
    return read_handle(handle, largest, bytes);
}

FileRead read_regular_file(const char* path, std::size_t largest, std::string& bytes)
{
    bytes.clear();
    const std::wstring wide = wide_from_utf8(path);
    // A folder does not open as a file at all; it is named as one, as on Linux.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {ReadFault::not_a_file, std::strerror(EISDIR)};
    // Shared for writing and deleting too: a save being replaced meanwhile is read whole,
    // the old or the new. A link is followed, as on Linux.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return {open_fault(error), system_words(error)};
    }
    FileRead result{ReadFault::none, {}};
    LARGE_INTEGER size{};
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_PIPE) {
        result = {ReadFault::not_a_file, "a FIFO, not a regular file"};
    } else if (type == FILE_TYPE_CHAR) {
        result = {ReadFault::not_a_file, "a character device, not a regular file"};
    } else if (type != FILE_TYPE_DISK) {
        result = {ReadFault::not_a_file, "not a regular file"};
    } else if (!::GetFileSizeEx(handle, &size)) {
        result = {ReadFault::device_error, system_words(::GetLastError())};
    } else if (static_cast<unsigned long long>(size.QuadPart) > largest) {
        result = too_large(largest);
    } else {
        // The size is read again as the bytes come: a file that grows meanwhile is still capped.
        result = read_handle(handle, largest, bytes);
    }
    ::CloseHandle(handle);
    return result;
}

FileRead read_whole_file(const char* name, std::string& bytes)
{
    return read_regular_file(name, largest_game_file, bytes);
}

std::string write_whole_file(const char* name, std::string_view bytes)
{
    // A save kept elsewhere through a link stays there: the player chose its place.
    return replace_file(name, bytes, LinkAtTarget::followed);
}

std::FILE* open_for_writing(const std::string& path)
{
    return ::_wfopen(wide_from_utf8(path).c_str(), L"wb");
}

bool is_regular_file(std::FILE* file)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_DISK;
}

void remove_file(const std::string& path)
{
    ::DeleteFileW(wide_from_utf8(path).c_str());
}

void remove_empty_folder(const std::string& path)
{
    ::RemoveDirectoryW(wide_from_utf8(path).c_str());
}

std::string writable_folder(const std::string& path, bool& made)
{
    made = false;
    const std::wstring wide = wide_from_utf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return system_words(error);
        if (!::CreateDirectoryW(wide.c_str(), nullptr)) return system_words(::GetLastError());
        made = true;
        return "";
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "not a folder";
    // Windows has no access() for folders that tells the truth of their ACLs; a folder
    // that refuses a file says so when the first shot is written.
    return "";
}

std::string claim_current_folder()
{
    // Opened for every kind of sharing, so that other games open it too; never a link's
    // target, never a pipe or device.
    const HANDLE handle = ::CreateFileW(L".quadh.lock", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A folder that cannot be written has no mark; its saves will say what is wrong.
    if (handle == INVALID_HANDLE_VALUE) return "";
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        return "";
    }
    // Every game holds the mark's first byte shared; one that cannot have it alone for a
    // moment knows that another game holds it too. The handle stays open for the rest of
    // the run, and the system lets the lock go with the process.
    OVERLAPPED at{};
    const bool alone = ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
    if (alone) ::UnlockFileEx(handle, 0, 1, 0, &at);
    // Another game holds the mark alone only for the moment of its own test: the wait is short.
    at = OVERLAPPED{};
    if (!::LockFileEx(handle, 0, 0, 1, 0, &at)) {
        ::CloseHandle(handle);
        return "";
    }
    if (alone) return "";
    return "another game is running in this folder: both play on, and the save made last is the one kept";
}
