// See process_start.h. Windows has no SIGPIPE or SIGXFSZ: a reader gone away or a full
// disk already comes back as a failed write. A standard stream the program was started
// without (a program with no console, a closed handle) gets the null device, as on Linux.
#include "host/common/process_start.h"

#include <io.h>

#include <cstdio>

void prepare_process()
{
    struct Stream {
        std::FILE* file;
        const char* mode;
    };
    const Stream streams[] = {{stdin, "rb"}, {stdout, "wb"}, {stderr, "wb"}};
    for (const Stream& stream : streams) {
        const int fd = ::_fileno(stream.file);
        if (fd >= 0 && ::_get_osfhandle(fd) >= 0) continue;
        // A stream that cannot be had stays closed: its writes fail, as they would have.
        std::freopen("NUL", stream.mode, stream.file);
    }
}
