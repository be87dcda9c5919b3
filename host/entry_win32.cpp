// The program's entry on Windows. The C runtime's narrow argv holds the command line in the
// system's code page, where a Korean path arrives as "??" (and wine may ignore the
// manifest's UTF-8 code page), so the line is read as UTF-16 and turned into UTF-8 here.
// Standard input and output carry the key script and the trace byte for byte: text mode
// would turn every line end into CR LF.
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/disk/utf16.h"
#include "host/main.h"

int main()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        std::fputs("quadh: the command line cannot be read\n", stderr);
        return 2;
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_from_wide(wide[i]));
    ::LocalFree(wide);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return quadh_main(count, argv.data());
}
