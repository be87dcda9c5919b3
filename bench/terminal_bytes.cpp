// What the terminal host sends: `quadh --terminal` in a pseudo-terminal of 80 x 30, fed the
// keys of the first screens, with every byte it writes counted. Each new screen is set
// beside the size of its own text (the scripted run's NAME.txt of the same keys), which is
// what any terminal host must send at least, less the blanks; a keystroke at a prompt and
// two seconds of the prompt left alone are counted too.
//   terminal_bytes QUADH DATA_DIR
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The terminal host writes a picture in one go after each key; this long without a byte
// and it is taken to have said all it will.
constexpr int quiet_ms = 400;

struct Run {
    int terminal; // the pseudo-terminal's master side
    pid_t game;
};

[[noreturn]] void give_up(const std::string& why)
{
    std::fprintf(stderr, "terminal_bytes: %s\n", why.c_str());
    std::exit(1);
}

// A keystroke's picture is taken as whole this long at most where the game never goes quiet
// (a cursor blinking in cells costs bytes on each blink).
constexpr int longest_ms = 3000;

long elapsed_ms(const timespec& since)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// Bytes the game writes until it has written none for `quiet` ms, or until `total` ms
// have passed, whichever comes first; `quiet` = `total` counts over exactly that time.
long count_bytes(const Run& run, int quiet, int total)
{
    long count = 0;
    char buffer[4096];
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (long spent = 0; spent < total; spent = elapsed_ms(start)) {
        pollfd out{run.terminal, POLLIN, 0};
        if (::poll(&out, 1, static_cast<int>(std::min<long>(quiet, total - spent))) <= 0) {
            if (quiet < total) return count;
            continue;
        }
        const ssize_t got = ::read(run.terminal, buffer, sizeof buffer);
        if (got <= 0) return count;
        count += got;
    }
    if (quiet < total)
        std::fprintf(stderr, "terminal_bytes: the game never went quiet; counted %d ms\n", total);
    return count;
}

long press(const Run& run, const char* bytes)
{
    if (::write(run.terminal, bytes, std::strlen(bytes)) < 0) give_up("cannot type into the terminal");
    return count_bytes(run, quiet_ms, longest_ms);
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) give_up("no " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text's bytes with and without the blanks at the ends of its lines.
struct TextSize {
    long whole, trimmed;
};

TextSize text_size(const std::string& text)
{
    TextSize size{static_cast<long>(text.size()), 0};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t last = end;
        while (last > start && text[last - 1] == ' ') --last;
        size.trimmed += static_cast<long>(last - start) + 1;
        start = end + 1;
    }
    return size;
}

void copy_file(const std::string& from, const std::string& to)
{
    std::ofstream(to, std::ios::binary) << file_text(from);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) give_up("usage: terminal_bytes QUADH DATA_DIR");
    char* program = ::realpath(argv[1], nullptr); // the runs below start in another folder
    if (program == nullptr) give_up(std::string("no ") + argv[1]);
    const std::string quadh = program, data = argv[2];
    std::free(program);
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                         "/quadh-terminal-bytes.XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) give_up("no temporary folder");
    for (const char* name : {"pl.dat", "game.dat"}) copy_file(data + "/" + name, folder + "/" + name);

    // The screens' own text, from the scripted run of the same keys.
    {
        std::ofstream keys(folder + "/screens.keys");
        keys << "shot:loading1 Space shot:loading2 Space shot:title1 Space shot:title2 Space shot:front\n";
    }
    const std::string scripted =
        "cd '" + folder + "' && '" + quadh + "' --headless --keys screens.keys --shots shots";
    if (std::system(scripted.c_str()) == -1) give_up("the scripted run did not start");
    std::remove((folder + "/quadh.sav").c_str());

    winsize size{};
    size.ws_col = 80;
    size.ws_row = 30;
    Run run{};
    run.game = ::forkpty(&run.terminal, nullptr, nullptr, &size);
    if (run.game < 0) give_up("no pseudo-terminal");
    if (run.game == 0) {
        if (::chdir(folder.c_str()) != 0) std::_Exit(127);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::setenv("TERM", "xterm-256color", 1);
        ::execl(quadh.c_str(), quadh.c_str(), "--terminal", static_cast<char*>(nullptr));
        std::_Exit(127);
    }

    const char* screens[] = {"loading1", "loading2", "title1", "title2", "front"};
    long sent[5];
    sent[0] = count_bytes(run, quiet_ms * 3, longest_ms); // the start takes longer than a key
    for (int i = 1; i < 5; ++i) sent[i] = press(run, " ");
    const long keystroke = press(run, "1");
    const long backspace = press(run, "\x7f");
    const long idle = count_bytes(run, 2000, 2000);

    std::printf("figure: terminal, each new screen sent beside its text (30 lines of 80 cells in UTF-8; "
                "without the blanks at line ends in brackets):");
    for (int i = 0; i < 5; ++i) {
        const TextSize text = text_size(file_text(folder + "/shots/" + screens[i] + ".txt"));
        std::printf("%s %s %ld bytes / %ld (%ld)", i == 0 ? "" : ";", screens[i], sent[i], text.whole,
                    text.trimmed);
    }
    std::printf(
        " (the first with taking the terminal: the alternate screen, the title, the screen cleared)\n");
    std::printf(
        "figure: terminal, one keystroke at the front menu's prompt (\"1\" into its field) %ld bytes, "
        "Backspace %ld bytes; two seconds at the prompt, the cursor blinking, %ld bytes\n",
        keystroke, backspace, idle);

    ::kill(run.game, SIGTERM);
    ::waitpid(run.game, nullptr, 0);
    ::close(run.terminal);
    const std::string clean = "rm -rf '" + folder + "'";
    return std::system(clean.c_str()) == 0 ? 0 : 1;
}
