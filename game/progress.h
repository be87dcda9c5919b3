#pragma once
// Whether leaving now would lose anything the player did. Every host asks this before it
// asks the player whether to leave (the window's close question, the web page's leave
// question), and none asks when nothing would be lost.
#include <string>

struct ProgressState {
    // The game's fields, as a save file holds them, at the last moment when nothing could be
    // lost: the program's start, a new game set up, a game resumed, a save written, the
    // farewell.
    std::string kept;
};

extern ProgressState progress;

// Takes the game as it stands now as kept: the game calls it at those moments.
void keep_progress();
// Whether the game's fields differ from those kept.
bool progress_unsaved();
