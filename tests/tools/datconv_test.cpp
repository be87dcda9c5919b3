// datconv run as a program, the way the data files are made: conversions that must give
// exact bytes, inputs it must refuse with their place, the full round trip of everything
// Johab holds here, and the committed data files against their sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "console/vocabulary.h"

namespace {

std::string read_bytes(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_bytes(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

bool exists(const std::string& name)
{
    return static_cast<bool>(std::ifstream(name));
}

struct DatconvRun {
    int status;
    std::string out;    // the output file, "" when none was written
    std::string errors; // what datconv wrote on stderr
};

// Runs datconv on `input` in a fresh temporary file (one per test, as ctest runs tests
// side by side) and collects what it left.
DatconvRun run_datconv(const std::string& direction, const std::string& input)
{
    const std::string base =
        ::testing::TempDir() + "datconv_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string in = base + ".in", out = base + ".out", err = base + ".err";
    write_bytes(in, input);
    std::remove(out.c_str());
    const std::string command = std::string(DATCONV) + " " + direction + " " + in + " " + out + " 2>" + err;
    const int status = std::system(command.c_str());
    return {status, exists(out) ? read_bytes(out) : "", read_bytes(err)};
}

struct Good {
    const char* direction;
    std::string input;
    std::string output;
};

TEST(Datconv, ConvertsToExactBytes)
{
    const Good cases[] = {
        {"to-johab", "가\n", "\x88\x61\r\n"},
        {"to-johab", "힣", "\xD3\xBD"},
        {"to-johab", "ㄱㅏㄳ", "\x88\x41\x84\x61\x84\x44"},   // lone jamo: fill in the other fields
        {"to-johab", "\xE3\x80\x80", "\x84\x41"},             // the ideographic blank
        {"to-johab", "a,\"b c\"\n\nz", "a,\"b c\"\r\n\r\nz"}, // ASCII as it is; no LF added at the end
        {"to-johab", "", ""},
        {"to-utf8", "\x88\x61\r\n", "가\n"},
        {"to-utf8", "\x90\x71\x8A\x97,12\r\n\r\n", "남궁,12\n\n"},
        {"to-utf8", "x\ty", "x\ty"},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " of " + c.input);
        const DatconvRun run = run_datconv(c.direction, c.input);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.out, c.output);
    }
}

struct Bad {
    const char* direction;
    std::string input;
    const char* place; // ":line:column:" in the message
};

TEST(Datconv, RefusesWhatWouldNotComeBackAndNamesThePlace)
{
    const Bad cases[] = {
        {"to-johab", "abc\n가é나\n", ":2:2:"},     // Latin-1 letter
        {"to-johab", "\xF0\x9F\x98\x80", ":1:1:"}, // outside the Basic Multilingual Plane
        {"to-johab", "가\xEA\x30\x80", ":1:2:"},   // broken continuation byte that decodes to a syllable
        {"to-johab", "ab\xEA\xB0", ":1:3:"},       // sequence cut off by the end of the file
        {"to-johab", "ᄀ", ":1:1:"},               // conjoining jamo, not compatibility jamo
        {"to-johab", "ok\nx\r\n", ":2:2:"},        // CR in the source
        {"to-johab", "a\x1A", ":1:2:"},            // Ctrl-Z would end the game's reading
        {"to-utf8", "ab\ncd\r\n", ":1:3:"},        // LF without CR
        {"to-utf8", "ab\r\ncd\r", ":2:3:"},        // CR without LF
        {"to-utf8", "a\xFF\xFF\r\n", ":1:2:"},     // a code that is no character
        {"to-utf8", "\x88\x61\x88", ":1:2:"},      // lead byte at the end
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " of " + c.input);
        const DatconvRun run = run_datconv(c.direction, c.input);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(c.place), std::string::npos) << run.errors;
        EXPECT_EQ(run.out, "") << "no output file on a refusal";
    }
}

TEST(Datconv, EveryCharacterJohabHoldsComesBackUnchanged)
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

    const DatconvRun there = run_datconv("to-johab", text);
    ASSERT_EQ(there.status, 0) << there.errors;
    EXPECT_EQ(there.out.size(), 2 * characters + 2 + 95 + 2);
    const DatconvRun back = run_datconv("to-utf8", there.out);
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(back.out, text);
}

TEST(Datconv, CommittedDataFilesAreTheConversionOfTheirSources)
{
    for (const char* name : {"pl", "game"}) {
        SCOPED_TRACE(name);
        const std::string source = read_bytes(std::string(DATA_DIR) + "/" + name + ".txt");
        const std::string committed = read_bytes(std::string(DATA_DIR) + "/" + name + ".dat");
        ASSERT_FALSE(source.empty());
        const DatconvRun there = run_datconv("to-johab", source);
        ASSERT_EQ(there.status, 0) << there.errors;
        EXPECT_EQ(there.out, committed) << "regenerate the .dat with datconv to-johab";
        const DatconvRun back = run_datconv("to-utf8", committed);
        ASSERT_EQ(back.status, 0) << back.errors;
        EXPECT_EQ(back.out, source);
    }
}

} // namespace
