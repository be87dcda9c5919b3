// Finds the window module beside the program and enters it. A scripted run never loads it.
#include <windows.h>

#include <string>

#include "host/common/report.h"
#include "host/windows/wide.h"
#include "host/windows/window.h"

namespace {

// The folder of the running program, with its final '\'; "" if unknown. A path that fills
// the buffer may have been cut short, so it is unknown too.
std::wstring program_folder()
{
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    if (length == 0 || length >= sizeof path / sizeof path[0]) return L"";
    const std::wstring program(path, length);
    const std::size_t slash = program.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : program.substr(0, slash + 1);
}

} // namespace

int open_window(const CommandLine& line)
{
    // A module named without a folder would be looked for along the system's search path:
    // whatever stands there, not this program's own.
    const std::wstring folder = program_folder();
    if (folder.empty()) {
        print_report("cannot open a window: the program's own folder is unknown");
        return 1;
    }
    const std::wstring place = folder + window_module_name;
    const HMODULE module = LoadLibraryExW(place.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        print_report("cannot open a window: the window module " + narrow(place) + " could not be loaded (error " +
                     std::to_string(GetLastError()) + ")");
        return 1;
    }
    // FARPROC stands for any entry: through void* it becomes the one it is.
    const auto window_main =
        reinterpret_cast<WindowMain>(reinterpret_cast<void*>(GetProcAddress(module, window_main_name)));
    if (window_main == nullptr) {
        print_report("cannot open a window: " + narrow(place) + " has no entry " + window_main_name);
        return 1;
    }
    return window_main(line);
}
