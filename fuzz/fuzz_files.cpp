// The fuzz targets' disk: the three files held in memory (see fuzz_host.h).
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_host.h"
#include "game/files.h"

namespace {

constexpr const char* file_names[3] = {"pl.dat", "game.dat", "quadh.sav"};

int file_index(const char* name)
{
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(name, file_names[i]) == 0) return i;
    std::abort(); // the program opens no other file
}

} // namespace

FileRead read_whole_file(const char* name, std::string& bytes)
{
    const int i = file_index(name);
    if (!fuzz_host.present[i]) return {ReadFault::not_found, "No such file or directory"};
    bytes = fuzz_host.files[i];
    return {ReadFault::none, {}};
}

std::string write_whole_file(const char* name, std::string_view bytes)
{
    const int i = file_index(name);
    fuzz_host.files[i].assign(bytes);
    fuzz_host.present[i] = true;
    return "";
}
