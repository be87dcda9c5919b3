// The trace's events and their JSON: built as text by hand, compact, keys in fixed order.
// Each finished line goes to the host's sink (trace_sink_*): the scripted run writes it to
// its file, the web page carries it to the page. No host spells an event itself.
#include "host/common/trace.h"

#include "console/hex.h"
#include "console/johab.h"
#include "game/game_state.h"

namespace {

void append_number(std::string& out, int value)
{
    out += std::to_string(value);
}

// Commas go before each value but the first, so a count of 0 gives [] and {3, -1} gives [3,-1].
void append_list(std::string& out, const int16_t* values, int count)
{
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        append_number(out, values[i]);
    }
    out += ']';
}

} // namespace

std::string json_string(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        // Plain char may be signed: a UTF-8 byte from 0x80 up would then be negative and pass the
        // test below 0x20. Unsigned, it goes out unchanged and multi-byte characters stay whole.
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (b < 0x20) {
                out += "\\u00" + hex_bytes(std::string_view(&c, 1));
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string state_json()
{
    std::string out;
    out.reserve(700);
    const struct {
        const char* key;
        // The order of this table is the order of the fields in the output, so moving a row
        // changes every line that carries the state.
        int16_t value;
    } scalars[] = {
        {"area", game.area},   {"used_area", game.used_area}, {"relations", game.relations},
        {"fame", game.fame},   {"money", game.money},         {"rep1", game.rep1},
        {"rep2", game.rep2},   {"deal_flag", game.deal_flag}, {"day", game.day},
        {"month", game.month}, {"entrants", game.entrants},
    };
    out += '{';
    for (const auto& scalar : scalars) {
        out += '"';
        out += scalar.key;
        out += "\":";
        append_number(out, scalar.value);
        // The comma follows the last scalar too, because "slots" comes next.
        out += ',';
    }
    out += "\"slots\":[";
    // Slots count from 1; element 0 of the arrays is left out of the trace.
    for (int slot = 1; slot <= slot_count; ++slot) {
        if (slot > 1) out += ',';
        // A slot is four bare numbers, told apart only by position: monitor, pad, game, spare.
        const int16_t row[4] = {game.slot_monitor[slot], game.slot_pad[slot], game.slot_game[slot],
                                game.slot_spare[slot]};
        append_list(out, row, 4);
    }
    out += "],\"popularity\":";
    // The + 1 skips element 0 here as well, so the list starts with game 1.
    append_list(out, game.game_popularity + 1, game_count);
    out += ",\"rng\":";
    // Converted in its own type, as append_number would first turn it into an int.
    out += std::to_string(random_state.x);
    out += '}';
    return out;
}

// The state is taken during the call, so whatever changes afterwards shows only in a later event.
void trace_read_line(int column, int row, int max_length)
{
    if (!trace_sink_open()) return;
    trace_sink_write("{\"ev\":\"read_line\",\"col\":" + std::to_string(column) +
                ",\"row\":" + std::to_string(row) + ",\"max\":" + std::to_string(max_length) +
                ",\"state\":" + state_json() + "}");
}

void trace_line(std::string_view johab_text)
{
    if (!trace_sink_open()) return;
    // The hex keeps the exact Johab bytes and needs no escaping; the text is their UTF-8
    // conversion and may hold quotes or backslashes, so it goes through json_string.
    trace_sink_write("{\"ev\":\"line\",\"hex\":\"" + hex_bytes(johab_text) +
                "\",\"text\":" + json_string(johab::to_utf8(johab_text)) + "}");
}

void trace_wait_key()
{
    if (!trace_sink_open()) return;
    trace_sink_write("{\"ev\":\"wait_key\",\"state\":" + state_json() + "}");
}

void trace_tone(int hz, int ms)
{
    if (!trace_sink_open()) return;
    // A tone of 440 Hz for 100 ms gives {"ev":"tone","hz":440,"ms":100}, with no state in it.
    trace_sink_write("{\"ev\":\"tone\",\"hz\":" + std::to_string(hz) + ",\"ms\":" + std::to_string(ms) + "}");
}

void trace_keys_exhausted()
{
    if (!trace_sink_open()) return;
    trace_sink_write("{\"ev\":\"keys_exhausted\",\"state\":" + state_json() + "}");
}

void trace_exit(int status)
{
    if (!trace_sink_open()) return;
    // Only the status is carried, as in {"ev":"exit","status":2}; the state must be read from an
    // earlier event.
    trace_sink_write("{\"ev\":\"exit\",\"status\":" + std::to_string(status) + "}");
}
