#pragma once
// The keyboard, clock and tone layer, and the few events of a run that a host shows,
// records or traces. Declared here, carried out by the host (window, scripted run or
// web page): the editor and the game never know which one they run on.
#include <cstdint>
#include <string_view>

struct Key {
    uint8_t length;   // 0: no key; 1: a character code; 2: a key without a character
    uint8_t bytes[2]; // for two-byte keys: 0, then the key's scan code
};

// Never waits. Hands over at most one key; the scripted run's clock steps here.
Key poll_keyboard();
// The shift-state byte of the key last handed over, as the PC keyboard reports it. The
// editor reads these three bits of it and no other.
uint8_t read_shift_flags();
inline constexpr uint8_t shift_bit_right = 0x01; // right Shift held
inline constexpr uint8_t shift_bit_left = 0x02;  // left Shift held
inline constexpr uint8_t shift_bit_caps_lock = 0x40;
// Time of day in hundredths of a second; it never goes back (past midnight it counts on).
int32_t clock_hundredths();
void sound_tone(int hz, int ms);
// Give the processor away until a key may be waiting or the clock reaches the time.
void idle_until(int32_t hundredths);

// Events of the run.
void note_read_line(int column, int row, int max_length);
void note_line(std::string_view text);

// What the line editor did, for a player who cannot see the field: a terminal puts its own
// cursor there, a screen reader says the characters. read_line tells it once the field is
// open and after every pass that took a key; note_line then closes the field.
struct EditorNews {
    int16_t column, row; // the field's first cell, 1-based
    int16_t cursor;      // the field cell, from 0, where the next character goes
    bool korean;         // the input mode after the pass
    bool mode_changed;
    // Johab: what the pass committed to the text (a syllable, a character, or both), and
    // what Backspace took away (a character of the text, or one jamo of the syllable in
    // progress as a jamo alone).
    char completed[3];
    uint8_t completed_length;
    char removed[2];
    uint8_t removed_length;
};
void note_editing(const EditorNews& news);
void note_wait_key();
// Tells the player, outside the picture, why the program has to stop.
void report_fault(std::string_view message);
[[noreturn]] void end_program(int status);

// A picture that the game replaces without waiting for a key would never be seen in a
// window: the window host keeps it on view for about that long. Other hosts do nothing.
void hold_picture(int milliseconds);
