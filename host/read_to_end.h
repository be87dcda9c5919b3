#pragma once
// Reading an open file to its end: how every host takes a whole file in (the game's files,
// the key script, the web page's storage).
#include <cstdio>
#include <string>

// Replaces `bytes` by what is left in `file`. False where the file cannot be read through
// (a folder of that name, say), with errno telling why.
inline bool read_to_end(std::FILE* file, std::string& bytes)
{
    bytes.clear();
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    return std::ferror(file) == 0;
}
