#pragma once
// Runs the quadh program in a folder of its own, as a player's machine would, and reads
// back what it left: exit status, standard error, trace, pictures, save file. The folder
// gets its data files from the tests' fixtures.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/folder.h"

struct GameRun {
    int status;         // exit status, or 128 + signal
    std::string errors; // standard error
    std::vector<std::string> trace; // the trace's lines
};

std::optional<std::string> read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The test fixture NAME (tests/fixtures/NAME).
std::filesystem::path fixture(const std::string& name);
// Copies the game's data files, pl.dat and game.dat, from the fixtures into `folder`.
void copy_game_data(const std::filesystem::path& folder);

// One start of the program: standard input and output are /dev/null.
struct Launch {
    std::filesystem::path folder;        // its working folder
    std::vector<std::string> arguments;  // after the program's name
    std::filesystem::path errors;        // the file that takes standard error
    bool as_nobody = false;              // as the user nobody where the test runs as root
    unsigned alarm_seconds = 0;          // a run that hangs is ended by SIGALRM; 0: never
};

// Starts the program and returns its process, for the caller to wait for. The child ends
// with 126 when it cannot enter the folder, 125 when it cannot become nobody, 127 when
// the program cannot be run.
pid_t start_program(const Launch& launch);
// A wait status as the exit status, or 128 + the signal that ended the process.
int exit_status(int wait_status);

// Runs `quadh --headless --keys KEYS --trace TRACE [--shots DIR]` in `folder` with the
// key script `keys`; the script, trace and pictures are kept beside the folder, not in it.
GameRun run_game(const std::filesystem::path& folder, const std::string& keys, bool shots);

// What is wrong with the trace, or "": every line one JSON object of a known event, the
// last one `exit` with the run's status, and no other `exit`.
std::string trace_fault(const GameRun& run);

// A sanitizer's report in standard error, or "".
std::string sanitizer_report(const GameRun& run);
