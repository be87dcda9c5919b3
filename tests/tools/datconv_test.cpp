// The converter of the data files. Its two conversions on small inputs (exact bytes,
// refusals with their place, the full round trip of everything Johab holds); then
// quadh-datconv run as a program, the way the data files are made: the committed files
// against their sources, the file it makes known by its name or an option, records of a
// wrong shape refused with their line, and a refusal that leaves the old target as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/vocabulary.h"
#include "tests/support/folder.h"
#include "tools/conversion.h"

namespace {

std::string read_bytes(const std::filesystem::path& name)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_bytes(const std::filesystem::path& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

struct Good {
    bool to_johab;
    std::string input;
    std::string output;
};

TEST(Conversion, ConvertsToExactBytes)
{
    const Good cases[] = {
        {true, "가\n", "\x88\x61\r\n"},
        {true, "힣", "\xD3\xBD"},
        {true, "ㄱㅏㄳ", "\x88\x41\x84\x61\x84\x44"},   // lone jamo: fill in the other fields
        {true, "\xE3\x80\x80", "\x84\x41"},             // the ideographic blank
        {true, "a,\"b c\"\n\nz", "a,\"b c\"\r\n\r\nz"}, // ASCII as it is; no LF added at the end
        {true, "", ""},
        {false, "\x88\x61\r\n", "가\n"},
        {false, "\x90\x71\x8A\x97,12\r\n\r\n", "남궁,12\n\n"},
        {false, "x\ty", "x\ty"},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE((c.to_johab ? "to Johab: " : "to UTF-8: ") + c.input);
        const Conversion result = c.to_johab ? utf8_to_johab(c.input) : johab_to_utf8(c.input);
        EXPECT_EQ(result.fault, "");
        EXPECT_EQ(result.out, c.output);
    }
}

struct Bad {
    bool to_johab;
    std::string input;
    long line, column;
};

TEST(Conversion, RefusesWhatWouldNotComeBackAndNamesThePlace)
{
    const Bad cases[] = {
        {true, "abc\n가é나\n", 2, 2},     // Latin-1 letter
        {true, "\xF0\x9F\x98\x80", 1, 1}, // outside the Basic Multilingual Plane
        {true, "가\xEA\x30\x80", 1, 2},   // broken continuation byte that decodes to a syllable
        {true, "ab\xEA\xB0", 1, 3},       // sequence cut off by the end of the file
        {true, "ᄀ", 1, 1},               // conjoining jamo, not compatibility jamo
        {true, "ok\nx\r\n", 2, 2},        // CR in the source
        {true, "a\x1A", 1, 2},            // Ctrl-Z would end the game's reading
        {false, "ab\ncd\r\n", 1, 3},      // LF without CR
        {false, "ab\r\ncd\r", 2, 3},      // CR without LF
        {false, "a\xFF\xFF\r\n", 1, 2},   // a code that is no character
        {false, "\x88\x61\x88", 1, 2},    // lead byte at the end
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE((c.to_johab ? "to Johab: " : "to UTF-8: ") + c.input);
        const Conversion result = c.to_johab ? utf8_to_johab(c.input) : johab_to_utf8(c.input);
        EXPECT_NE(result.fault, "");
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.column, c.column);
    }
}

TEST(Conversion, EveryCharacterJohabHoldsComesBackUnchanged)
{
    std::string text;
    auto put = [&text](unsigned c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    };
    std::size_t characters = 0;
    for (unsigned c = johab::first_syllable; c <= johab::last_syllable; ++c, ++characters) put(c);
    for (unsigned c = 0x3131; c <= 0x3163; ++c, ++characters) put(c);
    put(0x3000);
    ++characters;
    text += '\n';
    for (char c = ' '; c <= '~'; ++c) text += c;
    text += '\n';

    const Conversion there = utf8_to_johab(text);
    ASSERT_EQ(there.fault, "");
    EXPECT_EQ(there.out.size(), 2 * characters + 2 + 95 + 2);
    const Conversion back = johab_to_utf8(there.out);
    ASSERT_EQ(back.fault, "");
    EXPECT_EQ(back.out, text);
}

// quadh-datconv in a folder of the test's own.
class Datconv : public ::testing::Test {
protected:
    void SetUp() override { folder = make_folder("datconv"); }
    void TearDown() override { remove_folder(folder); }

    struct Run {
        int status;
        std::string errors;
    };
    // Runs quadh-datconv with the words given (names inside the folder), from the folder.
    Run run(const std::string& words)
    {
        const std::string command = "cd '" + folder.string() + "' && " + DATCONV + " " + words + " 2>errors";
        const int status = std::system(command.c_str());
        Run result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_bytes(folder / "errors")};
        std::filesystem::remove(folder / "errors");
        return result;
    }
    // What the folder holds besides the given names.
    std::vector<std::string> others(std::initializer_list<std::string> names)
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (std::find(names.begin(), names.end(), name) == names.end()) found.push_back(name);
        }
        return found;
    }

    std::filesystem::path folder;
};

std::string data_file(const char* name)
{
    return read_bytes(std::filesystem::path(DATA_DIR) / name);
}

TEST_F(Datconv, CommittedDataFilesAreTheConversionOfTheirSources)
{
    for (const char* name : {"pl", "game"}) {
        SCOPED_TRACE(name);
        const std::string source = data_file((std::string(name) + ".txt").c_str());
        const std::string committed = data_file((std::string(name) + ".dat").c_str());
        ASSERT_FALSE(source.empty());
        write_bytes(folder / "source.txt", source);
        const Run there = run("to-johab source.txt " + std::string(name) + ".dat");
        ASSERT_EQ(there.status, 0) << there.errors;
        EXPECT_EQ(read_bytes(folder / (std::string(name) + ".dat")), committed)
            << "regenerate the .dat with quadh-datconv to-johab";
        const Run back = run("to-utf8 " + std::string(name) + ".dat back.txt");
        ASSERT_EQ(back.status, 0) << back.errors;
        EXPECT_EQ(read_bytes(folder / "back.txt"), source);
    }
}

// The source's lines, and a source made of lines.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string text_of(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST_F(Datconv, KnowsTheFileItMakesByItsNameOrAnOption)
{
    write_bytes(folder / "pl.txt", data_file("pl.txt"));
    write_bytes(folder / "game.txt", data_file("game.txt"));
    struct Case {
        const char* words;
        int status;
        const char* message; // in what it says, "" for nothing
    };
    const Case cases[] = {
        {"to-johab pl.txt roster.dat", 2, "--players or --games"},
        {"to-johab pl.txt roster.dat --players", 0, ""},
        {"to-johab game.txt catalogue.dat --games", 0, ""},
        {"to-johab game.txt pl.dat", 1, "game.txt:1: 4 items, where a record of players has 9"},
        {"to-johab pl.txt roster.dat --games", 1, "pl.txt:1: 9 items, where a record of games has 4"},
        {"to-johab pl.txt roster.dat --others", 2, "usage: quadh-datconv"},
        {"to-utf8 pl.txt roster.txt --players", 2, "usage: quadh-datconv"},
        {"to-johab . pl.dat", 1, "cannot read .: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const Run result = run(c.words);
        EXPECT_EQ(result.status, c.status) << result.errors;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        if (c.status != 0) {
            EXPECT_EQ(others({"pl.txt", "game.txt", "roster.dat", "catalogue.dat"}).size(), 0u);
        }
    }
    EXPECT_EQ(read_bytes(folder / "roster.dat"), data_file("pl.dat"));
    EXPECT_EQ(read_bytes(folder / "catalogue.dat"), data_file("game.dat"));
}

TEST_F(Datconv, RefusesARecordOfTheWrongShapeWithItsLineAndLeavesTheOldFile)
{
    struct Case {
        const char* target;  // pl.dat or game.dat: the source is data/pl.txt or data/game.txt
        int line;            // the line changed, from 1
        const char* changed; // what stands there instead ("" an empty line)
        bool insert;         // inserted before that line, not in its place
        const char* message; // after "source.txt:"
    };
    const Case cases[] = {
        {"pl.dat", 3, "류,진,38,26,32,40,28,25", false, "3: 8 items, where a record of players has 9"},
        {"pl.dat", 5, "하민규,파도,31,28,35,26,-740,33,92,", false, "5: 10 items"},
        {"pl.dat", 4, "", true, "4: an empty line"},
        {"pl.dat", 7, "변태준,한결,96,88,99,94,92,85,7.5", false, "7: item 9: not a whole number"},
        {"pl.dat", 2, "도재혁,백야,110,104,117,40000,107,49,55", false, "2: item 6: not a whole number"},
        {"pl.dat", 8, "석,현,39,\"47\",37,42,40,35,45", false, "8: item 4: not a whole number"},
        {"pl.dat", 1, "남궁현석,청람,112,108,115,118,110,52,47", false, "1: the name takes 8 cells"},
        {"pl.dat", 6, "엄태식,\"솔뫼,14,17,12,14,13,16,11", false, "6: a quote mark that is never closed"},
        {"pl.dat", 6, " 엄태식,솔뫼,14,17,12,14,13,16,11", false, "6: item 1: blanks at its ends"},
        {"pl.dat", 21, "하나,둘,1,2,3,4,5,6,7", true, "21: a record more than the 20 players"},
        {"game.dat", 2, "천둥주먹 결전 이 스페셜 에디션 완전판,1,1993,1500", false, "2: the name takes 37 cells"},
        {"game.dat", 3, "\"천둥주먹\" 결전,1,1995,1900", false, "3: something after a closing quote mark"},
    };
    const std::string old_file = "the file before\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " line " + std::to_string(c.line) + ": " + c.changed);
        std::vector<std::string> lines =
            lines_of(data_file(std::string(c.target) == "pl.dat" ? "pl.txt" : "game.txt"));
        if (c.insert) {
            lines.insert(lines.begin() + (c.line - 1), c.changed);
        } else {
            lines[static_cast<std::size_t>(c.line - 1)] = c.changed;
        }
        write_bytes(folder / "source.txt", text_of(lines));
        write_bytes(folder / c.target, old_file);
        const Run result = run(std::string("to-johab source.txt ") + c.target);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find(std::string("source.txt:") + c.message), std::string::npos) << result.errors;
        EXPECT_EQ(read_bytes(folder / c.target), old_file);
        EXPECT_EQ(others({"source.txt", c.target}).size(), 0u) << "nothing partial is left";
        std::filesystem::remove(folder / c.target);
    }

    // Too few records: the line after the last is named.
    std::vector<std::string> lines = lines_of(data_file("pl.txt"));
    lines.pop_back();
    write_bytes(folder / "source.txt", text_of(lines));
    const Run short_file = run("to-johab source.txt pl.dat");
    EXPECT_EQ(short_file.status, 1);
    EXPECT_NE(short_file.errors.find("source.txt:20: the file ends after 19 records"), std::string::npos)
        << short_file.errors;
}

TEST_F(Datconv, AFileStandingAtTheTargetIsReplacedWhole)
{
    // A link at the target is replaced, never written through: the file it names stays.
    write_bytes(folder / "pl.txt", data_file("pl.txt"));
    write_bytes(folder / "elsewhere", "keep\r\n");
    std::filesystem::create_symlink("elsewhere", folder / "pl.dat");
    const Run result = run("to-johab pl.txt pl.dat");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "pl.dat"));
    EXPECT_EQ(read_bytes(folder / "pl.dat"), data_file("pl.dat"));
    EXPECT_EQ(read_bytes(folder / "elsewhere"), "keep\r\n");
}

} // namespace
