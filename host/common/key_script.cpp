// Reading key scripts into steps, and writing keys back as tokens.
#include "host/common/key_script.h"

namespace {

// The line feed is missing because parse_key_script splits the text at it; the carriage return is
// here so that lines ending in CR LF read the same.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool is_printable(char c)
{
    return c >= 0x20 && c <= 0x7E;
}

// The step keeps the row's index, which press_key uses to find the row in key_rows again. The row
// must not be null.
ScriptStep press_step(const KeyRow* row, unsigned held)
{
    return script_step(StepKind::press, held, static_cast<uint32_t>(key_row_index(row)));
}

// The key K of a one-character token or a key name, with the right Shift a character implies.
const KeyRow* key_of(std::string_view text, unsigned* implied)
{
    *implied = 0;
    // A single character is looked up only as a character, anything else only as a name. The
    // result is null when the table has no such key.
    if (text.size() == 1) {
        bool needs_shift = false;
        const KeyRow* row = key_row_for_char(text[0], &needs_shift);
        if (needs_shift) *implied = mod_right_shift;
        return row;
    }
    return key_row_for_name(text);
}

struct Modifier {
    std::string_view prefix;
    unsigned bits;
};

// parse_token takes one prefix off a token and looks up all the rest as a key, so prefixes are not
// stacked.
constexpr Modifier modifiers[] = {
    {"LShift+", mod_left_shift}, {"RShift+", mod_right_shift}, {"Ctrl+", mod_ctrl}, {"Alt+", mod_alt}};

// Seconds with at most two decimals, as whole polls (hundredths). False if malformed.
bool parse_seconds(std::string_view text, int64_t* polls)
{
    int64_t whole = 0;
    int whole_digits = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Leading zeros count towards the seven digits. The longest wait is 9999999.99 seconds, or
        // 999999999 polls, which also limits the steps that add_wait makes of one token.
        if (++whole_digits > 7) return false; // no one means a wait of 115 days or more
        whole = whole * 10 + (text[i] - '0');
    }
    int64_t hundredths = 0;
    int fraction_digits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (++fraction_digits > 2) return false;
            // The first decimal is worth ten polls and the second one: "1.5" is 150 polls and
            // "1.05" is 105.
            hundredths += (text[i] - '0') * (fraction_digits == 1 ? 10 : 1);
        }
    }
    // Refuses anything left over, as in "1.5s", and a text without digits, such as "" or "."; ".5"
    // and "5." both pass.
    if (i != text.size() || whole_digits + fraction_digits == 0) return false;
    *polls = whole * 100 + hundredths;
    return true;
}

// The name becomes a file name in the folder for pictures, so neither a dot nor a path separator
// is let in.
bool is_shot_name(std::string_view name)
{
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// A wait of any length, as steps of at most longest_wait_step polls.
void add_wait(KeyScript& script, int64_t polls)
{
    // The body runs at least once, so a wait of 0 still leaves one step, of 0 polls.
    do {
        const int64_t part = polls < longest_wait_step ? polls : longest_wait_step;
        script.steps.push_back(script_step(StepKind::wait, 0, static_cast<uint32_t>(part)));
        polls -= part;
    } while (polls > 0);
}

void add_press(KeyScript& script, const KeyRow* row, unsigned held)
{
    script.steps.push_back(press_step(row, held));
    // A press counts as one poll of the run. The total is compared with most_script_polls in
    // parse_line, not here.
    ++script.polls;
}

// One bare token (no quoted text) into its steps; returns "" or what is wrong with it.
std::string parse_token(std::string_view token, bool shots_allowed, KeyScript& script)
{
    unsigned implied = 0;
    if (const KeyRow* row = key_of(token, &implied)) {
        add_press(script, row, implied);
        return "";
    }
    if (token == "CapsLock") {
        // Caps Lock adds no poll; its state is not stored in later presses but is given to
        // press_key by the caller.
        script.steps.push_back(script_step(StepKind::caps_lock, 0, 0));
        return "";
    }
    if (token.substr(0, 5) == "wait:") {
        int64_t polls = 0;
        if (!parse_seconds(token.substr(5), &polls)) return "a wait is seconds with at most two decimals";
        add_wait(script, polls);
        script.polls += polls;
        return "";
    }
    if (token.substr(0, 5) == "shot:") {
        const std::string_view name = token.substr(5);
        if (!is_shot_name(name)) return "a picture's name is letters, digits, - and _";
        if (!shots_allowed) return "a shot needs a folder for the pictures (--shots)";
        // The step holds the index its name is about to get, so it must be made before the name is
        // added. A repeated name gets an entry of its own.
        script.steps.push_back(script_step(StepKind::shot, 0, static_cast<uint32_t>(script.shot_names.size())));
        script.shot_names.emplace_back(name);
        return "";
    }
    for (const Modifier& modifier : modifiers) {
        if (token.substr(0, modifier.prefix.size()) != modifier.prefix) continue;
        // key_of sets `implied` afresh for the key after the prefix: "Ctrl+!" holds Ctrl and the
        // right Shift, "LShift+!" the left Shift alone.
        const KeyRow* row = key_of(token.substr(modifier.prefix.size()), &implied);
        if (row == nullptr) return "no such key after the modifier";
        // A named Shift replaces the right Shift that the character implies.
        const unsigned held = (modifier.bits & (mod_left_shift | mod_right_shift)) != 0
                                  ? modifier.bits
                                  : modifier.bits | implied;
        add_press(script, row, held);
        return "";
    }
    return "no such key";
}

std::string fault(int line, std::string_view what, std::string_view token)
{
    // The token comes from the script and may hold control bytes, so it goes into the message
    // through shown_bytes.
    return "line " + std::to_string(line) + ": " + std::string(what) + ": " + shown_bytes(token);
}

std::string too_long()
{
    return "the script's keys and waits would pass the longest run (" + std::to_string(most_script_polls) + " polls)";
}

// The steps of one line; "" or the fault.
std::string parse_line(std::string_view text, int line, bool shots_allowed, KeyScript& script)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    // A token also ends at '#', so "a#note" is the key a and a comment. The '#' key itself can
    // therefore be written only inside a quoted text.
    auto token_end = [&](std::size_t from) {
        while (from < n && !is_space(text[from]) && text[from] != '#') ++from;
        return from;
    };
    while (i < n) {
        if (is_space(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '#') break;
        if (text[i] == '"') {
            // There is no escape: the next quotation mark closes the text, which so cannot contain
            // one. A '#' before it is an ordinary character.
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos)
                return fault(line, "a quoted text ends on its own line", text.substr(i, token_end(i) - i));
            const std::string_view quoted = text.substr(i + 1, close - i - 1);
            const std::size_t after = close + 1;
            if (after < n && !is_space(text[after]) && text[after] != '#')
                return fault(line, "a quoted text is followed by a space",
                             text.substr(i, token_end(after) - i));
            // Each character becomes a press of its own, and an empty text adds none. The space is
            // looked up by its name, the others as characters.
            for (char c : quoted) {
                bool needs_shift = false;
                const KeyRow* row = c == ' ' ? key_row_for_name("Space") : key_row_for_char(c, &needs_shift);
                if (!is_printable(c) || row == nullptr)
                    return fault(line, "a quoted text holds printable ASCII only", text.substr(i, after - i));
                add_press(script, row, needs_shift ? mod_right_shift : 0);
            }
            // The limit is tested after the whole text is added; until then the presses are
            // bounded by the length of the text itself.
            if (script.polls > most_script_polls) return fault(line, too_long(), text.substr(i, after - i));
            i = after;
            continue;
        }
        const std::size_t end = token_end(i);
        const std::string_view token = text.substr(i, end - i);
        const std::string what = parse_token(token, shots_allowed, script);
        if (!what.empty()) return fault(line, what, token);
        if (script.polls > most_script_polls) return fault(line, too_long(), token);
        i = end;
    }
    return "";
}

// Compares what the game would receive, the key's bytes, and the shift-state byte only when asked
// to.
bool same_delivery(const PcKey& a, const Key& key, uint8_t flags, bool compare_flags)
{
    if (a.key.length != key.length) return false;
    for (int i = 0; i < key.length; ++i)
        if (a.key.bytes[i] != key.bytes[i]) return false;
    return !compare_flags || a.flags == flags;
}

} // namespace

// Steps are appended to `script`, which is not cleared first, and those read before a fault stay
// in it; a caller should use the script only when "" is returned.
std::string parse_key_script(std::string_view text, bool shots_allowed, KeyScript& script)
{
    int line = 1;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        // Without a further line feed the length is npos, which takes the rest. After a final line
        // feed `start` equals the size, which substr allows, and the last line is empty.
        const std::string_view one = text.substr(start, end == std::string_view::npos ? end : end - start);
        const std::string what = parse_line(one, line, shots_allowed, script);
        if (!what.empty()) return what;
        if (end == std::string_view::npos) return "";
        start = end + 1;
        ++line;
    }
}

// For press steps only, as `amount` is used as a row index. The same step can give another key
// when caps_lock differs.
PcKey press_key(const ScriptStep& step, bool caps_lock)
{
    return pc_key(key_rows[step.amount], step.modifiers | (caps_lock ? mod_caps_lock : 0));
}

// Copies well-formed UTF-8 and writes each other byte as \xNN, so the byte 0x1B becomes the four
// characters \x1B. A backslash in the input is copied as it is, so the result cannot be turned
// back with certainty.
std::string shown_bytes(std::string_view bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The length of a well-formed UTF-8 character here, 0 where there is none; C1
        // controls (U+0080 ... U+009F) are none either.
        std::size_t length = b >= 0x20 && b < 0x7F ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                             : b >= 0xF0 && b <= 0xF4                              ? 4
                                                                                   : 0;
        if (length > 1) {
            // A character cut off by the end is rejected before its later bytes are read; with
            // length 0 the loop below does not run.
            if (i + length > bytes.size()) length = 0;
            for (std::size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) length = 0;
            const auto second = length > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
            if ((b == 0xC2 && second < 0xA0) || (b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) ||
                (b == 0xF0 && second < 0x90) || (b == 0xF4 && second > 0x8F))
                length = 0; // a C1 control, an over-long form, a surrogate or past U+10FFFF
        }
        if (length == 0) {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
            // Only one byte is passed over, so those after it are judged afresh: E0 80 41 is shown
            // as \xE0\x80A.
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Finds the token by trial: each form of each row goes through pc_key, as press_key does when a
// script is played, and the first that delivers the same key is returned. The result is "" when
// none does.
std::string key_token(const Key& key, uint8_t flags)
{
    if (key.length == 0) return "";
    // No token holds both Shifts: the left one is kept, as it is the one that makes the mode key.
    if ((flags & (mod_left_shift | mod_right_shift)) == (mod_left_shift | mod_right_shift))
        flags &= ~mod_right_shift;
    // A token cannot express Caps Lock, so its state is added to every trial; the token gives the
    // same key only when played with Caps Lock in that state.
    const bool caps = (flags & mod_caps_lock) != 0;
    // The forms of a token, in the order a person would write them, and what each holds.
    const struct {
        const char* prefix;
        unsigned modifiers;
        bool shifted_character; // the key written as its shifted character ("!" for Shift+1)
    } forms[] = {{"", 0, false},
                 {"", mod_right_shift, true},
                 {"LShift+", mod_left_shift, false},
                 {"RShift+", mod_right_shift, false},
                 {"Ctrl+", mod_ctrl, false},
                 {"Alt+", mod_alt, false}};
    // The first pass wants the shift-state byte equal too. The second accepts equal key bytes
    // alone, for a state that no single form produces, such as Ctrl and Alt held together.
    for (bool compare_flags : {true, false}) {
        for (const auto& form : forms) {
            for (int r = 0; r < key_row_count; ++r) {
                const KeyRow& row = key_rows[r];
                std::string k;
                if (row.name != nullptr) {
                    // A name is written the same with or without Shift, so this form would lose
                    // the Shift; the "RShift+" form covers the case.
                    if (form.shifted_character) continue;
                    k = row.name;
                } else if (row.scancode < scancode_keypad_first && row.plain > ' ' && row.plain < 0x7F) {
                    const uint8_t c = form.shifted_character ? row.shifted : row.plain;
                    if (c == '"' || c == '#') continue; // these would start a quoted text or a comment
                    k = std::string(1, static_cast<char>(c));
                } else {
                    continue; // the keypad and the 한/영 key have no token of their own
                }
                if (same_delivery(pc_key(row, form.modifiers | (caps ? mod_caps_lock : 0)), key, flags,
                                  compare_flags))
                    return form.prefix + k;
            }
        }
    }
    return "";
}
