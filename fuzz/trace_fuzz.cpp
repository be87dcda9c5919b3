// The trace writer: every event, whatever the game's state and whatever the text the line
// editor returns, is one line of valid JSON holding exactly what it was given.
//
// Input: numbers for the game's state, the generator and the editor's field (two bytes
// each, as they come), then the bytes of the returned line (any bytes, as a fuzzed key
// stream may leave them).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "host/headless/headless.h"
#include "host/common/trace.h"
#include "tests/support/json.h"
#include "check.h"
#include "utf8.h"

namespace {

struct Input {
    const uint8_t* data;
    std::size_t left;
};

int16_t take_number(Input& in)
{
    uint16_t value = 0;
    for (int i = 0; i < 2; ++i) {
        value = static_cast<uint16_t>(value << 8 | (in.left > 0 ? *in.data : 0));
        if (in.left > 0) ++in.data, --in.left;
    }
    return static_cast<int16_t>(value);
}

// Every line one object with the event's name first; returns the objects.
std::vector<Json> lines_of(const std::string& captured)
{
    std::vector<Json> events;
    CHECK(!captured.empty() && captured.back() == '\n');
    std::size_t start = 0;
    while (start < captured.size()) {
        const std::size_t end = captured.find('\n', start);
        Json event;
        CHECK(parse_json(std::string_view(captured).substr(start, end - start), event));
        CHECK(event.kind == Json::object && !event.members.empty() && event.members[0].first == "ev");
        events.push_back(event);
        start = end + 1;
    }
    return events;
}

void check_state(const Json& event)
{
    const Json* state = event.find("state");
    CHECK(state != nullptr && state->kind == Json::object);
    const Json* money = state->find("money");
    CHECK(money != nullptr && money->value == game.money);
    const Json* slots = state->find("slots");
    CHECK(slots != nullptr && slots->elements.size() == slot_count);
    CHECK(slots->elements[slot_count - 1].elements[3].value == game.slot_spare[slot_count]);
    const Json* popularity = state->find("popularity");
    CHECK(popularity != nullptr && popularity->elements.size() == game_count);
    CHECK(popularity->elements[game_count - 1].value == game.game_popularity[game_count]);
    const Json* rng = state->find("rng");
    CHECK(rng != nullptr && rng->value == random_state.x);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Input in{data, size};
    for (int16_t* scalar : {&game.area, &game.used_area, &game.relations, &game.fame, &game.money, &game.rep1,
                            &game.rep2, &game.deal_flag, &game.day, &game.month, &game.entrants})
        *scalar = take_number(in);
    for (int slot = 1; slot <= slot_count; ++slot)
        for (int16_t* field : {&game.slot_monitor[slot], &game.slot_pad[slot], &game.slot_game[slot], &game.slot_spare[slot]})
            *field = take_number(in);
    for (int id = 1; id <= game_count; ++id) game.game_popularity[id] = take_number(in);
    random_state.x = static_cast<uint32_t>(static_cast<uint16_t>(take_number(in))) << 8 & 0xFFFFFF;
    const int column = take_number(in), row = take_number(in), max = take_number(in);
    const int hz = take_number(in), ms = take_number(in), status = take_number(in) & 0xFF;
    const std::string_view text(reinterpret_cast<const char*>(in.data), in.left);

    trace_capture_begin();
    trace_read_line(column, row, max);
    trace_line(text);
    trace_wait_key();
    trace_tone(hz, ms);
    trace_keys_exhausted();
    trace_exit(status);
    const std::vector<Json> events = lines_of(trace_capture_take());
    trace_stop();

    CHECK(events.size() == 6);
    CHECK(events[0].members[0].second.string == "read_line");
    CHECK(events[0].find("col")->value == column && events[0].find("max")->value == max);
    check_state(events[0]);
    CHECK(events[1].members[0].second.string == "line");
    // The bytes exactly, as hex; the text as well-formed UTF-8.
    static const char hex[] = "0123456789abcdef";
    std::string bytes;
    for (char c : text) bytes += {hex[static_cast<unsigned char>(c) >> 4], hex[c & 15]};
    CHECK(events[1].find("hex")->string == bytes);
    CHECK(is_utf8(events[1].find("text")->string));
    check_state(events[2]);
    CHECK(events[3].find("hz")->value == hz && events[3].find("ms")->value == ms);
    check_state(events[4]);
    CHECK(events[5].find("status")->value == status);
    return 0;
}
