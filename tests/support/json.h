#pragma once
// Just enough JSON to read a trace line: objects keep their keys in order, numbers are
// doubles. parse_json fails on anything that is not exactly one JSON value.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonMember;

struct Json {
    enum Kind { null, boolean, number, text, array, object } kind = null;
    bool truth = false;
    double value = 0;
    std::string string;
    std::vector<Json> elements;                       // of an array
    std::vector<JsonMember> members; // of an object, in order

    // The member `name` of an object, or nullptr.
    const Json* find(std::string_view name) const;
    // The text of member `name`, or "" where it is missing or no text.
    std::string text_of(std::string_view name) const
    {
        const Json* member = find(name);
        return member != nullptr && member->kind == text ? member->string : "";
    }
    // The number of member `name`, or -1 where it is missing or no number.
    long number_of(std::string_view name) const
    {
        const Json* member = find(name);
        return member != nullptr && member->kind == number ? static_cast<long>(member->value) : -1;
    }
};

// A member of an object: its name and its value (a record of its own rather than a
// std::pair, which clang's checks refuse to hold a type not yet complete).
struct JsonMember {
    std::string first;
    Json second;
};

inline const Json* Json::find(std::string_view name) const
{
    for (const auto& member : members)
        if (member.first == name) return &member.second;
    return nullptr;
}

bool parse_json(std::string_view text, Json& value);
// A trace, one JSON object a line, as its events in order; a line that is not JSON is a
// null value in its place.
std::vector<Json> parse_trace(std::string_view text);
