// Running the program for the fault tests: see run_game.h.
#include "run_game.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef QUADH_PROGRAM
#error "QUADH_PROGRAM names the program under test"
#endif
#ifndef QUADH_FIXTURES
#error "QUADH_FIXTURES names the folder of the test fixtures (pl.dat, game.dat, ...)"
#endif

namespace fs = std::filesystem;

// A file that cannot be opened gives nullopt and an empty one an empty string, so a caller can
// tell the two apart.
std::optional<std::string> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

fs::path fixture(const std::string& name)
{
    return fs::path(QUADH_FIXTURES) / name;
}

// fs::copy_file throws when its target exists, so the folder must not hold these files yet.
void copy_game_data(const fs::path& folder)
{
    for (const char* file : {"pl.dat", "game.dat"}) fs::copy_file(fixture(file), folder / file);
}

pid_t start_program(const Launch& launch)
{
    // Everything the child needs is made before the fork: it only makes system calls.
    std::vector<const char*> argv = {QUADH_PROGRAM};
    for (const std::string& argument : launch.arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const bool become_nobody = launch.as_nobody && ::geteuid() == 0;
    const passwd* nobody = become_nobody ? ::getpwnam("nobody") : nullptr;

    const pid_t child = ::fork();
    if (child != 0) return child;
    if (::chdir(launch.folder.c_str()) != 0) ::_exit(126);
    // Opened before the change of user below, so that the file can be made even where nobody has
    // no right to write.
    const int errors = ::open(launch.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, 0);
    ::dup2(nothing, 1);
    ::dup2(errors, 2);
    // The groups go first: once setuid has given up root, the process may no longer change them.
    // Status 125 keeps a failure here apart from 126 for the folder and 127 for execv.
    if (become_nobody && (nobody == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                          ::setuid(nobody->pw_uid) != 0))
        ::_exit(125);
    // A pending alarm outlives execv. If SIGALRM, 14 on Linux, then ends the program, exit_status
    // gives 128 + 14 = 142.
    if (launch.alarm_seconds > 0) ::alarm(launch.alarm_seconds);
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
}

int exit_status(int wait_status)
{
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

namespace {

// A line break at the very end adds no empty line, and empty text gives no lines at all.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace

GameRun run_game(const fs::path& folder, const std::string& keys, bool shots)
{
    // Beside the folder and not in it, so that the harness's files do not mix with the game's. It
    // is left in place after the run for the caller to read and remove.
    const fs::path side = folder.string() + ".run";
    fs::create_directories(side / "shots");
    write_file(side / "keys", keys);
    // The child changes into folder before it uses these paths, so a relative folder would make
    // them lead elsewhere.
    const std::string keys_path = (side / "keys").string();
    const std::string trace_path = (side / "trace").string();
    const std::string shots_path = (side / "shots").string();
    const std::string errors_path = (side / "errors").string();

    Launch launch{.folder = folder,
                  .arguments = {"--headless", "--keys", keys_path, "--trace", trace_path},
                  .errors = errors_path};
    if (shots) {
        launch.arguments.push_back("--shots");
        launch.arguments.push_back(shots_path);
    }
    int wait_status = 0;
    ::waitpid(start_program(launch), &wait_status, 0);
    GameRun run;
    run.status = exit_status(wait_status);
    // A file that was not made reads as empty here; for the trace, trace_fault then answers "no
    // trace".
    run.errors = read_file(errors_path).value_or("");
    run.trace = lines_of(read_file(trace_path).value_or(""));
    return run;
}

std::string trace_fault(const GameRun& run)
{
    if (run.trace.empty()) return "no trace";
    static const char* const events[] = {"read_line", "line", "wait_key", "tone", "exit", "keys_exhausted"};
    for (std::size_t i = 0; i < run.trace.size(); ++i) {
        const std::string& line = run.trace[i];
        bool known = false;
        for (const char* event : events)
            known = known || line.rfind(std::string("{\"ev\":\"") + event + "\"", 0) == 0;
        // An empty line matches no event, so known is false and back() is not reached on it.
        if (!known || line.back() != '}') return "line " + std::to_string(i + 1) + " is no event: " + line;
        const bool is_exit = line.rfind("{\"ev\":\"exit\"", 0) == 0;
        // The two sides differ both for an exit event before the end and for a last line that is
        // not one.
        if (is_exit != (i + 1 == run.trace.size())) return "an exit event that is not the last line";
    }
    const std::string last = "{\"ev\":\"exit\",\"status\":" + std::to_string(run.status) + "}";
    if (run.trace.back() != last) return "the trace ends with " + run.trace.back() + ", not " + last;
    return "";
}

std::string sanitizer_report(const GameRun& run)
{
    for (const char* mark : {"Sanitizer", "runtime error:", "LeakSanitizer"}) {
        const std::size_t at = run.errors.find(mark);
        // The excerpt starts 200 characters before the mark, so a mark at 500 gives text from 300
        // on. For a mark at 200 or less it starts at 0, as the unsigned difference could otherwise
        // wrap round.
        if (at != std::string::npos) return run.errors.substr(at > 200 ? at - 200 : 0, 1200);
    }
    return "";
}
