// Finds the window module and enters it. The program that runs headless never loads it.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/window.h"

#ifndef QUADH_MODULE_FROM_PROGRAM
// Used when the build names no folder; it is joined to the program's folder, so /usr/bin/ gives
// /usr/bin/../lib/games/quadh/.
#define QUADH_MODULE_FROM_PROGRAM "../lib/games/quadh"
#endif

namespace {

// The folder the running program was started from, with its final '/'; "" if unknown.
std::string program_folder()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    // readlink writes no final null, so the length must bound the string.
    const std::string program(path, static_cast<std::size_t>(length));
    // The slash is kept so that a file name can follow directly: /opt/q/quadh gives /opt/q/.
    return program.substr(0, program.rfind('/') + 1);
}

} // namespace

int open_window(const CommandLine& line)
{
    const std::string folder = program_folder();
    const std::string places[] = {
        folder + window_module_name,
        folder + QUADH_MODULE_FROM_PROGRAM "/" + window_module_name,
    };
    std::string faults;
    for (const std::string& place : places) {
        // An absent file adds no fault, so an empty `faults` after the loop means neither place
        // had one.
        if (::access(place.c_str(), F_OK) != 0) continue;
        // RTLD_NOW makes an unresolved function fail here, not in the middle of play.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            faults += std::string("\n  ") + ::dlerror();
            continue;
        }
        const auto window_main = reinterpret_cast<WindowMain>(::dlsym(module, window_main_name));
        // Once entered, the module's status is final: the second place is not tried.
        if (window_main != nullptr) return window_main(line);
        faults += "\n  " + place + ": no entry " + window_main_name;
    }
    if (faults.empty()) faults = "\n  not found at " + places[0] + " nor at " + places[1];
    std::fprintf(stderr, "quadh: cannot open a window: the window module %s could not be loaded:%s\n",
                 window_module_name, faults.c_str());
    return 1;
}
