#pragma once
// Runs the quadh program headless in a folder of its own, as a player's machine would, and
// reads back what it left: exit status, standard error, trace, pictures, save file.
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

// Runs `quadh --headless --keys KEYS --trace TRACE [--shots DIR]` in `folder` with the
// key script `keys`; the script, trace and pictures are kept beside the folder, not in it.
GameRun run_game(const std::filesystem::path& folder, const std::string& keys, bool shots);

// What is wrong with the trace, or "": every line one JSON object of a known event, the
// last one `exit` with the run's status, and no other `exit`.
std::string trace_fault(const GameRun& run);

// A sanitizer's report in standard error, or "".
std::string sanitizer_report(const GameRun& run);
