// The console's text told row by row: all of a new screen, the changed rows of an old one,
// then the prompt's row.
#include "console/screen_reading.h"

#include "console/screen_text.h"

namespace {

std::string trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') + 1 - first);
}

} // namespace

std::vector<std::string> read_screen(ScreenReading& reading, int prompt_row)
{
    const std::string text = screen_as_text();
    std::string rows[screen_rows];
    std::size_t start = 0;
    for (std::string& row : rows) {
        // This search finds a line feed for each of the rows because screen_as_text ends all
        // screen_rows lines with one. Without it, end would be npos and end + 1 would wrap to 0.
        const std::size_t end = text.find('\n', start);
        row = trimmed(text.substr(start, end - start));
        start = end + 1;
    }

    const bool new_screen = !reading.told || screen_text.whole_fills != reading.whole_fills;
    std::vector<std::string> lines;
    // A row that went blank adds no line but still sets this, so the prompt is then said.
    bool changed = new_screen;
    int last_said = -1;
    for (int y = 0; y < screen_rows; ++y) {
        const bool row_changed = rows[y] != reading.rows[y];
        changed = changed || row_changed;
        if ((new_screen || row_changed) && !rows[y].empty()) {
            lines.push_back(rows[y]);
            last_said = y;
        }
    }
    const int prompt = prompt_row - 1;
    // The prompt is left out only if it was the last line said. With rows 3 and 10 changed and
    // prompt_row 4 (index 3), the lines are row 3, row 10, then row 3 again.
    if (changed && prompt >= 0 && prompt < screen_rows && prompt != last_said && !rows[prompt].empty())
        lines.push_back(rows[prompt]);

    for (int y = 0; y < screen_rows; ++y) reading.rows[y] = rows[y];
    reading.whole_fills = screen_text.whole_fills;
    reading.told = true;
    return lines;
}
