#include "host/common/desktop_window.h"

#include <string_view>

#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"
#include "console/screen_text.h"

void draw_close_question(CoveredScreen& covered)
{
    covered.picture = raster;
    covered.text = screen_text;
    const std::string_view question = "저장하지 않은 내용은 사라집니다. 끝낼까요? (Y/N)"_johab;
    const int width = static_cast<int>(question.size()) + 4; // cells
    const int column = (screen_columns - width) / 2 + 1;     // 1-based, as the console counts
    const int row = 14;
    const int x0 = (column - 1) * cell_width, y0 = (row - 1) * cell_height;
    const int x1 = x0 + width * cell_width - 1, y1 = y0 + 3 * cell_height - 1;
    raster_fill(x0, y0, x1, y1, palette::white);
    raster_fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, palette::blue);
    draw_text_run(static_cast<int16_t>(column + 2), static_cast<int16_t>(row + 1), palette::white, palette::blue,
                  question);
}

void put_back_covered(const CoveredScreen& covered)
{
    // The picture's own count would go back with it, to a number a host may have presented.
    const uint32_t generation = raster.generation;
    raster = covered.picture;
    screen_text = covered.text;
    raster.generation = generation + 1;
}
