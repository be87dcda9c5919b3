// Running the whole program for the tests: see run_game.h.
#include "tests/support/run_game.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#ifndef QUADH_PROGRAM
#error "QUADH_PROGRAM names the program under test"
#endif

namespace fs = std::filesystem;

namespace {

// The program as the user nobody can run it. The checkout may lie where nobody cannot
// enter (a home of mode 0700): so nobody runs a copy in a folder made for it in the
// system's temporary folder, made once for this test program and removed at its end.
struct NobodysCopy {
    fs::path folder; // empty until made
    fs::path program;
};

NobodysCopy nobodys_copy;

// atexit takes a function without arguments, so the folder has to be found through the namespace's
// own object.
void remove_nobodys_copy()
{
    remove_folder(nobodys_copy.folder);
}

const fs::path& program_for_nobody()
{
    // Later calls get the same copy; the folder's path doubles as the mark that it was made.
    if (!nobodys_copy.folder.empty()) return nobodys_copy.program;
    nobodys_copy.folder = make_folder("for-nobody");
    nobodys_copy.program = nobodys_copy.folder / "quadh";
    std::error_code fault;
    fs::copy_file(QUADH_PROGRAM, nobodys_copy.program, fault);
    // Nobody is neither owner nor sure to be in the group, so the others' bits count: read and
    // execute lets it enter the folder and run the program, while only the owner may write.
    fs::permissions(nobodys_copy.folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(nobodys_copy.program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    if (fault) {
        std::fprintf(stderr, "cannot copy %s for nobody: %s\n", QUADH_PROGRAM, fault.message().c_str());
        std::abort();
    }
    std::atexit(remove_nobodys_copy);
    std::printf("the user nobody runs a copy of the program: %s\n", nobodys_copy.program.c_str());
    return nobodys_copy.program;
}

} // namespace

pid_t start_program(const Launch& launch)
{
    // Everything the child needs is made before the fork: it only makes system calls.
    const bool become_nobody = launch.as_nobody && ::geteuid() == 0;
    // argv only borrows its strings: from launch, which outlives the call to execv, and from the
    // copy's path, which lasts as long as the test program.
    std::vector<const char*> argv = {become_nobody ? program_for_nobody().c_str() : QUADH_PROGRAM};
    for (const std::string& argument : launch.arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    // The user database is looked up before the fork, since that is more than a system call; a
    // null result is left for the child to report as 125.
    const passwd* nobody = become_nobody ? ::getpwnam("nobody") : nullptr;

    const pid_t child = ::fork();
    // The parent leaves here with the child's process id, or with -1 when the fork failed.
    if (child != 0) return child;
    // Entering the folder and opening the errors file come before the change of user, while root's
    // rights still hold. Failures end in _exit, not exit: exit would run the test program's atexit
    // handlers in the child and so remove nobody's copy under the parent.
    if (::chdir(launch.folder.c_str()) != 0) ::_exit(126);
    const int errors = ::open(launch.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
    ::dup2(errors, 2);
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (become_nobody && (nobody == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                          ::setuid(nobody->pw_uid) != 0))
        ::_exit(125);
    // A pending alarm outlasts execv, so it counts against the program itself. SIGALRM is 14 on
    // Linux, which exit_status turns into 142.
    if (launch.alarm_seconds > 0) ::alarm(launch.alarm_seconds);
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
}

int exit_status(int wait_status)
{
    // An exit with 3 gives 3; an end by signal 11 gives 139.
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    // A closing '\n' adds no empty line, but empty lines within are kept: "a\n\nb\n" gives three
    // lines.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace

GameRun run_headless(Launch launch, const fs::path& keys, const fs::path& trace, const fs::path& shots)
{
    launch.arguments = {"--headless", "--keys", keys.string(), "--trace", trace.string()};
    if (!shots.empty()) {
        launch.arguments.push_back("--shots");
        launch.arguments.push_back(shots.string());
    }
    int wait_status = 0;
    // wait4 gives the usage of this one child, where getrusage would give figures over all
    // children waited for.
    rusage usage{};
    ::wait4(start_program(launch), &wait_status, 0, &usage);
    GameRun run;
    run.status = exit_status(wait_status);
    // A file that cannot be read counts as empty, so a run that wrote no trace reaches trace_fault
    // as "no trace".
    run.errors = read_file(launch.errors).value_or("");
    run.trace = lines_of(read_file(trace).value_or(""));
    // Linux gives ru_maxrss in KiB already.
    run.peak_kib = usage.ru_maxrss;
    return run;
}

GameRun run_game(const fs::path& folder, const std::string& keys, bool shots)
{
    const fs::path side = folder.string() + ".run";
    // The child creates the errors file but no folders, so this one must stand before the start,
    // as must the key script.
    fs::create_directories(side / "shots");
    write_file(side / "keys", keys);
    return run_headless({.folder = folder, .arguments = {}, .errors = side / "errors"}, side / "keys", side / "trace",
                        shots ? side / "shots" : fs::path());
}

std::string trace_fault(const GameRun& run)
{
    if (run.trace.empty()) return "no trace";
    static const char* const events[] = {"read_line", "line", "wait_key", "tone", "exit", "keys_exhausted"};
    for (std::size_t i = 0; i < run.trace.size(); ++i) {
        const std::string& line = run.trace[i];
        // The lines are matched by their beginning, not parsed. The quote after the name belongs
        // to the match, so "line" does not let "lines" through.
        bool known = false;
        for (const char* event : events)
            known = known || line.rfind(std::string("{\"ev\":\"") + event + "\"", 0) == 0;
        // A known line is not empty, so back() is reached only where there is a last character.
        if (!known || line.back() != '}') return "line " + std::to_string(i + 1) + " is no event: " + line;
        const bool is_exit = line.rfind("{\"ev\":\"exit\"", 0) == 0;
        // This one test catches both an exit event too early and a last line that is no exit
        // event.
        if (is_exit != (i + 1 == run.trace.size())) return "an exit event that is not the last line";
    }
    // The whole line must match, so a further member in the exit event is a fault too.
    const std::string last = "{\"ev\":\"exit\",\"status\":" + std::to_string(run.status) + "}";
    if (run.trace.back() != last) return "the trace ends with " + run.trace.back() + ", not " + last;
    return "";
}

std::string sanitizer_report(const GameRun& run)
{
    for (const char* mark : {"Sanitizer", "runtime error:", "LeakSanitizer"}) {
        const std::size_t at = run.errors.find(mark);
        // Up to 200 characters before the mark are kept for context, 1200 in all: a mark at 500
        // gives 300 to 1499, one at 50 starts at 0.
        if (at != std::string::npos) return run.errors.substr(at > 200 ? at - 200 : 0, 1200);
    }
    return "";
}
