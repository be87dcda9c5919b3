#pragma once
// What the desktop's hosts tell the player outside the picture: one line on standard
// error, in the form of the program's other complaints.
#include <string_view>

// Writes "quadh: MESSAGE" and a newline to standard error, at once.
void print_report(std::string_view message);

// The report of a fault of the game's own files, which all lie in the current folder (a
// player folder that a launcher chose, often hidden): "quadh: MESSAGE (in FOLDER)".
void print_file_report(std::string_view message);
