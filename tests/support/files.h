#pragma once
// Whole files read and written, and the tests' fixtures (tests/fixtures): the game's data
// files that a folder of a test run starts from.
#include <filesystem>
#include <optional>
#include <string>

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The test fixture NAME (tests/fixtures/NAME).
std::filesystem::path fixture(const std::string& name);
// Copies the game's data files, pl.dat and game.dat, from the fixtures into `folder`.
void copy_game_data(const std::filesystem::path& folder);
