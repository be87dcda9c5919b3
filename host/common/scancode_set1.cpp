#include "host/common/scancode_set1.h"

#include "host/common/keymap.h"

namespace {

struct Set1Usage {
    int16_t set1;  // the code, set1_extended added for the E0 form
    int16_t usage; // the key table's scancode
};

constexpr int16_t e0 = set1_extended;

// clang-format off
constexpr Set1Usage set1_usages[] = {
    {0x1E,  4}, {0x30,  5}, {0x2E,  6}, {0x20,  7}, {0x12,  8}, {0x21,  9}, {0x22, 10}, // A B C D E F G
    {0x23, 11}, {0x17, 12}, {0x24, 13}, {0x25, 14}, {0x26, 15}, {0x32, 16}, {0x31, 17}, // H I J K L M N
    {0x18, 18}, {0x19, 19}, {0x10, 20}, {0x13, 21}, {0x1F, 22}, {0x14, 23}, {0x16, 24}, // O P Q R S T U
    {0x2F, 25}, {0x11, 26}, {0x2D, 27}, {0x15, 28}, {0x2C, 29},                         // V W X Y Z
    {0x02, 30}, {0x03, 31}, {0x04, 32}, {0x05, 33}, {0x06, 34},                         // 1 2 3 4 5
    {0x07, 35}, {0x08, 36}, {0x09, 37}, {0x0A, 38}, {0x0B, 39},                         // 6 7 8 9 0
    {0x1C, 40}, {0x01, 41}, {0x0E, 42}, {0x0F, 43}, {0x39, 44},    // Enter Esc Backspace Tab Space
    {0x0C, 45}, {0x0D, 46}, {0x1A, 47}, {0x1B, 48}, {0x2B, 49},    // - = [ ] backslash
    {0x27, 51}, {0x28, 52}, {0x29, 53}, {0x33, 54}, {0x34, 55}, {0x35, 56}, // ; ' ` , . /
    {0x3B, 58}, {0x3C, 59}, {0x3D, 60}, {0x3E, 61}, {0x3F, 62}, {0x40, 63}, // F1 ... F6
    {0x41, 64}, {0x42, 65}, {0x43, 66}, {0x44, 67}, {0x57, 68}, {0x58, 69}, // F7 ... F12
    {e0 | 0x52, 73}, {e0 | 0x47, 74}, {e0 | 0x49, 75},             // Insert Home PageUp
    {e0 | 0x53, 76}, {e0 | 0x4F, 77}, {e0 | 0x51, 78},             // Delete End PageDown
    {e0 | 0x4D, 79}, {e0 | 0x4B, 80}, {e0 | 0x50, 81}, {e0 | 0x48, 82}, // Right Left Down Up
    {e0 | 0x35, 84}, {0x37, 85}, {0x4A, 86}, {0x4E, 87}, {e0 | 0x1C, 88}, // keypad / * - + Enter
    {0x4F, 89}, {0x50, 90}, {0x51, 91}, {0x4B, 92}, {0x4C, 93},    // keypad 1 ... 5
    {0x4D, 94}, {0x47, 95}, {0x48, 96}, {0x49, 97}, {0x52, 98}, {0x53, 99}, // keypad 6 ... 0 .
    {0x56, 100},                                                   // the 102-key board's extra key
    // The 한/영 key: a Korean keyboard sends 0xF2 in set 1; some drivers report 0x72.
    {0xF2, scancode_lang1}, {0x72, scancode_lang1}, {e0 | 0xF2, scancode_lang1},
};
// clang-format on

} // namespace

int usage_for_set1(int code)
{
    for (const Set1Usage& entry : set1_usages)
        if (entry.set1 == code) return entry.usage;
    return 0;
}
