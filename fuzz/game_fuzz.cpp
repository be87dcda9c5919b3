// The whole game from start-up, with one hostile file among pl.dat, game.dat and
// quadh.sav, played by fuzzed keys, through the program's real disk code in a folder of
// its own.
//
// Input: byte 0 chooses the file (bits 0-1: pl.dat, game.dat, quadh.sav) and what stands
// there (bits 2-4: 0-3 a file of the bytes that follow, 4 nothing, 5 a folder, 6 a FIFO, 7
// a link to /dev/zero); bit 5 plants stale temporary files of the save. Bytes 1-2 are the
// length of the file's bytes (little-endian), which follow; the rest is the key stream
// (fuzz_host.cpp).
//
// Checked: the program ends only through the farewell (0), a file fault's report naming
// one of the files (1), or keys running out (3); it never writes pl.dat or game.dat, nor
// makes a regular file where the input put none; a quadh.sav it wrote is whole, in the
// save's layout, with the stale temporaries gone; and it never leaves a temporary file of
// its own.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/johab.h"
#include "console/raster.h"
#include "fuzz_host.h"
#include "game/data_files.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "input/input.h"
#include "tests/support/folder.h"
#include "check.h"

#ifndef QUADH_DATA
#error "QUADH_DATA names the folder of the game's pl.dat and game.dat"
#endif

namespace {

constexpr const char* names[3] = {"pl.dat", "game.dat", "quadh.sav"};

bool is_regular(const char* name)
{
    struct stat info {};
    return ::lstat(name, &info) == 0 && S_ISREG(info.st_mode);
}

// The harness reads only what it can see is a regular file: never a FIFO or a device.
std::string read_bytes(const std::string& path)
{
    if (!is_regular(path.c_str())) return "(not a regular file)";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void put(const char* name, std::string_view bytes)
{
    std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Empties the current folder, whatever stands in it (a folder holds nothing: the
// program makes none, and what this target makes it leaves empty).
void clear_folder()
{
    DIR* here = ::opendir(".");
    while (const dirent* entry = ::readdir(here)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::unlink(name.c_str()) != 0) ::rmdir(name.c_str());
    }
    ::closedir(here);
}

// Whether an entry whose name begins with the prefix stands in the current folder.
bool entry_left(std::string_view prefix)
{
    bool found = false;
    DIR* here = ::opendir(".");
    while (const dirent* entry = ::readdir(here))
        found = found || std::string_view(entry->d_name).substr(0, prefix.size()) == prefix;
    ::closedir(here);
    return found;
}

// The folder the inputs are played in, removed when the run ends.
std::filesystem::path folder;

void remove_the_folder()
{
    remove_folder(folder);
}

struct Setup {
    std::string data[2]; // the game's own pl.dat and game.dat
    std::string save;    // a save of a game under way
};

const Setup& setup()
{
    static const Setup made = [] {
        Setup s;
        s.data[0] = read_bytes(std::string(QUADH_DATA) + "/pl.dat");
        s.data[1] = read_bytes(std::string(QUADH_DATA) + "/game.dat");
        for (int i = 0; i < 16; ++i) s.save += i < 3 ? " 2             1             14            0 \r\n"
                                                     : " 0             0             0             0 \r\n";
        s.save += " 500          120           300           7             5900 \r\n";
        s.save += " 3             0             9             4             2 \r\n";
        folder = make_folder("game-fuzz");
        if (::chdir(folder.c_str()) != 0) std::abort();
        std::atexit(remove_the_folder);
        return s;
    }();
    return made;
}

void reset_program()
{
    game = GameState{};
    random_state = RandomState{random_start};
    console = ConsoleState{};
    input = InputState{mode_english, johab::fill_initial, johab::fill_medial, johab::fill_final};
    raster_reset();
    fuzz_host_reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const Setup& s = setup();
    if (size < 3) return 0;
    const int file = (data[0] & 3) == 3 ? 2 : data[0] & 3;
    const int kind = (data[0] >> 2) & 7;
    const bool stale = (data[0] & 0x20) != 0;
    std::size_t length = data[1] | data[2] << 8;
    if (length > size - 3) length = size - 3;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, length);

    clear_folder();
    put("pl.dat", s.data[0]);
    put("game.dat", s.data[1]);
    put("quadh.sav", s.save);
    const char* name = names[file];
    if (kind < 4) {
        put(name, bytes); // four ways in eight: most inputs are files
    } else {
        ::unlink(name);
        if (kind == 5) ::mkdir(name, 0777);
        if (kind == 6) ::mkfifo(name, 0666);
        if (kind == 7) CHECK(::symlink("/dev/zero", name) == 0);
    }
    if (stale) {
        // Left by a game killed an hour ago: old enough for a save to remove them.
        CHECK(::symlink("pl.dat", ".quadh.sav.99999999.AAAAAA") == 0);
        CHECK(::mkfifo(".quadh.sav.99999999.BBBBBB", 0666) == 0);
        const timespec hour_ago[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        for (const char* name : {".quadh.sav.99999999.AAAAAA", ".quadh.sav.99999999.BBBBBB"})
            CHECK(::utimensat(AT_FDCWD, name, hour_ago, AT_SYMLINK_NOFOLLOW) == 0);
    }
    const std::string save_before = read_bytes("quadh.sav");

    reset_program();
    fuzz_host.stream = data + 3 + length;
    fuzz_host.stream_left = size - 3 - length;
    // Enough to end the reports and screens that the keys leave waiting; a menu that takes
    // Enter as no answer is not played on for long.
    fuzz_host.polls_past_end_allowed = 8;
    int status = -1;
    try {
        start_program();
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    CHECK(status == 0 || status == 1 || status == 3);
    if (status == 1) {
        const std::string& report = fuzz_host.report;
        CHECK(report.rfind("pl.dat: ", 0) == 0 || report.rfind("game.dat: ", 0) == 0 ||
              report.rfind("quadh.sav: ", 0) == 0);
    }
    // The data files are only read; the stale link's target above all. The hostile one
    // keeps the input's bytes, or stays what is not a regular file.
    for (int i = 0; i < 2; ++i) {
        if (file != i)
            CHECK(read_bytes(names[i]) == s.data[i]);
        else if (kind < 4)
            CHECK(read_bytes(names[i]) == bytes);
        else
            CHECK(!is_regular(names[i]));
    }
    // Whatever happened, no temporary file of this process's saves is left; the planted
    // stale ones may stay where no save ran.
    CHECK(!entry_left(".quadh.sav." + std::to_string(::getpid()) + "."));
    if (is_regular("quadh.sav")) {
        const std::string saved = read_bytes("quadh.sav");
        if (saved != save_before) {
            // Written by the game: whole, in its layout, the stale temporaries gone.
            ItemReader reader = open_items(saved);
            CHECK(read_saved_fields(reader) == ItemFault::none);
            CHECK(save_file_bytes() == saved);
            CHECK(!entry_left(".quadh.sav."));
        }
    }
    return 0;
}
