#pragma once
// Whole files in the current folder, read and written through the host (a disk folder,
// or the web page's storage).
#include <string>
#include <string_view>

// False when the file is not there.
bool read_whole_file(const char* name, std::string& bytes);
// Replaces the file atomically: a failed write leaves the old file as it was.
// Returns "" on success, else the fault that the system reported.
std::string write_whole_file(const char* name, std::string_view bytes);
