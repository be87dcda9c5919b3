#pragma once
// The one writer of every file the program replaces as a whole (the save, shots, the
// converter's output, the launcher's copies). The new bytes go into a temporary file
// beside the target, `.NAME.PID.XXXXXX`, created exclusively and never through a link,
// then are forced to the disk and renamed over the target, and the folder is flushed: a
// crash, a kill, a full disk or a size limit leaves either the old file or the new one,
// never a part of either, and never a temporary of a live writer's name.
#include <string>
#include <string_view>

// What a link standing at the target's name means.
enum class LinkAtTarget : unsigned char {
    replaced, // the link itself is replaced by the new file (shots, converted files)
    followed, // the file the chain of links finally names is replaced, in its own folder;
              // the links stay links (the player's save kept elsewhere)
};

// Replaces the file at `path` (its folder as the path names it, "." when it has none)
// with `bytes`. A FIFO, device or socket at the name is replaced, never opened. An old
// regular file keeps its permissions (no set-id bits); a new one gets what the umask
// leaves of 0666. An old file that may not be written (no write bit, or not for this
// user) is not replaced. Temporaries left by writers that are gone are removed first.
// Returns "" or the system's words for the fault; nothing partial is left.
std::string replace_file(const std::string& path, std::string_view bytes, LinkAtTarget links);

// The path that a chain of links at `path` finally names (`path` itself when it is no
// link); a dangling link names the file it would create. Gives up after 40 links, as
// the system does, and returns "" then.
std::string final_target(const std::string& path);

// `path` as a player can find it: made absolute against the current folder, without
// touching the disk beyond asking for that folder ("." and ".." are kept).
std::string full_path(const std::string& path);
