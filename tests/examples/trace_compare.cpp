// Compares two traces event by event as JSON values, as the examples ask: the keys of an
// object in the same order, numbers equal, except a tone's "ms", which may differ by up
// to 0.5. Exit status 0 when they agree, 1 with the first difference, 2 on bad input.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/json.h"

namespace {

// Equal as JSON values: an object's keys in the same order; a tone's "ms" may differ by
// the tolerance.
bool same(const Json& a, const Json& b, double tolerance)
{
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case Json::null: return true;
    case Json::boolean: return a.truth == b.truth;
    case Json::number: return std::fabs(a.value - b.value) <= tolerance;
    case Json::text: return a.string == b.string;
    case Json::array:
        if (a.elements.size() != b.elements.size()) return false;
        for (std::size_t i = 0; i < a.elements.size(); ++i)
            if (!same(a.elements[i], b.elements[i], 0.0)) return false;
        return true;
    case Json::object: {
        if (a.members.size() != b.members.size()) return false;
        const Json* event = a.find("ev");
        const bool tone = event != nullptr && event->kind == Json::text && event->string == "tone";
        for (std::size_t i = 0; i < a.members.size(); ++i) {
            if (a.members[i].first != b.members[i].first) return false;
            const bool tone_ms = tone && a.members[i].first == "ms";
            if (!same(a.members[i].second, b.members[i].second, tone_ms ? 0.5 : 0.0)) return false;
        }
        return true;
    }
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
        Json e, a;
        const bool expected_read = parse_json(expected[i], e);
        if (!expected_read || !parse_json(actual[i], a)) {
            std::cerr << "trace_compare: event " << i + 1 << " is no JSON value\n";
            return expected_read ? 1 : 2;
        }
        if (!same(e, a, 0.0)) {
            std::cerr << "trace_compare: event " << i + 1 << " differs\n  expected " << expected[i] << "\n  got      "
                      << actual[i] << "\n";
            return 1;
        }
    }
    return 0;
}
