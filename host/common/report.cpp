// A report on standard error: see report.h.
#include "host/common/report.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

void print_report(std::string_view message)
{
    std::fprintf(stderr, "quadh: %.*s\n", static_cast<int>(message.size()), message.data());
    // Standard error may be a file, which the C library buffers: the line is there even
    // if the program is stopped next.
    std::fflush(stderr);
}

void print_file_report(std::string_view message)
{
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr) {
        print_report(message);
        return;
    }
    std::string report(message);
    report.append(" (in ").append(folder).append(")");
    print_report(report);
}
