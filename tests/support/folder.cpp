// Temporary folders for the tests: see folder.h.
#include "tests/support/folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

fs::path make_folder(const std::string& name)
{
    // mkdtemp writes the name it chose over the six X's in place, so the pattern is a writable
    // string and is itself the result.
    std::string pattern = (fs::temp_directory_path() / ("quadh-" + name + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror(("cannot make a folder " + pattern).c_str());
        std::abort();
    }
    return pattern;
}

void remove_folder(const fs::path& folder)
{
    // With an error code remove_all does not throw, so a failed clean-up fails no test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
