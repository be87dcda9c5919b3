#pragma once
// Folders of the tests' own: each made fresh and empty in the system's temporary directory
// (TMPDIR where it is set), so that tests run side by side never share one.
#include <filesystem>
#include <string>

// A new, empty folder whose name begins "quadh-NAME."; aborts the test program when none
// can be made. The caller removes it with remove_folder.
std::filesystem::path make_folder(const std::string& name);
// Removes the folder and everything in it; a folder that is gone already is no fault.
void remove_folder(const std::filesystem::path& folder);
