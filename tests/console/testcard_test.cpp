// The test card against the committed picture, pixel for pixel: any change to the fonts or
// to the composer shows here. When a change of the picture is intended, look at the new
// card and commit it as the reference:
//     build/quadh-testcard tests/console/testcard.png
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/png.h"

namespace {

TEST(TestCard, MatchesTheCommittedPicture)
{
    const std::string drawn_path = testing::TempDir() + "quadh_testcard_now.png";
    const std::string command = std::string("\"") + QUADH_TESTCARD_EXE + "\" \"" + drawn_path + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    static uint8_t drawn[screen_height][screen_width];
    static uint8_t committed[screen_height][screen_width];
    ASSERT_EQ(read_png(drawn_path, drawn), "");
    ASSERT_EQ(read_png(QUADH_TESTCARD_PNG, committed), "");
    std::remove(drawn_path.c_str());

    int count = 0;
    int x0 = screen_width, y0 = screen_height, x1 = -1, y1 = -1;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (drawn[y][x] == committed[y][x]) continue;
            ++count;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    EXPECT_EQ(count, 0) << "pixels differ within x " << x0 << " ... " << x1 << ", y " << y0 << " ... " << y1
                        << " (cells " << x0 / 8 + 1 << " ... " << x1 / 8 + 1 << ", rows " << y0 / 16 + 1
                        << " ... " << y1 / 16 + 1 << "); if the change is meant, regenerate the picture with "
                        << "build/quadh-testcard tests/console/testcard.png";
}

} // namespace
