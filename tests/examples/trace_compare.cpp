// Compares two traces event by event as JSON values, as the examples ask: the keys of an
// object in the same order, numbers equal, except a tone's "ms", which may differ by up
// to 0.5. Exit status 0 when they agree, 1 with the first difference, 2 on bad input.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct JsonValue {
    enum Kind { null, boolean, number, text, array, object } kind = null;
    bool truth = false;
    double value = 0;
    std::string string;
    std::vector<std::string> keys;    // of an object, in their order
    std::vector<JsonValue> elements;  // of an array, or the values of an object's keys
};

struct Parser {
    const std::string& line;
    std::size_t at;
    bool failed;
};

void skip_space(Parser& p)
{
    while (p.at < p.line.size() && (p.line[p.at] == ' ' || p.line[p.at] == '\t' || p.line[p.at] == '\r')) ++p.at;
}

bool take(Parser& p, char c)
{
    skip_space(p);
    if (p.at < p.line.size() && p.line[p.at] == c) {
        ++p.at;
        return true;
    }
    return false;
}

void put_utf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

unsigned hex4(Parser& p)
{
    if (p.at + 4 > p.line.size()) {
        p.failed = true;
        return 0;
    }
    const unsigned code = static_cast<unsigned>(std::stoul(p.line.substr(p.at, 4), nullptr, 16));
    p.at += 4;
    return code;
}

std::string parse_string(Parser& p)
{
    std::string out;
    if (!take(p, '"')) {
        p.failed = true;
        return out;
    }
    while (p.at < p.line.size() && p.line[p.at] != '"') {
        char c = p.line[p.at++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (p.at >= p.line.size()) break;
        c = p.line[p.at++];
        switch (c) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            unsigned code = hex4(p);
            if (code >= 0xD800 && code < 0xDC00 && p.line.compare(p.at, 2, "\\u") == 0) {
                p.at += 2;
                code = 0x10000 + ((code - 0xD800) << 10) + (hex4(p) - 0xDC00);
            }
            put_utf8(out, code);
            break;
        }
        default: out += c;
        }
    }
    if (!take(p, '"')) p.failed = true;
    return out;
}

JsonValue parse_value(Parser& p)
{
    JsonValue v;
    skip_space(p);
    if (p.at >= p.line.size()) {
        p.failed = true;
        return v;
    }
    const char c = p.line[p.at];
    if (c == '{') {
        v.kind = JsonValue::object;
        ++p.at;
        if (take(p, '}')) return v;
        do {
            v.keys.push_back(parse_string(p));
            if (!take(p, ':')) p.failed = true;
            v.elements.push_back(parse_value(p));
        } while (!p.failed && take(p, ','));
        if (!take(p, '}')) p.failed = true;
    } else if (c == '[') {
        v.kind = JsonValue::array;
        ++p.at;
        if (take(p, ']')) return v;
        do {
            v.elements.push_back(parse_value(p));
        } while (!p.failed && take(p, ','));
        if (!take(p, ']')) p.failed = true;
    } else if (c == '"') {
        v.kind = JsonValue::text;
        v.string = parse_string(p);
    } else if (p.line.compare(p.at, 4, "true") == 0 || p.line.compare(p.at, 5, "false") == 0) {
        v.kind = JsonValue::boolean;
        v.truth = c == 't';
        p.at += v.truth ? 4 : 5;
    } else if (p.line.compare(p.at, 4, "null") == 0) {
        p.at += 4;
    } else {
        v.kind = JsonValue::number;
        std::size_t used = 0;
        try {
            v.value = std::stod(p.line.substr(p.at), &used);
        } catch (...) {
            p.failed = true;
        }
        p.at += used;
    }
    return v;
}

bool same(const JsonValue& a, const JsonValue& b, double tolerance)
{
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case JsonValue::null: return true;
    case JsonValue::boolean: return a.truth == b.truth;
    case JsonValue::number: return std::fabs(a.value - b.value) <= tolerance;
    case JsonValue::text: return a.string == b.string;
    case JsonValue::array:
    case JsonValue::object:
        if (a.keys != b.keys || a.elements.size() != b.elements.size()) return false;
        for (std::size_t i = 0; i < a.elements.size(); ++i) {
            const bool tone_ms = a.kind == JsonValue::object && a.keys[i] == "ms" && !a.keys.empty() &&
                                 a.keys[0] == "ev" && a.elements[0].string == "tone";
            if (!same(a.elements[i], b.elements[i], tone_ms ? 0.5 : 0.0)) return false;
        }
        return true;
    }
    return false;
}

bool read_lines(const char* name, std::vector<std::string>& lines)
{
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: trace_compare EXPECTED ACTUAL\n";
        return 2;
    }
    std::vector<std::string> expected, actual;
    if (!read_lines(argv[1], expected) || !read_lines(argv[2], actual)) {
        std::cerr << "trace_compare: cannot read the traces\n";
        return 2;
    }
    for (std::size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
        if (i >= expected.size() || i >= actual.size()) {
            std::cerr << "trace_compare: event " << i + 1 << ": "
                      << (i >= actual.size() ? "missing in the run" : "not expected") << "\n";
            return 1;
        }
        Parser pe{expected[i], 0, false};
        Parser pa{actual[i], 0, false};
        const JsonValue e = parse_value(pe);
        const JsonValue a = parse_value(pa);
        if (pe.failed || pa.failed) {
            std::cerr << "trace_compare: event " << i + 1 << " is no JSON value\n";
            return pe.failed ? 2 : 1;
        }
        if (!same(e, a, 0.0)) {
            std::cerr << "trace_compare: event " << i + 1 << " differs\n  expected " << expected[i] << "\n  got      "
                      << actual[i] << "\n";
            return 1;
        }
    }
    return 0;
}
