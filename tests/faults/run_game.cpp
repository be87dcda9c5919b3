// Running the program for the fault tests: see run_game.h.
#include "run_game.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef QUADH_PROGRAM
#error "QUADH_PROGRAM names the program under test"
#endif

namespace fs = std::filesystem;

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

namespace {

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
    const fs::path side = folder.string() + ".run";
    fs::create_directories(side / "shots");
    write_file(side / "keys", keys);
    const std::string keys_path = (side / "keys").string();
    const std::string trace_path = (side / "trace").string();
    const std::string shots_path = (side / "shots").string();
    const std::string errors_path = (side / "errors").string();

    std::vector<const char*> argv = {QUADH_PROGRAM, "--headless", "--keys", keys_path.c_str(),
                                     "--trace", trace_path.c_str()};
    if (shots) {
        argv.push_back("--shots");
        argv.push_back(shots_path.c_str());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        const int errors = ::open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, 0);
        ::dup2(nothing, 1);
        ::dup2(errors, 2);
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    GameRun run;
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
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
        if (!known || line.back() != '}') return "line " + std::to_string(i + 1) + " is no event: " + line;
        const bool is_exit = line.rfind("{\"ev\":\"exit\"", 0) == 0;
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
        if (at != std::string::npos) return run.errors.substr(at > 200 ? at - 200 : 0, 1200);
    }
    return "";
}
