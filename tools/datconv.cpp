// datconv: the game's data files are edited as UTF-8 text with LF line ends and read by
// the game as Johab with CR LF line ends. This tool converts one into the other:
//   datconv to-johab IN.txt OUT.dat
//   datconv to-utf8 IN.dat OUT.txt
// Every character must come back unchanged the other way, so anything that would not
// (a character Johab cannot hold, a Johab code without a character, a lone CR or LF in a
// .dat file, a CR in a .txt file) is refused with its line and column, and nothing is written.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/conversion.h"

namespace {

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
