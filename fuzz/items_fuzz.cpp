// The item reader on arbitrary bytes, as pl.dat, game.dat or quadh.sav (the first input
// byte chooses, the rest is the file).
//
// Every item is checked against the reader's rules as seen from outside: a successful
// item moves the reader on and never past the end; the input runs out only where nothing
// but blanks is left; a quoted text holds no quote, a bare one no comma, line end or byte 0
// and no blank at either end; a plain integer reads as itself. The loaders must then agree
// with the items: a data file loads exactly the items read, or ends the program with
// status 1 and the report of the first faulty item. A save file that reads writes back in
// its fixed layout and reads back to the same fields.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "fuzz_host.h"
#include "game/data_files.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "check.h"

namespace {

enum class Kind : uint8_t { text, number };

struct Item {
    Kind kind;
    std::string text;
    int16_t number;
};

bool is_blank(char c) { return c == ' '; }

// Where the item that starts at `position` begins once blanks are skipped.
std::size_t first_non_blank(std::string_view bytes, std::size_t position)
{
    while (position < bytes.size() && is_blank(bytes[position])) ++position;
    return position;
}

// A plain integer item: an optional minus sign and one to six digits, and nothing else.
bool plain_integer(std::string_view item, long* value)
{
    std::string_view digits = item;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    *value = std::strtol(std::string(item).c_str(), nullptr, 10);
    return true;
}

// Reads one item of `kind`, checking the rules above. Returns the fault.
ItemFault read_checked(ItemReader& reader, Kind kind, Item& item)
{
    const std::string_view bytes = reader.bytes;
    const std::size_t before = reader.position;
    const std::size_t start = first_non_blank(bytes, before);
    ItemFault fault;
    if (kind == Kind::text) {
        TextItem text = read_text_item(reader);
        fault = text.fault;
        item = {kind, std::move(text.text), 0};
    } else {
        const NumberItem number = read_number_item(reader);
        fault = number.fault;
        item = {kind, {}, number.number};
    }
    CHECK(reader.position <= bytes.size());
    if (fault == ItemFault::past_end) {
        CHECK(start == bytes.size());
        return fault;
    }
    CHECK(start < bytes.size());
    CHECK(reader.position > before);
    if (kind == Kind::text) {
        const std::string& text = item.text;
        CHECK(fault == ItemFault::none);
        if (bytes[start] == '"') {
            CHECK(text.find('"') == std::string::npos);
            CHECK(bytes.substr(start + 1, text.size()) == text);
        } else {
            CHECK(text.find_first_of(std::string_view(",\r\n\0", 4)) == std::string::npos);
            CHECK(text.empty() || (text.front() != ' ' && text.front() != '\t' && text.back() != ' '));
            CHECK(text.size() <= reader.position - start);
        }
    } else {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != ' ' && bytes[end] != ',' && bytes[end] != '\r') ++end;
        long value = 0;
        if (plain_integer(bytes.substr(start, end - start), &value)) {
            if (value < -32768 || value > 32767)
                CHECK(fault == ItemFault::overflow);
            else
                CHECK(fault == ItemFault::none && item.number == value);
        }
    }
    return fault;
}

struct Walk {
    std::vector<Item> items;
    ItemFault fault;
};

// The items that a loader takes from the file, record by record, up to the first fault.
Walk walk(std::string_view bytes, const std::vector<Kind>& record, int records)
{
    Walk result{{}, ItemFault::none};
    ItemReader reader = open_items(bytes);
    CHECK(reader.bytes.find('\x1a') == std::string_view::npos);
    for (int r = 0; r < records; ++r) {
        for (Kind kind : record) {
            Item item;
            result.fault = read_checked(reader, kind, item);
            if (result.fault != ItemFault::none) return result;
            result.items.push_back(std::move(item));
        }
    }
    return result;
}

const std::vector<Kind> player_record = {Kind::text,   Kind::text,   Kind::number, Kind::number, Kind::number,
                                         Kind::number, Kind::number, Kind::number, Kind::number};
const std::vector<Kind> game_record = {Kind::text, Kind::number, Kind::number, Kind::number};

std::string repeated(std::string_view line, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += line;
    return bytes;
}

// The loaded roster and catalogue, in file order, as items.
std::vector<Item> loaded_items(int file)
{
    std::vector<Item> items;
    auto text = [&](const std::string& s) { items.push_back({Kind::text, s, 0}); };
    auto number = [&](int16_t n) { items.push_back({Kind::number, {}, n}); };
    if (file == 0) {
        for (int id = 1; id <= player_count; ++id) {
            text(game.player_name[id]);
            text(game.player_alias[id]);
            for (const int16_t* stat : {game.player_stat1, game.player_stat2, game.player_stat3, game.player_stat4,
                                        game.player_stat5, game.player_stat6, game.player_stat7})
                number(stat[id]);
        }
    } else {
        for (int id = 1; id <= game_count; ++id) {
            text(game.game_name[id]);
            number(game.game_code_a[id]);
            number(game.game_code_b[id]);
            number(game.game_price[id]);
        }
    }
    return items;
}

bool same_items(const std::vector<Item>& a, const std::vector<Item>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].number != b[i].number) return false;
    return true;
}

void check_data_file(int file, std::string_view bytes)
{
    const char* name = file == 0 ? "pl.dat" : "game.dat";
    const Walk expected = file == 0 ? walk(bytes, player_record, player_count) : walk(bytes, game_record, game_count);

    fuzz_host_reset();
    fuzz_host.present[0] = fuzz_host.present[1] = true;
    fuzz_host.files[0] = repeated("name,alias,1,2,3,4,5,6,7\r\n", player_count);
    fuzz_host.files[1] = repeated("game,1,2,3\r\n", game_count);
    fuzz_host.files[file].assign(bytes);
    int status = -1;
    try {
        load_data_files();
    } catch (const ProgramEnd& end) {
        status = end.status;
    }
    if (expected.fault == ItemFault::none) {
        CHECK(status == -1);
        CHECK(same_items(loaded_items(file), expected.items));
    } else {
        CHECK(status == 1);
        const std::string report = fuzz_host.report;
        CHECK(report.find(name) != std::string::npos);
        CHECK(report.find(fault_name(expected.fault)) != std::string::npos);
    }
}

// The save file as written: its lines, the k-th number of a line at byte zone_width * k,
// each number a sign place, digits and a blank, the line ended by CR LF.
void check_save_layout(const std::string& bytes)
{
    std::size_t line_start = 0;
    for (int line = 0; line < save_line_count; ++line) {
        const std::size_t end = bytes.find("\r\n", line_start);
        CHECK(end != std::string::npos);
        const std::string_view text = std::string_view(bytes).substr(line_start, end - line_start);
        const std::size_t count = line < slot_count ? fields_per_slot : scalars_per_line;
        for (std::size_t k = 0; k < count; ++k) {
            CHECK(text.size() > zone_width * k + 2);
            CHECK(text[zone_width * k] == ' ' || text[zone_width * k] == '-');
            CHECK(text[zone_width * k + 1] >= '0' && text[zone_width * k + 1] <= '9');
        }
        CHECK(text.back() == ' ');
        line_start = end + 2;
    }
    CHECK(line_start == bytes.size());
}

void check_save_file(std::string_view bytes)
{
    const Walk expected = walk(bytes, {Kind::number}, saved_field_count);
    ItemReader reader = open_items(bytes);
    const ItemFault fault = read_saved_fields(reader);
    CHECK(fault == expected.fault);
    if (fault != ItemFault::none) return;

    const std::string written = save_file_bytes();
    check_save_layout(written);
    ItemReader again = open_items(written);
    const Walk reread = walk(written, {Kind::number}, saved_field_count);
    CHECK(reread.fault == ItemFault::none && same_items(reread.items, expected.items));
    CHECK(read_saved_fields(again) == ItemFault::none);
    CHECK(save_file_bytes() == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int file = data[0] % 3;
    if (file == 2)
        check_save_file(bytes);
    else
        check_data_file(file, bytes);
    return 0;
}
