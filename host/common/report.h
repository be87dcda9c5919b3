#pragma once
// What the desktop's hosts tell the player outside the picture: one line on standard
// error, in the form of the program's other complaints.
#include <string_view>

// Writes "quadh: MESSAGE" and a newline to standard error, at once.
void print_report(std::string_view message);
