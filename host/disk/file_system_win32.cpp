// See file_system.h: the same calls over UTF-16 paths.
#include "host/disk/file_system.h"
#include "host/disk/utf16.h"

#include <windows.h>
#include <io.h>

std::FILE* open_for_writing(const std::string& path)
{
    return ::_wfopen(wide_from_utf8(path).c_str(), L"wb");
}

std::FILE* open_for_appending(const std::string& path)
{
    return ::_wfopen(wide_from_utf8(path).c_str(), L"ab");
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
        if (error != ERROR_FILE_NOT_FOUND) return windows_fault_words(error);
        if (!::CreateDirectoryW(wide.c_str(), nullptr)) return windows_fault_words(::GetLastError());
        made = true;
        return "";
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "not a folder";
    // Windows has no access() for folders that tells the truth of their ACLs; a folder
    // that refuses a file says so when the first shot is written.
    return "";
}

std::string current_folder()
{
    // The wide call: the narrow one answers in the ANSI code page, not UTF-8.
    const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return "";
    std::wstring folder(length, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(length, folder.data());
    if (written == 0 || written >= length) return "";
    folder.resize(written);
    return utf8_from_wide(folder);
}
