// Unsaved progress: the game's fields against those at the last moment nothing could be lost.
#include "game/progress.h"

#include "game/save_file.h"

ProgressState progress;

void keep_progress()
{
    progress.kept = save_file_bytes();
}

bool progress_unsaved()
{
    // Nothing kept yet: the program is still loading its data, and no game has begun.
    if (progress.kept.empty()) return false;
    return save_file_bytes() != progress.kept;
}
