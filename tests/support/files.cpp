// Whole files and the fixtures: see files.h.
#include "tests/support/files.h"

#include <fstream>
#include <sstream>

#ifndef QUADH_FIXTURES
#error "QUADH_FIXTURES names the folder of the test fixtures (pl.dat, game.dat, ...)"
#endif

namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path)
{
    // Binary mode leaves CR LF pairs as they are on disk; the soak compares the save file byte for
    // byte with lines that end so.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces whatever the file held before.
void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

fs::path fixture(const std::string& name)
{
    return fs::path(QUADH_FIXTURES) / name;
}

void copy_game_data(const fs::path& folder)
{
    // copy_file without options throws when the target exists, so the folder must be there already
    // and hold neither file.
    for (const char* file : {"pl.dat", "game.dat"}) fs::copy_file(fixture(file), folder / file);
}
