// The Windows launcher's rule for the shipped data files in the player folder, and the
// launchers' SHA-256 that knows an earlier version's file.
#include <gtest/gtest.h>

#include <string>

#include "host/common/sha256.h"
#include "host/common/shipped_data.h"

namespace {

// Sums are compared as 64 lowercase hex digits, the form in which the next test builds its list.
TEST(Sha256, KnownSums)
{
    // FIPS 180-4's examples, and lengths about the padding's block boundary.
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes, the 0x80 byte and the 8-byte length make 65, so the padding spills into a second
    // block.
    EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 55 + 1 + 8 = 64: the longest message whose padding still fits in one block.
    EXPECT_EQ(sha256_hex(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(sha256_hex(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
    EXPECT_EQ(sha256_hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// A copy is replaced when it is missing or its sum is listed under its own name; a read that fails
// otherwise keeps it.
TEST(ShippedData, WhichCopyIsReplaced)
{
    // The list mixes a note, CRLF ends and a last line without one.
    const std::string earlier = "# notes\r\n" + sha256_hex("old pl") + "  pl.dat\r\n" + sha256_hex("old game") + "  game.dat";
    const FileRead read{ReadFault::none, ""};
    struct Case {
        const char* what;
        const char* name;
        // The fault decides first: an empty copy stands for a missing file in one row, an
        // unreadable one in another.
        FileRead read;
        const char* copy;
        bool outdated;
    } cases[] = {
        {"missing", "pl.dat", {ReadFault::not_found, "not there"}, "", true},
        {"an earlier version's", "pl.dat", read, "old pl", true},
        {"the last line, without its line end", "game.dat", read, "old game", true},
        {"changed by the player", "pl.dat", read, "my own pl", false},
        {"another file's earlier bytes", "game.dat", read, "old pl", false},
        {"already the shipped bytes", "pl.dat", read, "new", false},
        {"a folder in its place", "pl.dat", {ReadFault::not_a_file, "a folder"}, "", false},
        {"unreadable", "pl.dat", {ReadFault::no_access, "denied"}, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(copy_is_outdated(c.name, c.read, c.copy, "new", earlier), c.outdated) << c.what;
}

} // namespace
