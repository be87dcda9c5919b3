#pragma once
// The few calls on the file system that the hosts make beyond reading and replacing whole
// files: the trace, the shots' folder, and the folder the game plays in. Paths are UTF-8 on every system
// (file_system_posix.cpp, file_system_win32.cpp).
#include <cstdio>
#include <string>
#include <string_view>

// Opens a file for writing from its start, made if missing ("wb"); nullptr with errno set.
std::FILE* open_for_writing(const std::string& path);
// Opens a file for writing at its end, made if missing ("ab"); nullptr with errno set.
std::FILE* open_for_appending(const std::string& path);
// Whether an open file is a regular file (a trace cut short is removed only then).
bool is_regular_file(std::FILE* file);
// Removes a file (or an empty folder); quietly does nothing when it cannot.
void remove_file(const std::string& path);
void remove_empty_folder(const std::string& path);
// Makes sure that `path` is a folder this user may write in, making it when it is missing
// (`made` says so). Returns "" or why it cannot serve.
std::string writable_folder(const std::string& path, bool& made);
// The current folder as a full path in UTF-8; "" when the system cannot tell.
std::string current_folder();
// The report of a fault of the game's own files, which all lie in the current folder (a
// player folder that a launcher chose, often hidden): "quadh: MESSAGE (in FOLDER)".
void print_file_report(std::string_view message);
