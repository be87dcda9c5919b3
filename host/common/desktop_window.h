#pragma once
// What the desktop hosts (the SDL window, the Windows window, the terminal) share: the game's name in the title, the
// note that another game plays in the same folder, how long the title names a picture just
// taken, the tone's loudness and how long the sound device stays open after it, and the
// question asked before the window closes.
#include <cstdint>

#include "console/raster.h"
#include "console/screen_text.h"

inline constexpr char game_name[] = "최강 쿼드홀";
inline constexpr char shared_folder_note[] = "(이 폴더에서 다른 게임도 실행 중)";
inline constexpr uint64_t title_note_ms = 4000;
inline constexpr int tone_amplitude = 4000; // of a 16-bit sample's 32767
// The sound device is opened for a tone and closed once the game has been quiet this long:
// an open device keeps a thread of the system's waking all the time, even silent.
inline constexpr uint64_t audio_quiet_ms = 2000;

// What the close question covers: the picture and the text of its cells.
struct CoveredScreen {
    RasterState picture;
    ScreenText text;
};
// Keeps the screen in `covered`, then draws over it a small box in the middle, in the
// console's own letters: unsaved play is lost, end now? (Y/N).
void draw_close_question(CoveredScreen& covered);
// Puts back byte for byte what the question covered, as a change the host presents anew.
void put_back_covered(const CoveredScreen& covered);
