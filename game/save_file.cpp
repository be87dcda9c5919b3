// The one saved game, "quadh.sav": lines of numbers in print zones, laid out as
// save_file.h names it.
#include "game/save_file.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "game/game_state.h"

namespace {

// Each number is its sign place (a blank, or the minus sign), its digits and one blank;
// all but the last are padded to the next zone. No number with its blank is longer than
// half a zone, so the k-th number begins at byte zone_width * k of its line.
void append_line(std::string& bytes, int16_t* const* fields, int count)
{
    const std::size_t line_start = bytes.size();
    for (int k = 0; k < count; ++k) {
        const int value = *fields[k];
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
    int16_t* fields[saved_field_count];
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
    static constexpr int16_t* scalars[] = {
        &game.area, &game.used_area, &game.relations, &game.fame,  &game.money,
        &game.rep1, &game.rep2,      &game.day,       &game.month, &game.entrants,
    };
    static_assert(std::size(scalars) == saved_scalar_count);
    for (int16_t* field : scalars) saved.fields[n++] = field;
    return saved;
}

} // namespace

std::string save_file_bytes()
{
    const SavedFields saved = saved_fields();
    std::string bytes;
    for (int first = 0; first < slot_count * fields_per_slot; first += fields_per_slot)
        append_line(bytes, &saved.fields[first], fields_per_slot);
    for (int first = slot_count * fields_per_slot; first < saved_field_count; first += scalars_per_line)
        append_line(bytes, &saved.fields[first], scalars_per_line);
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
