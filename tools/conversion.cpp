// The conversions of datconv: see conversion.h.
#include "tools/conversion.h"

#include <algorithm>

#include "console/hex.h"
#include "console/johab.h"

namespace {

// The length of the UTF-8 sequence that begins with lead byte b (1 for a stray byte, so
// that the error names one byte at a time).
std::size_t utf8_length(unsigned char b)
{
    // Tested from the highest lead bytes down: 0xEA gives 3, and a continuation byte such as 0x80
    // falls through to 1.
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

} // namespace

// Takes one character at a time and keeps it only if its Johab form converts back to the same
// bytes. On a fault, out holds just what came before it, and line and column name the refused
// character.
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
        // A CR kept before an LF would come out as CR CR LF, which johab_to_utf8 refuses.
        if (b == '\r') {
            result.fault = "carriage return (line ends in the source are LF alone)";
            return result;
        }
        if (b == 26) {
            result.fault = "Ctrl-Z (byte 26) would end the game's reading there";
            return result;
        }
        // A sequence cut off by the end of the input is shortened to the bytes left, so the fault
        // names only bytes that are there.
        const std::size_t n = std::min(utf8_length(b), in.size() - i);
        const std::string_view character = in.substr(i, n);
        char johab[4];
        const long length = johab::from_utf8(character.data(), n, johab);
        // The way back must give the same bytes; this also refuses malformed UTF-8.
        if (length < 0 ||
            johab::to_utf8(std::string_view(johab, static_cast<std::size_t>(length))) != character) {
            result.fault = "no Johab form for the bytes ";
            result.fault += hex_bytes(character, " ");
            return result;
        }
        result.out.append(johab, static_cast<std::size_t>(length));
        // Counts characters, not bytes: a Hangul syllable of three UTF-8 bytes moves the column by
        // one.
        ++result.column;
        i += n;
    }
    return result;
}

// The mirror of utf8_to_johab, with the same check of the way back and the same meaning of line
// and column on a fault.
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
        // A lone LF let through would come back as CR LF, and a lone CR would be refused by
        // utf8_to_johab.
        if (b == '\r' || b == '\n') {
            result.fault = b == '\r' ? "CR without LF" : "LF without CR";
            return result;
        }
        if (b == 26) {
            result.fault = "Ctrl-Z (byte 26) ends the game's reading here";
            return result;
        }
        // A byte below 0x80 is a whole code; any other leads a code of two bytes.
        const std::size_t n = b < 0x80 ? 1 : 2;
        if (i + n > in.size()) {
            result.fault = "lead byte " + hex_bytes(in.substr(i, 1)) + " at the end of the file";
            return result;
        }
        const std::string_view code = in.substr(i, n);
        const std::string character = johab::to_utf8(code);
        char back[4];
        const long length = johab::from_utf8(character.data(), character.size(), back);
        // The length is compared first, so back is read only when from_utf8 reported exactly n
        // bytes. Where two codes give one character, only the code that from_utf8 returns passes.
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
