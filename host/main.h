#pragma once
// The program after its system's entry (entry_posix.cpp, entry_win32.cpp) has the command
// line as UTF-8: becomes the scripted run or the window. Returns the exit status when the
// game never started; once it has, the game ends the process through end_program.
int quadh_main(int argc, const char* const* argv);
