// Runs a command many times and prints what each run cost the machine: the wall time from
// starting the process to its end, and its peak resident memory (the kernel's maxrss).
//   run_bench RUNS FOLDER COMMAND [ARG...]
// Each run is started in FOLDER with standard input, output and error on /dev/null.
// Prints one line: "median_ms min_ms max_peak_kib".
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double now_ms()
{
    std::timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: run_bench RUNS FOLDER COMMAND [ARG...]\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> times;
    long peak_kib = 0;
    for (int i = 0; i < runs; ++i) {
        const double started = now_ms();
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (chdir(argv[2]) != 0) _exit(127);
            execv(argv[3], argv + 3);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 1;
        times.push_back(now_ms() - started);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
            std::fprintf(stderr, "run_bench: could not run %s in %s\n", argv[3], argv[2]);
            return 1;
        }
        peak_kib = std::max(peak_kib, usage.ru_maxrss);
    }
    std::sort(times.begin(), times.end());
    std::printf("%.2f %.2f %ld\n", times[times.size() / 2], times.front(), peak_kib);
}
