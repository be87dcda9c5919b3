// A report on standard error: see report.h.
#include "host/common/report.h"

#include <cstdio>

void print_report(std::string_view message)
{
    std::fprintf(stderr, "quadh: %.*s\n", static_cast<int>(message.size()), message.data());
    // Standard error may be a file, which the C library buffers: the line is there even
    // if the program is stopped next.
    std::fflush(stderr);
}
