// The item reader and the loading of the roster and the catalogue.
#include "game/data_files.h"

#include <utility>

#include "game/fault.h"
#include "game/files.h"
#include "game/game_state.h"
#include "game/number.h"

namespace {

constexpr char blank = ' ';
constexpr char tab = '\t';
constexpr char line_feed = '\n';
constexpr char carriage_return = '\r';
constexpr char quote = '"';
constexpr char comma = ',';
constexpr char end_of_text = 26; // Ctrl-Z

// next_byte does not test for the end, so each call to it needs an at_end test first.
bool at_end(const ItemReader& reader) { return reader.position >= reader.bytes.size(); }
char next_byte(const ItemReader& reader) { return reader.bytes[reader.position]; }

// Takes spaces only; a tab or line feed stays and becomes the start of the next item.
void skip_blanks(ItemReader& reader)
{
    while (!at_end(reader) && next_byte(reader) == blank) ++reader.position;
}

// After an item: a comma that ended it is taken; otherwise, past any blanks, a comma or
// a line end (CR, and the LF after it) is taken, and anything else begins the next item.
void close_item(ItemReader& reader)
{
    // Just one comma is taken, so in "a,,b" the second comma is left to end an empty item.
    if (!at_end(reader) && next_byte(reader) == comma) {
        ++reader.position;
        return;
    }
    skip_blanks(reader);
    if (at_end(reader)) return;
    if (next_byte(reader) == comma) {
        ++reader.position;
    } else if (next_byte(reader) == carriage_return) {
        ++reader.position;
        // Were the LF left here, it would start the next item, and a quote opening the next line
        // would be read as bare text.
        if (!at_end(reader) && next_byte(reader) == line_feed) ++reader.position;
    }
}

// Commas and line breaks between the quotes stay in the text. Without a closing quote the text
// runs to the end of the input, and that is no fault.
std::string quoted_text(ItemReader& reader)
{
    ++reader.position; // the opening quote
    const std::size_t start = reader.position;
    while (!at_end(reader) && next_byte(reader) != quote) ++reader.position;
    std::string text(reader.bytes.substr(start, reader.position - start));
    if (!at_end(reader)) ++reader.position; // the closing quote
    return text;
}

std::string bare_text(ItemReader& reader)
{
    std::string text;
    bool after_line_feed = false;
    while (!at_end(reader)) {
        const char c = next_byte(reader);
        if (c == comma) break;
        // A line feed is dropped, and so is a CR right after it: LF CR does not end the item.
        if (c == carriage_return && !after_line_feed) break;
        // Set by a line feed alone, so one CR is let through: "A", LF, CR, "B" reads as "AB", but
        // a second CR straight after the first ends the item.
        after_line_feed = c == line_feed;
        ++reader.position;
        if (c != line_feed && c != carriage_return && c != '\0') text += c;
    }
    // Blanks can still lead here when they follow a dropped line feed. At the end only spaces go;
    // a trailing tab stays.
    std::size_t first = 0;
    while (first < text.size() && (text[first] == blank || text[first] == tab || text[first] == line_feed)) ++first;
    std::size_t last = text.size();
    while (last > first && text[last - 1] == blank) --last;
    return text.substr(first, last - first);
}

} // namespace

std::string_view fault_name(ItemFault fault)
{
    switch (fault) {
    case ItemFault::none: return "";
    case ItemFault::past_end: return "Input past end of file";
    case ItemFault::overflow: return "Overflow";
    }
    return "";
}

ItemReader open_items(std::string_view bytes)
{
    // Without a Ctrl-Z, find gives npos and the whole input is kept. The reader only views the
    // bytes, so their owner must outlive it.
    return {bytes.substr(0, bytes.find(end_of_text)), 0};
}

TextItem read_text_item(ItemReader& reader)
{
    skip_blanks(reader);
    // Past the end means that nothing but spaces was left; an empty item before a comma is a valid
    // empty text.
    if (at_end(reader)) return {ItemFault::past_end, {}};
    std::string text = next_byte(reader) == quote ? quoted_text(reader) : bare_text(reader);
    close_item(reader);
    return {ItemFault::none, std::move(text)};
}

NumberItem read_number_item(ItemReader& reader)
{
    skip_blanks(reader);
    if (at_end(reader)) return {ItemFault::past_end, 0};
    const std::size_t start = reader.position;
    // A line feed does not stop the number, and quotes have no special meaning here.
    while (!at_end(reader) && next_byte(reader) != blank && next_byte(reader) != comma &&
           next_byte(reader) != carriage_return)
        ++reader.position;
    std::string_view item = reader.bytes.substr(start, reader.position - start);
    // Closed before the conversion, so the reader already stands at the next item even when this
    // one overflows. The item is a view of the bytes and is not disturbed.
    close_item(reader);

    while (!item.empty() && (item.front() == blank || item.front() == tab || item.front() == line_feed))
        item.remove_prefix(1);
    const ScannedNumber scanned = scan_number(item);
    // Text without a number counts as 0, not as a fault.
    if (!scanned.found) return {ItemFault::none, 0};
    // Rounded first, then tested: 32767.4 is 32767, 32767.5 is out of range.
    const double value = round_half_even(scanned.value);
    // The range must be tested before the cast, which is undefined for a double that int16_t
    // cannot hold. Written as a negation, the test also turns away NaN.
    if (!(value >= -32768.0 && value <= 32767.0)) return {ItemFault::overflow, 0};
    return {ItemFault::none, static_cast<int16_t>(value)};
}

std::string read_file_or_fail(const char* name)
{
    std::string bytes;
    const FileRead read = read_whole_file(name, bytes);
    if (read.fault != ReadFault::none) fatal_file_fault(name, fault_name(read.fault), read.cause);
    return bytes;
}

std::string take_text_item(ItemReader& reader, const char* file_name)
{
    TextItem item = read_text_item(reader);
    if (item.fault != ItemFault::none) fatal_file_fault(file_name, fault_name(item.fault));
    // A member is not moved implicitly on return; without std::move the string would be copied.
    return std::move(item.text);
}

int16_t take_number_item(ItemReader& reader, const char* file_name)
{
    const NumberItem item = read_number_item(reader);
    if (item.fault != ItemFault::none) fatal_file_fault(file_name, fault_name(item.fault));
    return item.number;
}

namespace {

// Items are matched by position alone: nine for each player, in this order, whatever the line
// breaks. One missing or extra comma shifts every later field. Ids start at 1, and anything after
// the last player is not read.
void load_roster()
{
    const char* name = "pl.dat";
    // Must stay alive through the loop, since the reader points into it.
    const std::string bytes = read_file_or_fail(name);
    ItemReader reader = open_items(bytes);
    for (int id = 1; id <= player_count; ++id) {
        game.player_name[id] = take_text_item(reader, name);
        game.player_alias[id] = take_text_item(reader, name);
        game.player_stat1[id] = take_number_item(reader, name);
        game.player_stat2[id] = take_number_item(reader, name);
        game.player_stat3[id] = take_number_item(reader, name);
        game.player_stat4[id] = take_number_item(reader, name);
        game.player_stat5[id] = take_number_item(reader, name);
        game.player_stat6[id] = take_number_item(reader, name);
        game.player_stat7[id] = take_number_item(reader, name);
    }
}

// Works as load_roster does, with four items for each game.
void load_catalogue()
{
    const char* name = "game.dat";
    const std::string bytes = read_file_or_fail(name);
    ItemReader reader = open_items(bytes);
    for (int id = 1; id <= game_count; ++id) {
        game.game_name[id] = take_text_item(reader, name);
        game.game_code_a[id] = take_number_item(reader, name);
        game.game_code_b[id] = take_number_item(reader, name);
        game.game_price[id] = take_number_item(reader, name);
    }
}

} // namespace

void load_data_files()
{
    // With both files faulty, the report names pl.dat, because the first fault ends the program.
    load_roster();
    load_catalogue();
}
