#pragma once
// The report of a file fault: the file and the fault named on the screen and on standard
// error, then one key. A fault in reading ends the program (exit status 1); a save that
// fails is reported the same way and the game goes on.
#include <string_view>

#include "game/files.h"

// The game's name of a read fault, as the screen shows it.
std::string_view fault_name(ReadFault fault);

// `cause`, the system's own words for the fault, goes to standard error only.
[[noreturn]] void fatal_file_fault(std::string_view file_name, std::string_view fault,
                                   std::string_view cause = {});
// The save could not be made: the report, one key, and back to the caller with the game as
// it was.
void report_failed_save(std::string_view file_name, std::string_view fault);

// A fault found outside the game (a launcher that cannot set up the player folder): `text`
// (Johab, lines parted by LF) on the report screen in place of a file and its fault, then
// one key, and the program ends with status 1. The caller has told standard error already.
[[noreturn]] void show_fault_text(std::string_view text);
