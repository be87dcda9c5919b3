// The test card against the committed picture, pixel for pixel: any change to the fonts or
// to the composer shows here. When a change of the picture is meant, look at the new card
// (written beside the committed one as testcard.actual.png) and make it the reference with
// tests/update-goldens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/folder.h"
#include "tests/support/golden.h"

namespace {

TEST(TestCard, MatchesTheCommittedPicture)
{
    const std::filesystem::path folder = make_folder("testcard");
    const std::string drawn_path = (folder / "testcard.png").string();
    const std::string command = std::string("\"") + QUADH_TESTCARD_EXE + "\" \"" + drawn_path + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(compare_with_golden(drawn_path, QUADH_TESTCARD_PNG), "");
    remove_folder(folder);
}

} // namespace
