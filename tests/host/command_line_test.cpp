// The command line: what it accepts, and what the built program does with it: its exit
// statuses, its messages, and which files a refused run leaves behind (none).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/command_line.h"
#include "tests/support/folder.h"

namespace {

std::string parse(std::vector<const char*> arguments, CommandLine& line)
{
    arguments.insert(arguments.begin(), "quadh");
    return parse_command_line(static_cast<int>(arguments.size()), arguments.data(), line);
}

TEST(CommandLine, TheTwoFormsAndTheirOptions)
{
    CommandLine line{};
    EXPECT_EQ(parse({}, line), "");
    EXPECT_FALSE(line.headless);
    EXPECT_EQ(line.scale, 0);

    EXPECT_EQ(parse({"--record", "keys.txt", "--scale", "3", "--fullscreen"}, line), "");
    EXPECT_EQ(line.record, "keys.txt");
    EXPECT_EQ(line.scale, 3);
    EXPECT_TRUE(line.fullscreen);

    EXPECT_EQ(parse({"--headless", "--keys", "-", "--trace", "-", "--shots", "pictures"}, line), "");
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.keys, "-");
    EXPECT_EQ(line.trace, "-");
    EXPECT_EQ(line.shots, "pictures");

    EXPECT_EQ(parse({"--terminal", "--record", "keys.txt"}, line), "");
    EXPECT_TRUE(line.terminal);
    EXPECT_EQ(line.record, "keys.txt");

    EXPECT_EQ(parse({"--show-fault", "폴더가 없습니다\nNo folder", "--scale", "1"}, line), "");
    EXPECT_EQ(line.show_fault, "폴더가 없습니다\nNo folder");
    EXPECT_FALSE(line.headless);

    EXPECT_EQ(parse({"--keys", "a.keys", "--headless"}, line), "") << "options in any order";
    EXPECT_EQ(parse({"--bogus", "--help"}, line).empty(), false) << "an unknown option is refused first";
    EXPECT_EQ(parse({"--headless", "--help"}, line), "");
    EXPECT_TRUE(line.help);
}

TEST(CommandLine, WhatIsRefused)
{
    const std::vector<std::vector<const char*>> refused = {
        {"--bogus"},
        {"extra"},
        {"-x"},
        {"--headless"},
        {"--headless", "--keys"},
        {"--headless", "--keys", ""},
        {"--keys", "a.keys"},
        {"--trace", "t.jsonl"},
        {"--shots", "dir"},
        {"--headless", "--keys", "a.keys", "--record", "r.keys"},
        {"--headless", "--keys", "a.keys", "--fullscreen"},
        {"--headless", "--keys", "a.keys", "--scale", "2"},
        {"--scale"},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--scale", "two"},
        {"--scale", "-2"},
        {"--scale", "99999999999"},
        {"--record"},
        {"--show-fault"},
        {"--show-fault", ""},
        {"--show-fault", "x", "--headless", "--keys", "a.keys"},
        {"--show-fault", "x", "--record", "r.keys"},
        {"--terminal", "--headless", "--keys", "a.keys"},
        {"--terminal", "--keys", "a.keys"},
        {"--terminal", "--scale", "2"},
        {"--terminal", "--fullscreen"},
        {"--terminal", "--show-fault", "x"},
    };
    for (const auto& arguments : refused) {
        CommandLine line{};
        std::string shown;
        for (const char* a : arguments) shown += std::string(a) + " ";
        EXPECT_NE(parse(arguments, line), "") << shown;
    }
}

// ---- the built program ----

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Each test plays in a fresh folder; `with_data` puts the game's two data files there.
class Program : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder = make_folder("program-test");
    }
    void TearDown() override { remove_folder(folder); }

    void with_data()
    {
        for (const char* file : {"pl.dat", "game.dat"})
            std::filesystem::copy_file(std::string(QUADH_FIXTURES "/") + file, folder + "/" + file);
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    // A shell command of its own, in the folder, with `input` on its standard input.
    Outcome run_lone(const std::string& command, const std::string& input = "")
    {
        write(".in", input);
        std::string quoted_folder = "'";
        for (const char c : folder) quoted_folder += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted_folder += "'";
        const int raw = std::system(("cd " + quoted_folder + " && " + command + " <.in >.out 2>.err").c_str());
        return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(folder + "/.out"),
                       read_file(folder + "/.err")};
    }
    // The built program; `before`: shell commands in the same shell first (a ulimit, say).
    Outcome run(const std::string& arguments, const std::string& input = "", const std::string& before = "")
    {
        return run_lone(before + QUADH_BINARY " " + arguments, input);
    }

    std::string folder;
};

TEST_F(Program, HelpGoesToStandardOutput)
{
    const Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--headless --keys FILE"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(Program, ABadCommandLineIsStatus2)
{
    for (const char* arguments : {"--bogus", "--headless", "--headless --keys missing.keys --trace t.jsonl",
                                  "--keys a.keys", "--scale 0"}) {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err, "") << arguments;
        EXPECT_FALSE(exists(folder + "/t.jsonl")) << arguments;
    }
    EXPECT_NE(run("--bogus").err.find("--bogus"), std::string::npos);
}

// A malformed script is reported with its token and line before anything runs: no trace
// file, no shots folder, no save file.
TEST_F(Program, AMalformedScriptIsStatus2AndLeavesNothing)
{
    with_data();
    const struct {
        const char* script;
        const char* arguments;
        const char* token;
        const char* line;
    } cases[] = {
        {"Space Space\n\"1\"Enter\n", "", "\"1\"Enter", "line 2"},
        {"Space\n\nSpace shot:title\n", "", "shot:title", "line 3"},
        {"# fine\nSpace enter\n", "--shots pictures", "enter", "line 2"},
    };
    for (const auto& c : cases) {
        write("bad.keys", c.script);
        const Outcome r = run(std::string("--headless --keys bad.keys --trace t.jsonl ") + c.arguments);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.token), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(exists(folder + "/t.jsonl"));
        EXPECT_FALSE(exists(folder + "/pictures"));
        EXPECT_FALSE(exists(folder + "/quadh.sav"));
    }
}

TEST_F(Program, AnUnwritableTraceOrShotsFolderIsStatus2)
{
    with_data();
    write("a.keys", "Space\n");
    write("plain-file", "");
    Outcome r = run("--headless --keys a.keys --trace no-such-folder/t.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no-such-folder/t.jsonl"), std::string::npos) << r.err;
    r = run("--headless --keys a.keys --shots plain-file --trace t.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(exists(folder + "/t.jsonl"));
    r = run("--headless --keys a.keys --shots made/deeper --trace t.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(exists(folder + "/t.jsonl"));
    // A folder made for the shots goes again when the trace cannot be written.
    r = run("--headless --keys a.keys --shots pictures --trace no-such-folder/t.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(exists(folder + "/pictures"));
}

// Keys from standard input, the trace to standard output; the script runs out at the
// second title screen: keys_exhausted, then exit with status 3.
TEST_F(Program, AScriptThatRunsOutIsStatus3WithItsTrace)
{
    with_data();
    const Outcome r = run("--headless --keys - --trace -", "Space # the first title screen\n");
    EXPECT_EQ(r.status, 3) << r.err;
    std::vector<std::string> events;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) events.push_back(line.substr(0, line.find(",\"", 1)));
    ASSERT_EQ(events.size(), 4u) << r.out;
    EXPECT_EQ(events[0], "{\"ev\":\"wait_key\"");
    EXPECT_EQ(events[1], "{\"ev\":\"wait_key\"");
    EXPECT_EQ(events[2], "{\"ev\":\"keys_exhausted\"");
    EXPECT_EQ(events[3], "{\"ev\":\"exit\"");
    EXPECT_EQ(r.out.substr(r.out.rfind('{')), "{\"ev\":\"exit\",\"status\":3}\n");
}

// Without its data files the game reports the fault, waits for one key and ends with 1.
TEST_F(Program, AFileFaultIsStatus1AfterOneKey)
{
    write("a.keys", "x y z w v\n");
    const Outcome r = run("--headless --keys a.keys --trace t.jsonl");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err, "") << "the fault is told outside the picture too";
    // The report's own key is the last wait before the end.
    const std::string trace = read_file(folder + "/t.jsonl");
    const std::string end = "{\"ev\":\"exit\",\"status\":1}\n";
    ASSERT_GT(trace.size(), end.size());
    EXPECT_EQ(trace.substr(trace.size() - end.size()), end) << trace;
    const std::size_t last_wait = trace.rfind("{\"ev\":\"wait_key\",");
    ASSERT_NE(last_wait, std::string::npos) << trace;
    EXPECT_EQ(trace.find('\n', last_wait) + 1, trace.size() - end.size()) << trace;
}

// A trace that cannot be written to the end stops the run at once with status 2 and a
// message naming the file: a full device from the first line, or a file that may grow no
// further part way through the run (as on a disk that fills up). No cut-off trace is left.
TEST_F(Program, ATraceThatCannotBeWrittenIsStatus2)
{
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    with_data();
    write("a.keys", "Space Space Space Space \"1\" Enter \"1\" Enter Space \"8\" Enter \"3\" Enter Space\n");
    Outcome r = run("--headless --keys a.keys --trace /dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quadh: /dev/full: the trace cannot be written: No space left on device\n");
    // 2 KiB of trace at most; the run's trace is several times that.
    // The program itself takes the limit's signal as a failed write, as no shell sets it so.
    r = run("--headless --keys a.keys --trace t.jsonl", "", "ulimit -f 4; ");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err, "quadh: " + std::filesystem::canonical(folder).string() +
                         "/t.jsonl: the trace cannot be written: File too large\n");
    EXPECT_FALSE(exists(folder + "/t.jsonl"));
    EXPECT_FALSE(exists(folder + "/quadh.sav"));
}

// An output that names one of the run's own inputs, by whatever spelling or link, is
// status 2 before anything is written, and every input stays byte for byte; a save that
// is not there yet counts too, as the game would write it. The names are checked before
// the key script runs: a shot's DIR/NAME.png as well.
TEST_F(Program, TheRunsOwnInputsAreNeverItsOutputs)
{
    with_data();
    write("a.keys", "Space Space Space Space \"8\" Enter \"3\" Enter Space\n");
    write("shot.keys", "Space shot:pl Space Space Space \"8\" Enter \"3\" Enter Space\n");
    const std::string base = std::filesystem::path(folder).filename().string();
    ASSERT_EQ(symlink("game.dat", (folder + "/link").c_str()), 0);
    ASSERT_EQ(symlink("quadh.sav", (folder + "/to-save").c_str()), 0);
    const struct {
        std::string arguments;
        std::string named;
    } cases[] = {
        {"--keys a.keys --trace pl.dat", "pl.dat"},
        {"--keys a.keys --trace ./game.dat", "game.dat"},
        {"--keys a.keys --trace ../" + base + "/link", "game.dat"},
        {"--keys a.keys --trace quadh.sav", "quadh.sav"},
        {"--keys a.keys --trace to-save", "quadh.sav"},
        {"--keys a.keys --trace " + folder + "/a.keys", "a.keys"},
        {"--keys shot.keys --shots . --trace t.jsonl", "pl.dat"},
    };
    // shot:pl writes ./pl.png: a link there names pl.dat.
    ASSERT_EQ(symlink("pl.dat", (folder + "/pl.png").c_str()), 0);
    const std::string roster = read_file(folder + "/pl.dat"), catalogue = read_file(folder + "/game.dat");
    for (const auto& c : cases) {
        const Outcome r = run("--headless " + c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments << ": " << r.err;
        EXPECT_NE(r.err.find("names the run's own input " + c.named), std::string::npos) << c.arguments << ": " << r.err;
        EXPECT_EQ(read_file(folder + "/pl.dat"), roster) << c.arguments;
        EXPECT_EQ(read_file(folder + "/game.dat"), catalogue) << c.arguments;
        EXPECT_EQ(read_file(folder + "/a.keys"), "Space Space Space Space \"8\" Enter \"3\" Enter Space\n");
        EXPECT_FALSE(exists(folder + "/quadh.sav")) << c.arguments;
        EXPECT_FALSE(exists(folder + "/t.jsonl")) << c.arguments;
    }
}

// Standard error closed at the start: the fault report goes nowhere rather than into the
// trace, which would take its number; the trace stays JSON lines.
TEST_F(Program, AClosedStandardErrorTakesNoFilesPlace)
{
    write("a.keys", "Space\n");
    const Outcome r = run_lone("(" QUADH_BINARY " --headless --keys a.keys --trace t.jsonl 2>&-)");
    EXPECT_EQ(r.status, 3) << r.err;
    const std::string trace = read_file(folder + "/t.jsonl");
    EXPECT_EQ(trace.find("quadh:"), std::string::npos) << trace;
    EXPECT_EQ(trace.rfind("{\"ev\":\"exit\",\"status\":3}\n"), trace.size() - 25) << trace;
}

// No script can take the virtual clock past its range: one whose keys and waits would
// pass the longest run is refused with its token before anything runs.
TEST_F(Program, AScriptPastTheClocksRangeIsRefused)
{
    with_data();
    // 2^31 hundredths and more.
    write("long.keys", "Space\nwait:9999999.99 wait:9999999.99 wait:9999999.99 Space\n");
    const Outcome r = run("--headless --keys long.keys --trace t.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("long.keys: line 2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("longest run"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(folder + "/t.jsonl"));
}

// Bytes of a script or an option that are not printable reach standard error escaped.
TEST_F(Program, MessagesShowNoRawControlBytes)
{
    with_data();
    write("bad.keys", std::string("Space\n\x1b]0;owned\x07 \0x\n", 17));
    Outcome r = run("--headless --keys bad.keys");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quadh: bad.keys: line 2: no such key: \\x1B]0;owned\\x07\n") << r.err;
    r = run("$(printf -- '--bogus\\033[2J')");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown option: --bogus\\x1B[2J"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

TEST_F(Program, ShotsGoToTheirFolder)
{
    with_data();
    write("a.keys", "shot:first Space shot:second Space\n");
    const Outcome r = run("--headless --keys a.keys --shots pictures");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(exists(folder + "/pictures/first.png"));
    EXPECT_TRUE(exists(folder + "/pictures/second.png"));
    EXPECT_NE(read_file(folder + "/pictures/first.png"), read_file(folder + "/pictures/second.png"))
        << "two title screens, two pictures";
}

// The program alone in a folder, with no window module beside it or installed: a scripted
// run plays to the farewell as ever and never loads SDL (the loader's own account of what
// it loads, LD_DEBUG, names no SDL); a window is refused with status 1, saying where the
// module was looked for.
TEST_F(Program, TheScriptedRunNeedsNoWindowModule)
{
    with_data();
    std::filesystem::copy_file(QUADH_BINARY, folder + "/quadh");
    write("a.keys", "Space Space Space Space \"3\" Enter Esc\n");
    const Outcome scripted = run_lone("LD_DEBUG=libs ./quadh --headless --keys a.keys");
    EXPECT_EQ(scripted.status, 0) << scripted.err;
    EXPECT_NE(scripted.err.find("libstdc++"), std::string::npos) << "LD_DEBUG told nothing:\n"
                                                                 << scripted.err;
    EXPECT_EQ(scripted.err.find("SDL"), std::string::npos) << scripted.err;

    const Outcome window = run_lone("./quadh");
    EXPECT_EQ(window.status, 1);
    EXPECT_NE(window.err.find("cannot open a window: the window module quadh-window.so"), std::string::npos)
        << window.err;
    EXPECT_NE(window.err.find(folder + "/quadh-window.so"), std::string::npos) << window.err;

    const Outcome terminal = run_lone("./quadh --terminal");
    EXPECT_EQ(terminal.status, 1);
    EXPECT_NE(terminal.err.find("cannot play in the terminal: the terminal module quadh-terminal.so"),
              std::string::npos)
        << terminal.err;
}

// Standard input and output that are no terminal (a pipe, a file): the terminal host
// says so and plays nothing, taking no folder and writing no save.
TEST_F(Program, TheTerminalHostNeedsATerminal)
{
    with_data();
    const Outcome r = run("--terminal", "Space Space Space Space");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--terminal needs a terminal"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(exists(folder + "/quadh.sav"));
}

} // namespace
