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
    return save_file_bytes() != progress.kept;
}
