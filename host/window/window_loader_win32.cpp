// Finds the window module beside quadh.exe and enters it. The program that runs headless
// never loads it.
#include <windows.h>

#include <string>

#include "host/common/report.h"
#include "host/disk/utf16.h"
#include "host/terminal/terminal.h"
#include "host/window/window.h"

namespace {

constexpr wchar_t window_module_name[] = L"quadh-window.dll";

// The folder the running program was started from, with its final '\'; "" if unknown. A
// path that fills the buffer may have been cut short, so it is unknown too.
std::wstring program_folder()
{
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return L"";
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L"";
    return path.substr(0, slash + 1);
}

} // namespace

int open_window(const CommandLine& line)
{
    const std::wstring folder = program_folder();
    // A module named without a folder would be searched for along the system's path:
    // whatever stands there, not this program's own.
    if (folder.empty()) {
        print_report("cannot open a window: the program's own folder is unknown");
        return 1;
    }
    const std::wstring place = folder + window_module_name;
    // The module's own imports are looked for in its folder first, not the current one.
    HMODULE module = ::LoadLibraryExW(place.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        print_report("cannot open a window: the window module " + utf8_from_wide(place) +
                     " could not be loaded: " + windows_error_words(::GetLastError()));
        return 1;
    }
    // GetProcAddress gives every entry one type; the module's is a WindowMain.
    const auto window_main = reinterpret_cast<WindowMain>(
        reinterpret_cast<void*>(::GetProcAddress(module, window_main_name)));
    if (window_main != nullptr) return window_main(line);
    print_report("cannot open a window: the window module " + utf8_from_wide(place) + " has no entry " +
                 window_main_name);
    return 1;
}

// The terminal host is a Linux module alone: a Windows console plays in the window.
int open_terminal(const CommandLine&)
{
    print_report("--terminal is not built for Windows: quadh.exe plays in its window");
    return 2;
}
