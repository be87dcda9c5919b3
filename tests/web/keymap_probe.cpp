// What the shared key table delivers, for the browser test to hold the web page's reading
// of the keyboard against the window's.
//   keymap_probe --rows   the table, one JSON object a row
//   keymap_probe          reads lines "scancode N BITS" (a key as the window finds it, by
//                         its USB usage number) or "row N BITS" (as the page reported it, by
//                         table row) and writes for each "LENGTH BYTE0 BYTE1 FLAGS", or
//                         "none" where the window knows no such key
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "host/common/keymap.h"

namespace {

void print_rows()
{
    for (int i = 0; i < key_row_count; ++i) {
        const KeyRow& row = key_rows[i];
        std::printf("{\"row\":%d,\"code\":\"%s\",\"scancode\":%d,\"plain\":%d,\"shifted\":%d,\"keypad\":%s,"
                    "\"main\":%s,\"name\":%s%s%s}\n",
                    i, row.code, row.scancode, row.plain, row.shifted, row.keypad ? "true" : "false",
                    row.scancode < scancode_keypad_first ? "true" : "false",
                    row.name ? "\"" : "", row.name ? row.name : "null", row.name ? "\"" : "");
    }
}

void print_key(const KeyRow* row, unsigned modifiers)
{
    if (row == nullptr) {
        std::printf("none\n");
        return;
    }
    const PcKey key = pc_key(*row, modifiers);
    std::printf("%d %d %d %d\n", key.key.length, key.key.bytes[0], key.key.bytes[1], key.flags);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--rows") {
        print_rows();
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string how;
        int number = 0;
        unsigned modifiers = 0;
        if (!(fields >> how >> number >> modifiers)) {
            std::printf("none\n");
        } else if (how == "scancode") {
            print_key(key_row_for_scancode(number), modifiers);
        } else {
            print_key(number >= 0 && number < key_row_count ? &key_rows[number] : nullptr, modifiers);
        }
    }
    return 0;
}
