#pragma once
// Runs the quadh program in a folder of its own, as a player's machine would, and reads
// back what it left: exit status, standard error, trace, pictures, save file. The folder
// gets its data files from the tests' fixtures (copy_game_data).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/folder.h"

struct GameRun {
    int status;         // exit status, or 128 + signal
    std::string errors; // standard error
    std::vector<std::string> trace; // the trace's lines
    long peak_kib;      // the largest resident size the run reached
};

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

// Runs `quadh --headless --keys KEYS --trace TRACE`, and `--shots SHOTS` unless SHOTS is
// empty, started as `launch` says (its arguments are set here); waits for it and reads
// back its standard error (launch.errors) and its trace.
GameRun run_headless(Launch launch, const std::filesystem::path& keys, const std::filesystem::path& trace,
                     const std::filesystem::path& shots);

// run_headless in `folder` with the key script `keys`; the script, trace, standard error
// and pictures are kept beside the folder, not in it: FOLDER.run/keys, trace, errors and
// shots/.
GameRun run_game(const std::filesystem::path& folder, const std::string& keys, bool shots);

// What is wrong with the trace, or "": every line one JSON object of a known event, the
// last one `exit` with the run's status, and no other `exit`.
std::string trace_fault(const GameRun& run);

// A sanitizer's report in standard error, or "".
std::string sanitizer_report(const GameRun& run);
