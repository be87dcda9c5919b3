/*
 * Sorts a player's copy by how its read went, then by its bytes: a missing one is replaced, an
 * unreadable or current one is kept, and any other is replaced only if its checksum and name stand
 * in the list.
 */
#include "host/common/shipped_data.h"

#include <string>

#include "host/common/sha256.h"

bool copy_is_outdated(std::string_view name, const FileRead& read, std::string_view copy, std::string_view shipped,
                      std::string_view earlier_sums)
{
    if (read.fault == ReadFault::not_found) return true;
    if (read.fault != ReadFault::none || copy == shipped) return false;
    // The whole line is compared, name included, so notes and blank lines simply never match.
    const std::string line = sha256_hex(copy) + "  " + std::string(name);
    for (std::size_t at = 0; at < earlier_sums.size();) {
        std::size_t end = earlier_sums.find('\n', at);
        if (end == std::string_view::npos) end = earlier_sums.size();
        std::string_view entry = earlier_sums.substr(at, end - at);
        if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1); // a file edited on Windows
        if (entry == line) return true;
        // Without a final newline `end` is the size, so this step ends the loop.
        at = end + 1;
    }
    return false;
}
