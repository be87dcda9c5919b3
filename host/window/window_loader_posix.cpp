// Finds a host's module (the window's, the terminal's) and enters it. The program that
// runs headless never loads one.
#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "host/common/report.h"
#include "host/terminal/terminal.h"
#include "host/window/window.h"

#ifndef QUADH_MODULE_FROM_PROGRAM
#error "QUADH_MODULE_FROM_PROGRAM: the installed module's folder relative to the program's"
#endif

namespace {

// The folder the running program was started from, with its final '/'; "" if unknown. A
// path that fills the buffer may have been cut short, so it is unknown too.
std::string program_folder()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return "";
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return "";
    return program.substr(0, slash + 1);
}

using ModuleMain = int (*)(const CommandLine& line);

// Loads module_name and enters it at entry_name. The module is looked for beside the
// program (the build tree), then at the installed layout's place relative to the
// program's folder. `cannot` begins each complaint ("cannot open a window"), `kind` names
// the module in it ("window").
int open_module(const CommandLine& line, const char* module_name, const char* entry_name, const std::string& cannot,
                const char* kind)
{
    const std::string folder = program_folder();
    // A module looked up without a folder would come from the current folder or the
    // library path: whatever stands there, not this program's own.
    if (folder.empty()) {
        print_report(cannot + ": the program's own folder is unknown");
        return 1;
    }
    const std::string places[] = {
        folder + module_name,
        folder + QUADH_MODULE_FROM_PROGRAM "/" + module_name,
    };
    std::string faults;
    for (const std::string& place : places) {
        if (::access(place.c_str(), F_OK) != 0) continue;
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            faults += std::string("\n  ") + ::dlerror();
            continue;
        }
        const auto module_main = reinterpret_cast<ModuleMain>(::dlsym(module, entry_name));
        if (module_main != nullptr) return module_main(line);
        faults += "\n  " + place + ": no entry " + entry_name;
    }
    if (faults.empty()) faults = "\n  not found at " + places[0] + " nor at " + places[1];
    print_report(cannot + ": the " + kind + " module " + module_name + " could not be loaded:" + faults);
    return 1;
}

} // namespace

int open_window(const CommandLine& line)
{
    return open_module(line, "quadh-window.so", window_main_name, "cannot open a window", "window");
}

int open_terminal(const CommandLine& line)
{
    return open_module(line, "quadh-terminal.so", terminal_main_name, "cannot play in the terminal", "terminal");
}
