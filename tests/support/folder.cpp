// Temporary folders for the tests: see folder.h.
#include "tests/support/folder.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

// As mkdtemp does, which Windows lacks: six random letters, made only if new, for this
// user alone.
fs::path make_folder(const std::string& name)
{
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::error_code fault;
    const fs::path temporary = fs::temp_directory_path(fault);
    for (int attempt = 0; !fault && attempt < 100; ++attempt) {
        std::string unique;
        for (int i = 0; i < 6; ++i) unique += letters[pick(random)];
        const fs::path folder = temporary / ("quadh-" + name + "." + unique);
        if (fs::create_directory(folder, fault)) {
            fs::permissions(folder, fs::perms::owner_all, fault);
            if (!fault) return folder;
        }
    }
    std::fprintf(stderr, "cannot make a folder quadh-%s.* in the temporary folder: %s\n", name.c_str(),
                 fault.message().c_str());
    std::abort();
}

void remove_folder(const fs::path& folder)
{
    // With an error code remove_all does not throw, so a failed clean-up fails no test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
