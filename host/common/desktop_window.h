#pragma once
// What the desktop windows (SDL's and Windows') share: the game's name in the title, the
// note that another game plays in the same folder, how long the title names a picture just
// taken, the tone's loudness and how long the sound device stays open after it, and the
// question asked before the window closes.
#include <cstdint>

inline constexpr char game_name[] = "최강 쿼드홀";
inline constexpr char shared_folder_note[] = "(이 폴더에서 다른 게임도 실행 중)";
inline constexpr uint64_t title_note_ms = 4000;
inline constexpr int tone_amplitude = 4000; // of a 16-bit sample's 32767
// The sound device is opened for a tone and closed once the game has been quiet this long:
// an open device keeps a thread of the system's waking all the time, even silent.
inline constexpr uint64_t audio_quiet_ms = 2000;

// A small box in the middle of the picture, in the console's own letters: unsaved play is
// lost, end now? (Y/N). The window puts the picture back byte for byte after it.
void draw_close_question();
