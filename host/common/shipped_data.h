#pragma once
// The data files that the game ships, as both launchers (host/launcher/, host/windows/)
// bring them into the player folder: one that is missing is copied; one that is still,
// byte for byte, what an earlier version shipped (its SHA-256 in the list beside the
// data) is replaced; one the player has changed, one made
// read-only, or anything there that is no regular file, is left for the game to read or
// report.
#include <string_view>

#include "game/files.h"

inline constexpr const char* shipped_data_files[] = {"pl.dat", "game.dat"};
// Beside the shipped data: lines "SUM  NAME", as sha256sum writes them; '#' lines are notes.
inline constexpr char earlier_sums_name[] = "earlier.sha256";

// Whether the player folder's copy of `name`, read as `read` and `copy`, is to be replaced
// by the `shipped` bytes, given the earlier versions' sums `earlier_sums`. (A read-only
// copy the caller keeps without asking.)
bool copy_is_outdated(std::string_view name, const FileRead& read, std::string_view copy, std::string_view shipped,
                      std::string_view earlier_sums);
