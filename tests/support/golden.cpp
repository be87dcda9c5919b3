// The golden-picture comparison: see golden.h.
#include "tests/support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "console/vocabulary.h"
#include "host/common/png.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// The place of the actual picture beside a golden NAME.png: NAME.actual.png (and so for .txt).
fs::path actual_beside(const fs::path& golden)
{
    fs::path actual = golden;
    // Only the last extension is swapped, and extension() brings its own dot: "shop.png" becomes
    // "shop.actual.png".
    actual.replace_extension(".actual" + golden.extension().string());
    return actual;
}

// The error_code form of copy_file keeps a failed copy from throwing, so the callers can put its
// reason into their own message. "" means the copy was made.
std::string copy_over(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    return error ? "cannot copy " + from.string() + " to " + to.string() + ": " + error.message() : "";
}

} // namespace

std::string compare_with_golden(const std::string& drawn, const std::string& golden)
{
    const fs::path actual = actual_beside(golden);
    std::error_code ignored;
    if (std::getenv("QUADH_UPDATE_GOLDENS") != nullptr) {
        // In update mode nothing is read or compared. An actual picture from an earlier mismatch
        // goes first, as it would be out of date beside the new golden.
        fs::remove(actual, ignored);
        return copy_over(drawn, golden);
    }

    // One byte a pixel, kept off the stack and shared by all calls, so only one comparison may run
    // at a time.
    static uint8_t drawn_pixels[screen_height][screen_width];
    static uint8_t golden_pixels[screen_height][screen_width];
    const std::string drawn_fault = read_png(drawn, drawn_pixels);
    if (!drawn_fault.empty()) return drawn_fault;
    const std::string golden_fault = read_png(golden, golden_pixels);
    if (!golden_fault.empty()) {
        // The drawn picture was read without fault by now, so it can stand in for a golden that is
        // missing or unreadable.
        copy_over(drawn, actual);
        return golden_fault + "; the picture drawn now is " + actual.string() +
               " (tests/update-goldens makes it the golden)";
    }

    int count = 0;
    // The box starts inside out, so the first differing pixel sets all four edges. It means
    // something only when count is above 0.
    int x0 = screen_width, y0 = screen_height, x1 = -1, y1 = -1;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (drawn_pixels[y][x] == golden_pixels[y][x]) continue;
            ++count;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (count == 0) {
        // A match clears away what an earlier mismatch left.
        fs::remove(actual, ignored);
        return "";
    }
    const std::string copied = copy_over(drawn, actual);
    // Pixels count from 0 but text cells from 1: were a cell 8 pixels wide, x0 = 17 would give 17
    // / 8 + 1 = column 3.
    return std::to_string(count) + " pixels differ from " + golden + " within x " + std::to_string(x0) + " ... " +
           std::to_string(x1) + ", y " + std::to_string(y0) + " ... " + std::to_string(y1) + " (columns " +
           std::to_string(x0 / cell_width + 1) + " ... " + std::to_string(x1 / cell_width + 1) + ", rows " +
           std::to_string(y0 / cell_height + 1) + " ... " + std::to_string(y1 / cell_height + 1) + "); " +
           (copied.empty() ? "the picture drawn now is " + actual.string() : copied) +
           ". If the change is meant, tests/update-goldens writes the goldens anew.";
}

std::string compare_text_with_golden(const std::string& drawn, const std::string& golden)
{
    const fs::path actual = actual_beside(golden);
    std::error_code ignored;
    if (std::getenv("QUADH_UPDATE_GOLDENS") != nullptr) {
        fs::remove(actual, ignored);
        return copy_over(drawn, golden);
    }
    const std::optional<std::string> drawn_text = read_file(drawn);
    if (!drawn_text) return "cannot read " + drawn;
    const std::optional<std::string> golden_text = read_file(golden);
    if (!golden_text) {
        copy_over(drawn, actual);
        return "cannot read " + golden + "; the text read now is " + actual.string() +
               " (tests/update-goldens makes it the golden)";
    }
    if (*drawn_text == *golden_text) {
        fs::remove(actual, ignored);
        return "";
    }
    // The first line that differs: the lines before it are the same, so both start at `start`.
    const auto line_at = [](const std::string& text, std::size_t start) {
        // The line comes without its '\n'. A start equal to the size gives "", but one beyond it
        // would make substr throw, so the loop below stops before that.
        const std::size_t end = text.find('\n', start);
        return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    };
    std::size_t start = 0;
    // The loop needs no end condition, as the texts are known to differ: either a line differs or
    // one text runs out first.
    for (int line = 1;; ++line) {
        const std::string a = line_at(*drawn_text, start);
        const std::string b = line_at(*golden_text, start);
        start += a.size() + 1;
        if (a != b || start > drawn_text->size() || start > golden_text->size()) {
            const std::string copied = copy_over(drawn, actual);
            return "line " + std::to_string(line) + " differs from " + golden + ":\n  now:    \"" + a +
                   "\"\n  golden: \"" + b + "\"\n" +
                   (copied.empty() ? "the text read now is " + actual.string() : copied) +
                   ". If the change is meant, tests/update-goldens writes the goldens anew.";
        }
    }
}
