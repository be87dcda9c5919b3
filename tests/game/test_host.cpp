// The host's side of the keyboard, the run events and the files, for tests of the game's
// pure parts: the files live in memory, and anything that would wait for the player
// stops the test at once.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "game/files.h"
#include "input/platform.h"

std::map<std::string, std::string> test_files;

namespace {

[[noreturn]] void not_in_these_tests(const char* what)
{
    std::fprintf(stderr, "the game waited for the player (%s) in a test without keys\n", what);
    std::abort();
}

} // namespace

Key poll_keyboard() { not_in_these_tests("poll_keyboard"); }
uint8_t read_shift_flags() { return 0; }
int32_t clock_hundredths() { return 0; }
void sound_tone(int, int) {}
void idle_until(int32_t) {}
void note_read_line(int, int, int) {}
void note_line(std::string_view) {}
void note_editing(const EditorNews&) {}
void note_wait_key() {}
void report_fault(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}
void end_program(int status) { std::exit(status); }
void hold_picture(int) {}

FileRead read_whole_file(const char* name, std::string& bytes)
{
    const auto found = test_files.find(name);
    if (found == test_files.end()) return {ReadFault::not_found, "No such file or directory"};
    bytes = found->second;
    return {ReadFault::none, {}};
}

std::string write_whole_file(const char* name, std::string_view bytes)
{
    test_files[name] = std::string(bytes);
    return "";
}
