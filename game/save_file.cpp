// The one saved game, "quadh.sav": 18 lines of numbers in 14-byte print zones.
#include "game/save_file.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "game/fault.h"
#include "game/files.h"
#include "game/flow.h"
#include "game/game_state.h"
#include "game/rules.h"

namespace {

constexpr std::size_t zone_width = 14;

// Each number is its sign place (a blank, or the minus sign), its digits and one blank;
// all but the last are padded to the next zone. No number with its blank is longer than
// 7 bytes, so the k-th number begins at byte 14 k of its line.
void append_line(std::string& bytes, const int16_t* numbers, int count)
{
    const std::size_t line_start = bytes.size();
    for (int k = 0; k < count; ++k) {
        const int value = numbers[k];
        bytes += value < 0 ? '-' : ' ';
        bytes += std::to_string(std::abs(value));
        bytes += ' ';
        if (k + 1 < count) {
            const std::size_t used = bytes.size() - line_start;
            bytes.append(zone_width - used % zone_width, ' ');
        }
    }
    bytes += "\r\n";
}

// The saved fields in file order, as pointers into the game record.
struct SavedFields {
    int16_t* fields[74];
};

SavedFields saved_fields()
{
    SavedFields saved{};
    int n = 0;
    for (int i = 1; i <= slot_count; ++i) {
        saved.fields[n++] = &game.slot_monitor[i];
        saved.fields[n++] = &game.slot_pad[i];
        saved.fields[n++] = &game.slot_game[i];
        saved.fields[n++] = &game.slot_spare[i];
    }
    for (int16_t* field : {&game.area, &game.used_area, &game.relations, &game.fame, &game.money, &game.rep1,
                           &game.rep2, &game.day, &game.month, &game.entrants})
        saved.fields[n++] = field;
    return saved;
}

} // namespace

std::string save_file_bytes()
{
    const SavedFields saved = saved_fields();
    std::string bytes;
    int16_t line[5];
    for (int i = 0; i < slot_count; ++i) {
        for (int k = 0; k < 4; ++k) line[k] = *saved.fields[i * 4 + k];
        append_line(bytes, line, 4);
    }
    for (int first = slot_count * 4; first < 74; first += 5) {
        for (int k = 0; k < 5; ++k) line[k] = *saved.fields[first + k];
        append_line(bytes, line, 5);
    }
    return bytes;
}

ItemFault read_saved_fields(ItemReader& reader)
{
    const SavedFields saved = saved_fields();
    for (int16_t* field : saved.fields) {
        const NumberItem item = read_number_item(reader);
        if (item.fault != ItemFault::none) return item.fault;
        *field = item.number;
    }
    return ItemFault::none;
}

void save_game()
{
    // The host writes a new file beside the old one and renames it over: a failed write
    // leaves the previous save as it was, and the game in memory goes on.
    const std::string fault = write_whole_file(save_file_name, save_file_bytes());
    if (!fault.empty()) report_failed_save(save_file_name, fault);
}

void resume_game()
{
    const std::string bytes = read_file_or_fail(save_file_name);
    ItemReader reader = open_items(bytes);
    const ItemFault fault = read_saved_fields(reader);
    if (fault != ItemFault::none) fatal_file_fault(save_file_name, fault_name(fault));
    reroll_popularity();
    management_loop();
}
