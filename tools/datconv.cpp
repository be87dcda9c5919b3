// datconv: the game's data files are edited as UTF-8 text with LF line ends and read by
// the game as Johab with CR LF line ends. This tool converts one into the other:
//   datconv to-johab IN.txt OUT.dat
//   datconv to-utf8 IN.dat OUT.txt
// Every character must come back unchanged the other way, so anything that would not
// (a character Johab cannot hold, a Johab code without a character, a lone CR or LF in a
// .dat file, a CR in a .txt file) is refused with its line and column, and nothing is written.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/hex.h"
#include "console/johab.h"

namespace {

struct Conversion {
    std::string out;
    std::string fault; // "" when the whole input converted
    long line;
    long column; // in characters, counting from 1
};

// The length of the UTF-8 sequence that begins with lead byte b (1 for a stray byte, so
// that the error names one byte at a time).
std::size_t utf8_length(unsigned char b)
{
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

Conversion utf8_to_johab(std::string_view in)
{
    Conversion result{"", "", 1, 1};
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b == '\n') {
            result.out += "\r\n";
            ++result.line;
            result.column = 1;
            ++i;
            continue;
        }
        if (b == '\r') {
            result.fault = "carriage return (line ends in the source are LF alone)";
            return result;
        }
        if (b == 26) {
            result.fault = "Ctrl-Z (byte 26) would end the game's reading there";
            return result;
        }
        const std::size_t n = std::min(utf8_length(b), in.size() - i);
        const std::string_view character = in.substr(i, n);
        char johab[4];
        const long length = johab::from_utf8(character.data(), n, johab);
        // The way back must give the same bytes; this also refuses malformed UTF-8.
        if (length < 0 ||
            johab::to_utf8(std::string_view(johab, static_cast<std::size_t>(length))) != character) {
            result.fault = "no Johab form for the bytes";
            result.fault += " " + hex_bytes(character, " ");
            return result;
        }
        result.out.append(johab, static_cast<std::size_t>(length));
        ++result.column;
        i += n;
    }
    return result;
}

Conversion johab_to_utf8(std::string_view in)
{
    Conversion result{"", "", 1, 1};
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b == '\r' && i + 1 < in.size() && in[i + 1] == '\n') {
            result.out += '\n';
            ++result.line;
            result.column = 1;
            i += 2;
            continue;
        }
        if (b == '\r' || b == '\n') {
            result.fault = b == '\r' ? "CR without LF" : "LF without CR";
            return result;
        }
        if (b == 26) {
            result.fault = "Ctrl-Z (byte 26) ends the game's reading here";
            return result;
        }
        const std::size_t n = b < 0x80 ? 1 : 2;
        if (i + n > in.size()) {
            result.fault = "lead byte " + hex_bytes(in.substr(i, 1)) + " at the end of the file";
            return result;
        }
        const std::string_view code = in.substr(i, n);
        const std::string character = johab::to_utf8(code);
        char back[4];
        const long length = johab::from_utf8(character.data(), character.size(), back);
        if (length != static_cast<long>(n) || std::string_view(back, n) != code) {
            result.fault = "no character for the Johab code " + hex_bytes(code);
            return result;
        }
        result.out += character;
        ++result.column;
        i += n;
    }
    return result;
}

bool read_file(const char* name, std::string& bytes)
{
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    return !file.bad();
}

bool write_file(const char* name, const std::string& bytes)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

int usage()
{
    std::fputs("usage: datconv to-johab IN.txt OUT.dat\n"
               "       datconv to-utf8 IN.dat OUT.txt\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return usage();
    const std::string_view direction = argv[1];
    if (direction != "to-johab" && direction != "to-utf8") return usage();
    std::string in;
    if (!read_file(argv[2], in)) {
        std::fprintf(stderr, "datconv: cannot read %s\n", argv[2]);
        return 1;
    }
    const Conversion result = direction == "to-johab" ? utf8_to_johab(in) : johab_to_utf8(in);
    if (!result.fault.empty()) {
        std::fprintf(stderr, "%s:%ld:%ld: %s\n", argv[2], result.line, result.column, result.fault.c_str());
        return 1;
    }
    if (!write_file(argv[3], result.out)) {
        std::fprintf(stderr, "datconv: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
