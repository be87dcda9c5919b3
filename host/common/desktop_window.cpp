#include "host/common/desktop_window.h"

#include <string_view>

#include "console/glyph.h"
#include "console/johab.h"
#include "console/raster.h"

void draw_close_question()
{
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
