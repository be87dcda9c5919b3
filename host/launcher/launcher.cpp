// quadh-play: starts the game in the player folder, $XDG_DATA_HOME/quadh (normally
// ~/.local/share/quadh), first bringing the game's data files pl.dat and game.dat into it:
// where one is missing, and where it is still, byte for byte, one that an earlier version
// put there (earlier.sha256 beside the data); a file the player has changed is left as it
// is, and so is anything at those names that is not a regular file (a link the player
// made, a FIFO: the game reads or reports it). The program itself always works in its
// current folder, so this is what the desktop entry (and ./play, from the source tree)
// runs; the options go on to the program.
//
// A fault is told on standard error and, where a desktop is there, in the game's own
// window (quadh --show-fault), as a launcher started from a menu has no terminal.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/files.h"
#include "host/disk/disk.h"
#include "host/disk/replace_file.h"
#include "host/common/shipped_data.h"

#ifndef QUADH_DATA_FROM_PROGRAM
#error "QUADH_DATA_FROM_PROGRAM: the data folder relative to the program's folder"
#endif

namespace {

constexpr char usage_text[] =
    "usage: quadh-play [OPTION...]\n"
    "Starts the game in the player folder, $XDG_DATA_HOME/quadh (normally\n"
    "~/.local/share/quadh), first copying the game's data files pl.dat and game.dat\n"
    "into it where they are missing or still those of an earlier version. The options\n"
    "go on to quadh (see quadh --help); file names in them are taken from the player\n"
    "folder.\n";


// Whether the command line asks for the usage, read as the program reads its options:
// the word after an option that takes a value is that value, whatever it looks like.
bool wants_help(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") return true;
        if (option == "--keys" || option == "--trace" || option == "--shots" || option == "--record" ||
            option == "--scale" || option == "--show-fault")
            ++i;
    }
    return false;
}

// The folder the running launcher lies in, with its final '/'; "" if unknown.
std::string own_folder()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return "";
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// Tells the fault (Korean first, then English) and ends: on standard error always, and in
// the game's window where a desktop may be reached. The window's report waits for a key
// and ends with status 1, as this does without it.
[[noreturn]] void fail(const std::string& program_folder, const std::string& korean, const std::string& english)
{
    std::fprintf(stderr, "quadh-play: %s\n", english.c_str());
    std::fflush(stderr);
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!program_folder.empty() && ((x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0'))) {
        const std::string quadh = program_folder + "quadh";
        const std::string text = korean + "\n" + english;
        ::execl(quadh.c_str(), quadh.c_str(), "--show-fault", text.c_str(), static_cast<char*>(nullptr));
    }
    std::exit(1);
}

std::string folder_fault_korean(const std::string& folder)
{
    return "게임 폴더를 쓸 수 없습니다: " + folder;
}

// The player folder, by the XDG base directory rules: XDG_DATA_HOME when it is a full
// path (a relative one is to be ignored), else ~/.local/share; always as a full path, so
// that every message names it in full. "" with `fault` set when there is no home.
std::string player_folder(std::string& fault)
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/') return std::string(data_home) + "/quadh";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        fault = "HOME is not set, so there is no player folder";
        return "";
    }
    // A home of any name is taken as it is (one beginning with '-' too); a relative one
    // from the folder the launcher was started in.
    return full_path(std::string(home) + "/.local/share/quadh");
}

// Makes the folder and those above it, with the mode the umask gives. Returns "" or the
// system's account of what stopped it.
std::string make_folders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return std::strerror(errno);
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

// Whether the folder's copy at `path` is to be replaced by the game's `shipped` bytes.
bool stale(const std::string& path, std::string_view name, const std::string& shipped, std::string_view earlier)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    // A copy the player made read-only is theirs to keep, as the writer would refuse it.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0) return false;
    // No file that was ever shipped is near the cap: a larger one is the player's, and is
    // refused by its size before a byte of it is read.
    std::string bytes;
    const FileRead read = read_regular_file(path.c_str(), largest_game_file, bytes);
    return copy_is_outdated(name, read, bytes, shipped, earlier);
}

} // namespace

int main(int argc, char** argv)
{
    if (wants_help(argc, argv)) {
        std::fputs(usage_text, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    const std::string program_folder = own_folder();
    if (program_folder.empty())
        fail("", "게임이 있는 폴더를 알 수 없습니다.", "the launcher's own folder is unknown");
    const std::string data = program_folder + QUADH_DATA_FROM_PROGRAM;

    std::string fault;
    const std::string folder = player_folder(fault);
    if (folder.empty()) fail(program_folder, "게임 폴더를 정할 수 없습니다: HOME이 없습니다.", fault);
    fault = make_folders(folder);
    if (!fault.empty())
        fail(program_folder, folder_fault_korean(folder), "the player folder " + folder + " cannot be used: " + fault);

    std::string shipped[std::size(shipped_data_files)];
    for (std::size_t i = 0; i < std::size(shipped_data_files); ++i) {
        const std::string path = data + "/" + shipped_data_files[i];
        const FileRead read = read_regular_file(path.c_str(), largest_game_file, shipped[i]);
        if (read.fault != ReadFault::none)
            fail(program_folder, "게임의 자료 파일이 없습니다. 게임을 다시 설치하세요: " + path,
                 "the game's data file " + path + " is missing; reinstall the game (" + read.cause + ")");
    }
    // Without the list, no copy counts as an earlier version's: each is kept.
    std::string earlier;
    read_regular_file((data + "/" + earlier_sums_name).c_str(), largest_game_file, earlier);

    // An interrupt waits until the copies are done: none is left half made, and no
    // temporary file of one is left behind.
    sigset_t interrupts, before;
    sigemptyset(&interrupts);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&interrupts, signal);
    sigprocmask(SIG_BLOCK, &interrupts, &before);
    // Past a file-size limit a write fails and is told as any failed copy is, rather than
    // the signal ending the launcher with its temporary file left.
    const auto size_limit_before = std::signal(SIGXFSZ, SIG_IGN);
    const mode_t umask_now = ::umask(0);
    ::umask(umask_now);
    std::string failed_copy;
    for (std::size_t i = 0; i < std::size(shipped_data_files) && fault.empty(); ++i) {
        const std::string path = folder + "/" + shipped_data_files[i];
        if (!stale(path, shipped_data_files[i], shipped[i], earlier)) continue;
        fault = replace_file(path, shipped[i], LinkAtTarget::replaced);
        failed_copy = path;
        // The writer keeps an old file's permissions; an earlier version's copy may have
        // been made 0600, and the game's copy gets what the umask gives, as a new one does.
        if (fault.empty()) ::chmod(path.c_str(), 0666 & ~umask_now);
    }
    // The program (the game, or its report of the fault) starts as the launcher was started.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    std::signal(SIGXFSZ, size_limit_before);
    if (!fault.empty()) fail(program_folder, folder_fault_korean(folder), failed_copy + ": " + fault);

    if (::chdir(folder.c_str()) != 0)
        fail(program_folder, folder_fault_korean(folder),
             "the player folder " + folder + " cannot be used: " + std::strerror(errno));
    const std::string quadh = program_folder + "quadh";
    std::vector<char*> arguments(argv, argv + argc + 1);
    arguments[0] = const_cast<char*>(quadh.c_str());
    ::execv(quadh.c_str(), arguments.data());
    // Not through the window: the program that would show it is the one that will not start.
    std::fprintf(stderr, "quadh-play: %s cannot be started: %s\n", quadh.c_str(), std::strerror(errno));
    return 1;
}
