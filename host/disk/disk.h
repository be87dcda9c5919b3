#pragma once
// The disk as the host uses it beyond the game's own files: bounded reads of regular files
// (the key script too), and the mark that a game is playing in the current folder.
#include <cstddef>
#include <cstdio>
#include <string>

#include "game/files.h"

// The bytes of the regular file at `path`, at most `largest` of them. Opening never waits
// (a FIFO in its place is refused, not waited on); a link to a regular file is followed.
FileRead read_regular_file(const char* path, std::size_t largest, std::string& bytes);
// The descriptor of standard input on every system.
inline constexpr int standard_input_fd = 0;
// The bytes of an open stream (standard input) up to its end, at most `largest` of them.
FileRead read_stream(int fd, std::size_t largest, std::string& bytes);

// The trace and the shots' folder, for the scripted run. Paths are UTF-8 on every system.
// Opens a file for writing from its start, made if missing ("wb"); nullptr with errno set.
std::FILE* open_for_writing(const std::string& path);
// Whether an open file is a regular file (a trace cut short is removed only then).
bool is_regular_file(std::FILE* file);
// Removes a file (or an empty folder); quietly does nothing when it cannot.
void remove_file(const std::string& path);
void remove_empty_folder(const std::string& path);
// Makes sure that `path` is a folder this user may write in, making it when it is missing
// (`made` says so). Returns "" or why it cannot serve.
std::string writable_folder(const std::string& path, bool& made);

// Marks the current folder as played in until the process ends (an advisory lock on
// `.quadh.lock`, which nothing else needs). Returns "" when no other game holds the mark,
// else a note for the player that another game is playing here: both may play on, as
// every save is one whole file.
std::string claim_current_folder();
