// Things that are no regular file, or one larger than any of the game's, in each place the
// program reads: pl.dat, game.dat, quadh.sav and the key script. Each is refused with its
// report (exit status 1 after one key for the game's files, 2 before anything runs for the
// key script), nothing is waited on, memory stays small, and the previous save is kept
// byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

// Past the loading screen, the titles, and "2" to resume: a fault in either data file is
// met at the first key, one in quadh.sav at the "2"; the key after it ends the report.
const std::string resume_keys = "Space Space Space Space \"2\" Enter Space Space\n";

const std::string save_bytes = read_file(fixture("../scenarios/save-and-resume.sav")).value();

enum class Kind { fifo, zero_link, folder, unreadable, over_cap };

const char* kind_name(Kind kind)
{
    switch (kind) {
    case Kind::fifo: return "fifo";
    case Kind::zero_link: return "zero_link";
    case Kind::folder: return "folder";
    case Kind::unreadable: return "unreadable";
    case Kind::over_cap: return "over_cap";
    }
    return "";
}

// Puts the special thing at `path`; the cap is that of the place.
void make_special(const fs::path& path, Kind kind, std::size_t cap)
{
    switch (kind) {
    case Kind::fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); break;
    case Kind::zero_link: fs::create_symlink("/dev/zero", path); break;
    case Kind::folder: fs::create_directory(path); break;
    case Kind::unreadable:
        write_file(path, "x\r\n");
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        break;
    case Kind::over_cap: {
        // Sparse: as large as it says, without the disk to hold it.
        write_file(path, "");
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(cap + 1)), 0);
        break;
    }
    }
}

class SpecialFiles : public testing::TestWithParam<std::tuple<const char*, Kind>> {};

TEST_P(SpecialFiles, AreRefusedWithTheirReport)
{
    const auto [place, kind] = GetParam();
    const bool script = std::string(place) == "keys";
    const fs::path folder = make_folder(std::string("special-") + place + "-" + kind_name(kind));
    // Every user may enter the folder and write the trace beside the files.
    fs::permissions(folder, fs::perms::all);
    copy_game_data(folder);
    write_file(folder / "quadh.sav", save_bytes);
    write_file(folder / "keys", resume_keys);
    for (const char* file : {"pl.dat", "game.dat", "quadh.sav", "keys"})
        fs::permissions(folder / file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                           fs::perms::others_read);
    const fs::path special = folder / place;
    fs::remove(special);
    make_special(special, kind, script ? std::size_t{64} << 20 : std::size_t{1} << 20);
    const std::string trace_path = folder.string() + "/trace";

    // As the user nobody where the test runs as root (root may read any file); a run that
    // hangs is ended by its alarm after a minute and fails.
    const fs::path errors_path = folder.string() + ".errors";
    const Launch launch{
        .folder = folder, .arguments = {}, .errors = errors_path, .as_nobody = true, .alarm_seconds = 60};
    const GameRun run = run_headless(launch, folder / "keys", trace_path, {});
    fs::remove(errors_path);

    EXPECT_EQ(sanitizer_report(run), "");
    // A few MB for the program itself, and the sanitizers' own (the test build is the
    // sanitized one): far below what reading a device without end would take.
    EXPECT_LT(run.peak_kib, 64 * 1024) << "peak resident size in KiB";
    RecordProperty("peak_kib", static_cast<int>(run.peak_kib));
    // The system's words for the cause, in the report on standard error.
    const char* shown = kind == Kind::unreadable ? "Permission denied"
                        : kind == Kind::over_cap ? (script ? "more than 67108864 bytes" : "more than 1048576 bytes")
                        : kind == Kind::zero_link ? "character device"
                        : kind == Kind::fifo      ? "FIFO"
                                                  : "Is a directory";
    if (script) {
        EXPECT_EQ(run.status, 2) << run.errors;
        EXPECT_NE(run.errors.find(special.string() + ": "), std::string::npos) << run.errors;
        EXPECT_TRUE(run.trace.empty()) << "a trace was made";
        EXPECT_FALSE(fs::exists(trace_path));
    } else {
        EXPECT_EQ(run.status, 1) << run.errors;
        const char* game_name = kind == Kind::unreadable ? "Permission denied"
                                : kind == Kind::over_cap ? "File too large"
                                                         : "Path/File access error";
        EXPECT_NE(run.errors.find(std::string(place) + ": " + game_name + " ("), std::string::npos) << run.errors;
        ASSERT_GE(run.trace.size(), 2u);
        EXPECT_EQ(run.trace.back(), "{\"ev\":\"exit\",\"status\":1}");
        EXPECT_EQ(run.trace[run.trace.size() - 2].rfind("{\"ev\":\"wait_key\"", 0), 0u);
    }
    EXPECT_NE(run.errors.find(shown), std::string::npos) << run.errors;
    if (std::string(place) != "quadh.sav") {
        EXPECT_EQ(read_file(folder / "quadh.sav"), save_bytes);
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EachPlace, SpecialFiles,
                         testing::Combine(testing::Values("pl.dat", "game.dat", "quadh.sav", "keys"),
                                          testing::Values(Kind::fifo, Kind::zero_link, Kind::folder,
                                                          Kind::unreadable, Kind::over_cap)),
                         [](const testing::TestParamInfo<std::tuple<const char*, Kind>>& param) {
                             std::string name = std::string(std::get<0>(param.param)) + "_" +
                                                kind_name(std::get<1>(param.param));
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

} // namespace
