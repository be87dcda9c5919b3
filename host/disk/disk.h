#pragma once
// The disk as the host uses it beyond the game's own files: bounded reads of regular files
// (the key script too), the run's own inputs, the recording's file, and the mark that a
// game is playing in the current folder.
#include <cstddef>
#include <string>

#include "game/files.h"
#include "host/common/recording.h"

// The bytes of the regular file at `path`, at most `largest` of them. Opening never waits
// (a FIFO in its place is refused, not waited on); a link to a regular file is followed.
FileRead read_regular_file(const char* path, std::size_t largest, std::string& bytes);
// The descriptor of standard input on every system.
inline constexpr int standard_input_fd = 0;
// The bytes of an open stream (standard input) up to its end, at most `largest` of them.
FileRead read_stream(int fd, std::size_t largest, std::string& bytes);

// Whether two paths name one file: the same device and inode where both are there, else
// the same folder (links and "." or ".." resolved) and the same final name, links at the
// name followed. A path whose folder is not there names no file another does.
bool same_file(const std::string& a, const std::string& b);

// "" when `output` names none of the run's own inputs (pl.dat, game.dat, quadh.sav in the
// current folder, and the key script unless it is "" or "-"), else the input it names.
std::string own_input_named(const std::string& output, const std::string& key_script);

// Marks the current folder as played in until the process ends (an advisory lock on
// `.quadh.lock`, which nothing else needs). Returns "" when no other game holds the mark,
// else a note for the player that another game is playing here: both may play on, as
// every save is one whole file.
std::string claim_current_folder();

// Opens the recording of --record at `path` ("-" standard output) for appending and starts
// it (host/common/recording.h). Returns "" or the fault (the host then ends with status 2):
// a path naming one of the run's own inputs is refused before anything is written. Should
// the first write fail, `stopped` holds the note for the title bar.
std::string open_recording(Recording& recording, const std::string& path, std::string& stopped);
