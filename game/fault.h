#pragma once
// A file fault ends the program: the report names the file and the fault, on the screen
// and on standard error; one key, then exit status 1.
#include <string_view>

[[noreturn]] void fatal_file_fault(std::string_view file_name, std::string_view fault);
