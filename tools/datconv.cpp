// quadh-datconv: the game's data files are edited as UTF-8 text with LF line ends and read
// by the game as Johab with CR LF line ends. This tool converts one into the other:
//   quadh-datconv to-johab IN.txt OUT.dat [--players | --games]
//   quadh-datconv to-utf8 IN.dat OUT.txt
// Every character must come back unchanged the other way, so anything that would not
// (a character Johab cannot hold, a Johab code without a character, a lone CR or LF in a
// .dat file, a CR in a .txt file) is refused with its line and column. A file made for
// the game is the roster or the catalogue, by the target's name (pl.dat, game.dat) or
// the option: each record is checked against that file's shape, and the bytes are read
// back with the game's own reader, before they replace the target. On any refusal nothing
// is written; the target is replaced whole or not at all.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/data_files.h"
#include "game/files.h"
#include "game/game_state.h"
#include "host/disk/disk.h"
#include "host/disk/replace_file.h"
#include "tools/conversion.h"

namespace {

enum class ItemKind : uint8_t { text, number };

// What a record of one of the game's files holds.
struct FileShape {
    const char* kind;      // as the option names it: "players", "games"
    const char* file_name; // the name the game reads it by
    int records;
    std::vector<ItemKind> items;
    const char* items_named; // the items, for the message of a wrong count
    std::size_t name_cells;  // the first item's width at most, in cells
    const char* name_room;   // why the name can be no wider
};

const FileShape shapes[] = {
    {"players", "pl.dat", player_count,
     {ItemKind::text, ItemKind::text, ItemKind::number, ItemKind::number, ItemKind::number, ItemKind::number,
      ItemKind::number, ItemKind::number, ItemKind::number},
     "name, alias, stat1 ... stat7", 6,
     "three syllables (6 cells) fit the status screen"},
    {"games", "game.dat", game_count,
     {ItemKind::text, ItemKind::number, ItemKind::number, ItemKind::number},
     "name, code_a, code_b, price", 28,
     "28 cells fit the game list"},
};

// The source's texts are small, but a larger one would be no file the game reads: UTF-8
// takes at most half again the bytes of the Johab that the game is given.
constexpr std::size_t largest_source = largest_game_file / 2 * 3;

int usage()
{
    std::fputs("usage: quadh-datconv to-johab IN.txt OUT.dat [--players | --games]\n"
               "       quadh-datconv to-utf8 IN.dat OUT.txt\n"
               "to-johab makes a file for the game: the players (pl.dat) or the games\n"
               "(game.dat), known by the target's name, or for another name by --players or\n"
               "--games. Each record's items, numbers and name are checked, and the file is\n"
               "read back as the game reads it, before it replaces OUT. A refusal names its\n"
               "line and writes nothing.\n",
               stderr);
    return 2;
}

// The name after the last '/'.
std::string_view base_name(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// One record's items as the file's form writes them: a text in quote marks holds what
// stands between them; any other item runs to the next comma.
struct SplitRecord {
    std::vector<std::string_view> items;
    std::vector<bool> quoted;
    std::string fault; // "" when the line has that form
};

SplitRecord split_record(std::string_view line)
{
    SplitRecord record;
    for (std::size_t at = 0;;) {
        if (at < line.size() && line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                record.fault = "a quote mark that is never closed";
                return record;
            }
            record.items.push_back(line.substr(at + 1, close - at - 1));
            record.quoted.push_back(true);
            at = close + 1;
            if (at < line.size() && line[at] != ',') {
                record.fault = "something after a closing quote mark other than a comma";
                return record;
            }
        } else {
            const std::size_t comma = std::min(line.find(',', at), line.size());
            const std::string_view item = line.substr(at, comma - at);
            if (item.find('"') != std::string_view::npos) {
                record.fault = "a quote mark inside an item that does not begin with one";
                return record;
            }
            record.items.push_back(item);
            record.quoted.push_back(false);
            at = comma;
        }
        if (at >= line.size()) return record;
        ++at; // the comma
    }
}

// Whether the item is a plain decimal integer the game holds in 16 bits.
bool whole_number(std::string_view item, int& value)
{
    std::size_t at = item.size() > 1 && item[0] == '-' ? 1 : 0;
    if (at == item.size() || item.size() - at > 5) return false;
    long number = 0;
    for (; at < item.size(); ++at) {
        if (item[at] < '0' || item[at] > '9') return false;
        number = number * 10 + (item[at] - '0');
    }
    if (item[0] == '-') number = -number;
    if (number < -32768 || number > 32767) return false;
    value = static_cast<int>(number);
    return true;
}

// What is wrong with one record (Johab, without its line end), or "".
std::string record_fault(std::string_view line, const FileShape& shape)
{
    if (line.empty()) return "an empty line: it is read as an empty item and shifts every later one";
    const SplitRecord record = split_record(line);
    if (!record.fault.empty()) return record.fault;
    if (record.items.size() != shape.items.size())
        return std::to_string(record.items.size()) + " items, where a record of " + shape.kind + " has " +
               std::to_string(shape.items.size()) + " (" + shape.items_named + ")";
    for (std::size_t i = 0; i < record.items.size(); ++i) {
        const std::string_view item = record.items[i];
        const std::string place = "item " + std::to_string(i + 1) + ": ";
        if (shape.items[i] == ItemKind::number) {
            int value = 0;
            if (record.quoted[i] || !whole_number(item, value))
                return place + "not a whole number from -32768 to 32767";
        } else if (!record.quoted[i] && !item.empty() &&
                   (item.front() == ' ' || item.front() == '\t' || item.back() == ' ' || item.back() == '\t')) {
            return place + "blanks at its ends are lost unless the text is in quote marks";
        }
    }
    // A text's width in cells is its length in Johab bytes.
    if (record.items[0].size() > shape.name_cells)
        return "the name takes " + std::to_string(record.items[0].size()) + " cells; at most " + shape.name_room;
    return "";
}

// Refuses the file unless every record has the shape and the game's reader reads back
// exactly those items. Returns "" or "LINE: what is wrong" (counting lines from 1).
std::string check_game_file(std::string_view johab, const FileShape& shape)
{
    if (johab.size() > largest_game_file)
        return "1: " + std::to_string(johab.size()) + " bytes, more than the game reads of a file (" +
               std::to_string(largest_game_file) + ")";
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < johab.size();) {
        std::size_t end = johab.find("\r\n", at);
        if (end == std::string_view::npos) end = johab.size();
        lines.push_back(johab.substr(at, end - at));
        at = end + 2;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line_number = std::to_string(i + 1);
        if (static_cast<int>(i) >= shape.records)
            return line_number + ": a record more than the " + std::to_string(shape.records) + " " + shape.kind +
                   " the game reads";
        const std::string fault = record_fault(lines[i], shape);
        if (!fault.empty()) return line_number + ": " + fault;
    }
    if (static_cast<int>(lines.size()) < shape.records)
        return std::to_string(lines.size() + 1) + ": the file ends after " + std::to_string(lines.size()) +
               " records; the game reads " + std::to_string(shape.records) + " " + shape.kind;

    ItemReader reader = open_items(johab);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SplitRecord record = split_record(lines[i]);
        for (std::size_t k = 0; k < shape.items.size(); ++k) {
            const std::string place = std::to_string(i + 1) + ": item " + std::to_string(k + 1) + ": ";
            if (shape.items[k] == ItemKind::text) {
                const TextItem item = read_text_item(reader);
                if (item.fault != ItemFault::none) return place + std::string(fault_name(item.fault));
                if (item.text != record.items[k]) return place + "the game reads another text here";
            } else {
                const NumberItem item = read_number_item(reader);
                int value = 0;
                whole_number(record.items[k], value);
                if (item.fault != ItemFault::none) return place + std::string(fault_name(item.fault));
                if (item.number != value) return place + "the game reads another number here";
            }
        }
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) return usage();
    const std::string_view direction = argv[1];
    if (direction != "to-johab" && direction != "to-utf8") return usage();
    const char* source = argv[2];
    const char* target = argv[3];
    const FileShape* shape = nullptr;
    if (argc == 5) {
        if (direction != "to-johab") return usage();
        for (const FileShape& s : shapes)
            if (std::string_view(argv[4]) == std::string("--") + s.kind) shape = &s;
        if (shape == nullptr) return usage();
    } else if (direction == "to-johab") {
        for (const FileShape& s : shapes)
            if (base_name(target) == s.file_name) shape = &s;
        if (shape == nullptr) {
            std::fprintf(stderr,
                         "quadh-datconv: %s is neither pl.dat nor game.dat: say which file it is with --players "
                         "or --games\n",
                         target);
            return 2;
        }
    }

    // Past a file-size limit the write fails and is told, rather than the signal ending
    // the converter with its temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string in;
    const FileRead read = read_regular_file(source, direction == "to-johab" ? largest_source : largest_game_file, in);
    if (read.fault != ReadFault::none) {
        std::fprintf(stderr, "quadh-datconv: cannot read %s: %s\n", source, read.cause.c_str());
        return 1;
    }
    const Conversion result = direction == "to-johab" ? utf8_to_johab(in) : johab_to_utf8(in);
    if (!result.fault.empty()) {
        std::fprintf(stderr, "%s:%ld:%ld: %s\n", source, result.line, result.column, result.fault.c_str());
        return 1;
    }
    if (shape != nullptr) {
        const std::string fault = check_game_file(result.out, *shape);
        if (!fault.empty()) {
            std::fprintf(stderr, "%s:%s\n", source, fault.c_str());
            return 1;
        }
    }
    // A link at the target is replaced like any file: the converter makes a file of its own.
    const std::string fault = replace_file(target, result.out, LinkAtTarget::replaced);
    if (!fault.empty()) {
        std::fprintf(stderr, "quadh-datconv: cannot write %s: %s\n", target, fault.c_str());
        return 1;
    }
    return 0;
}
