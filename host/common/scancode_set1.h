#pragma once
// The PC's own scan codes (set 1, as Windows reports them in a key message) turned into the
// USB usage numbers by which the shared key table (host/common/keymap.h) counts its rows.

// The code of a key reported with the extended bit (the two-byte E0 xx form) carries this.
inline constexpr int set1_extended = 0x100;

// The usage number of the key with set-1 code `code` (its extended bit included), or 0 for
// a key that the table has no row for (Shift, Ctrl, Alt, Caps Lock, Num Lock alone...).
int usage_for_set1(int code);
