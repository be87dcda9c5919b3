#pragma once
// The program's text files (pl.dat, game.dat and the save file) are read as a stream of
// text and number items. The reader works on the whole file held in memory and never
// ends the program itself: a fault comes back as a value, and only the callers that load
// the files turn it into the fatal report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class ItemFault : uint8_t {
    none,
    past_end, // the input ended where an item should begin
    overflow, // a number outside -32768 ... 32767 once rounded
};

// The name of the fault as the report gives it.
std::string_view fault_name(ItemFault fault);

// A file's bytes and the place where the next item begins.
struct ItemReader {
    std::string_view bytes; // ends at the first Ctrl-Z (byte 26), which ends the input
    std::size_t position;
};

ItemReader open_items(std::string_view bytes);

struct TextItem {
    ItemFault fault;
    std::string text;
};

struct NumberItem {
    ItemFault fault;
    int16_t number;
};

TextItem read_text_item(ItemReader& reader);
NumberItem read_number_item(ItemReader& reader);

// For the loaders: the whole file, or the item, and where that fails the fatal report
// naming the file (the program ends there).
std::string read_file_or_fail(const char* name);
std::string take_text_item(ItemReader& reader, const char* file_name);
int16_t take_number_item(ItemReader& reader, const char* file_name);

// The roster from pl.dat and the catalogue from game.dat. A missing file or a faulty item
// ends the program with its report.
void load_data_files();
