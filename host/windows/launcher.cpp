// quadh-play.exe: what the player starts on Windows (the Start menu's entry, the zip's
// program). It plays in the player folder %APPDATA%\quadh, made on the first start, never
// in the install folder (which may be read-only): first the shipped data files beside the
// launcher are brought into it by the rules of host/common/shipped_data.h, each written
// by the one writer of whole files (game/files.h), then the window opens there in this
// very process (quadh-window.dll). The options are those of the window; the scripted run
// is quadh.exe's, which plays in its current folder.
//
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "game/files.h"
#include "host/common/command_line.h"
#include "host/common/desktop_window.h"
#include "host/common/report.h"
#include "host/common/shipped_data.h"
#include "host/disk/disk.h"
#include "host/disk/utf16.h"
#include "host/window/window.h"

namespace {

// Tells why the game cannot start: on standard error, and in a message box (Korean first,
// then the cause in English), as a program started from the Start menu has no console.
int stop(const std::string& message, int status = 1)
{
    print_report(message);
    const std::string shown = "게임을 시작할 수 없습니다.\n" + message;
    MessageBoxW(nullptr, wide_from_utf8(shown).c_str(), wide_from_utf8(game_name).c_str(), MB_OK | MB_ICONERROR);
    return status;
}

// The folder of the running program, with its final '\'; "" if unknown.
std::wstring launcher_folder()
{
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0]) return L"";
    const std::wstring program(path, length);
    const std::size_t slash = program.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : program.substr(0, slash + 1);
}

// %APPDATA%\quadh, made where it is missing; "" with `fault` set where it cannot be.
std::wstring player_folder(std::string& fault)
{
    PWSTR roaming = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) != S_OK) {
        CoTaskMemFree(roaming);
        fault = "the folder for application data (%APPDATA%) is unknown";
        return L"";
    }
    const std::wstring folder = std::wstring(roaming) + L"\\quadh";
    CoTaskMemFree(roaming);
    if (CreateDirectoryW(folder.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) {
        fault = "the player folder " + utf8_from_wide(folder) + " cannot be made: " + windows_error_words(GetLastError());
        return L"";
    }
    return folder;
}

// Brings the shipped data files from `data` (with its final '\') into the current folder.
std::string bring_data(const std::string& data)
{
    std::string earlier_sums;
    read_regular_file((data + earlier_sums_name).c_str(), largest_game_file, earlier_sums); // none: nothing is earlier
    for (const char* name : shipped_data_files) {
        std::string shipped;
        const FileRead read_shipped = read_regular_file((data + name).c_str(), largest_game_file, shipped);
        if (read_shipped.fault != ReadFault::none)
            return "the game's data file " + data + name + " cannot be read (" + read_shipped.cause +
                   "); reinstall the game";
        // A copy the player made read-only is theirs to keep.
        const DWORD attributes = GetFileAttributesW(wide_from_utf8(name).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) continue;
        std::string copy;
        const FileRead read_copy = read_regular_file(name, largest_game_file, copy);
        if (!copy_is_outdated(name, read_copy, copy, shipped, earlier_sums)) continue;
        if (const std::string fault = write_whole_file(name, shipped); !fault.empty())
            return "the player folder's " + std::string(name) + " cannot be written: " + fault;
    }
    return "";
}

// The command line as UTF-8, read as the system keeps it (UTF-16): the C runtime's narrow
// one turns what the code page lacks, Korean names among it, into '?'.
std::vector<std::string> arguments()
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> text;
    for (int i = 0; wide != nullptr && i < count; ++i) text.push_back(utf8_from_wide(wide[i]));
    LocalFree(wide);
    return text;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::string> text = arguments();
    std::vector<const char*> argv;
    for (const std::string& argument : text) argv.push_back(argument.c_str());
    CommandLine line{};
    if (const std::string fault = parse_command_line(static_cast<int>(argv.size()), argv.data(), line); !fault.empty())
        return stop(fault + "\n" + usage_text);
    if (line.help) {
        MessageBoxW(nullptr, wide_from_utf8(usage_text).c_str(), wide_from_utf8(game_name).c_str(), MB_OK);
        return 0;
    }
    if (line.headless) return stop("the scripted run is quadh.exe --headless, which plays in its current folder");
    const std::wstring here = launcher_folder();
    if (here.empty()) return stop("the launcher's own folder is unknown");
    std::string fault;
    const std::wstring folder = player_folder(fault);
    if (folder.empty()) return stop(fault);
    if (SetCurrentDirectoryW(folder.c_str()) == 0)
        return stop("cannot play in " + utf8_from_wide(folder) + ": " + windows_error_words(GetLastError()));
    if (fault = bring_data(utf8_from_wide(here)); !fault.empty()) return stop(fault);
    // The window returns only where it could not start, having told standard error why.
    const int status = open_window(line);
    return stop(status == 2 ? "the file given to --record cannot be written" : "the window could not be opened", status);
}
