// A strict reader of one JSON value (RFC 8259), for checking trace lines.
#include "tests/support/json.h"

#include <cstdlib>

namespace {

// The place reached in the text, shared by all the readers below. It only moves forward and is not
// put back on a failure, so a false result ends the whole parse.
struct Reader {
    std::string_view text;
    std::size_t at;
};

void skip_space(Reader& r)
{
    while (r.at < r.text.size() && (r.text[r.at] == ' ' || r.text[r.at] == '\t' || r.text[r.at] == '\n' ||
                                    r.text[r.at] == '\r'))
        ++r.at;
}

// Skips blanks first, and they stay skipped when c is not there; that does no harm, as blanks may
// stand before any token.
bool take(Reader& r, char c)
{
    skip_space(r);
    if (r.at < r.text.size() && r.text[r.at] == c) {
        ++r.at;
        return true;
    }
    return false;
}

bool take_word(Reader& r, std::string_view word)
{
    // Near the end of the text substr gives a shorter view, which cannot equal the word, so no
    // length check is needed.
    if (r.text.substr(r.at, word.size()) != word) return false;
    r.at += word.size();
    return true;
}

// Four hex digits give at most 0xFFFF, so three bytes are the longest form needed. For example,
// 0xE9 takes the middle branch: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
void append_utf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool read_string(Reader& r, std::string& out)
{
    if (!take(r, '"')) return false;
    while (r.at < r.text.size()) {
        const char c = r.text[r.at++];
        if (c == '"') return true;
        // Raw control characters must be escaped in JSON. The cast matters where char is signed:
        // the bytes of UTF-8 text from 0x80 up would be negative and be refused here.
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (r.at >= r.text.size()) return false;
        const char e = r.text[r.at++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            if (r.at + 4 > r.text.size()) return false;
            unsigned code = 0;
            // Each digit shifts the earlier ones up by four bits: 00e9 goes 0, 0, 0xE, 0xE9.
            for (int i = 0; i < 4; ++i) {
                const char h = r.text[r.at++];
                code <<= 4;
                if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
                else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
                else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
                else return false;
            }
            append_utf8(out, code);
            break;
        }
        default: return false;
        }
    }
    // The text ended before the closing quote.
    return false;
}

bool read_number(Reader& r, double& value)
{
    const std::size_t start = r.at;
    auto digits = [&] {
        const std::size_t from = r.at;
        while (r.at < r.text.size() && r.text[r.at] >= '0' && r.text[r.at] <= '9') ++r.at;
        return r.at > from;
    };
    if (r.at < r.text.size() && r.text[r.at] == '-') ++r.at;
    // A leading 0 stands alone: of 03 only the 0 is taken, and the 3 left over makes the caller
    // fail.
    if (r.at < r.text.size() && r.text[r.at] == '0') {
        ++r.at;
    } else if (!digits()) {
        return false;
    }
    if (r.at < r.text.size() && r.text[r.at] == '.') {
        ++r.at;
        if (!digits()) return false;
    }
    if (r.at < r.text.size() && (r.text[r.at] == 'e' || r.text[r.at] == 'E')) {
        ++r.at;
        if (r.at < r.text.size() && (r.text[r.at] == '+' || r.text[r.at] == '-')) ++r.at;
        if (!digits()) return false;
    }
    // strtod needs a terminated string, which a view does not promise, so the slice is copied. The
    // grammar was checked above, so forms that strtod alone would accept, such as hex or inf,
    // never reach it.
    value = std::strtod(std::string(r.text.substr(start, r.at - start)).c_str(), nullptr);
    return true;
}

// Expects v freshly made, since members and elements are appended and false and null do not set
// every field. The outermost value has depth 0; the limit keeps deeply nested text from exhausting
// the stack.
bool read_value(Reader& r, Json& v, int depth)
{
    if (depth > 64) return false;
    skip_space(r);
    if (r.at >= r.text.size()) return false;
    const char c = r.text[r.at];
    if (c == '{') {
        ++r.at;
        v.kind = Json::object;
        // The empty object is settled before the loop, so after a comma another member must follow
        // and {"a":1,} is refused. Arrays work the same way.
        if (take(r, '}')) return true;
        do {
            std::string key;
            skip_space(r);
            if (!read_string(r, key) || !take(r, ':')) return false;
            Json member;
            if (!read_value(r, member, depth + 1)) return false;
            v.members.push_back({std::move(key), std::move(member)});
        } while (take(r, ','));
        return take(r, '}');
    }
    if (c == '[') {
        ++r.at;
        v.kind = Json::array;
        if (take(r, ']')) return true;
        do {
            Json element;
            if (!read_value(r, element, depth + 1)) return false;
            v.elements.push_back(std::move(element));
        } while (take(r, ','));
        return take(r, ']');
    }
    if (c == '"') {
        v.kind = Json::text;
        return read_string(r, v.string);
    }
    if (take_word(r, "true")) {
        v.kind = Json::boolean;
        v.truth = true;
        return true;
    }
    if (take_word(r, "false")) {
        v.kind = Json::boolean;
        return true;
    }
    if (take_word(r, "null")) return true;
    // Whatever is left must be a number; read_number refuses any other character.
    v.kind = Json::number;
    return read_number(r, v.value);
}

} // namespace

bool parse_json(std::string_view text, Json& value)
{
    Reader r{text, 0};
    // Clears what an earlier parse left in value; after a failure it may hold the part read so
    // far.
    value = Json{};
    if (!read_value(r, value, 0)) return false;
    skip_space(r);
    // Only blanks may follow the value, so two values on one line are refused.
    return r.at == text.size();
}

std::vector<Json> parse_trace(std::string_view text)
{
    std::vector<Json> events;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline; when it has one, start reaches the end of the text
        // and no empty event is added.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        Json event;
        // A line that does not parse, a blank one included, still gives an event, a default Json
        // without the half-read parts, so events[i] always belongs to line i.
        if (!parse_json(text.substr(start, end - start), event)) event = Json{};
        events.push_back(event);
        start = end + 1;
    }
    return events;
}
