// Loaded into the window program with LD_PRELOAD by bench/window_figures, never linked into
// it. Two things it can do, each asked for through the environment:
// - QUADH_SHIM_FIRST_PICTURE=FILE: when the first picture that is not all black goes to
//   the window (the loading screen), the wall clock (CLOCK_REALTIME, nanoseconds) is
//   written to FILE;
// - QUADH_SHIM_BUSY_POLL=1: every timed wait for an event returns at once instead, so that
//   the window busy-polls where it would sleep: the figure the real one is measured against.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// SDL comes with the window module, which the program loads for itself (not into the
// global scope that RTLD_NEXT searches): the real function is taken from SDL's library.
template <typename Function> Function real(const char* name)
{
    if (void* next = dlsym(RTLD_NEXT, name)) return reinterpret_cast<Function>(next);
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<Function>(sdl != nullptr ? dlsym(sdl, name) : nullptr);
}

bool first_picture_noted = false;

} // namespace

extern "C" __attribute__((visibility("default"))) int SDL_WaitEventTimeout(void* event, int timeout)
{
    static const auto wait = real<int (*)(void*, int)>("SDL_WaitEventTimeout");
    static const auto poll = real<int (*)(void*)>("SDL_PollEvent");
    static const bool busy = std::getenv("QUADH_SHIM_BUSY_POLL") != nullptr;
    return busy ? poll(event) : wait(event, timeout);
}

extern "C" __attribute__((visibility("default"))) int SDL_UpdateTexture(void* texture, const void* rect,
                                                                        const void* pixels, int pitch)
{
    static const auto update = real<int (*)(void*, const void*, const void*, int)>("SDL_UpdateTexture");
    static const char* const file = std::getenv("QUADH_SHIM_FIRST_PICTURE");
    // The whole picture, or a band of full rows (an SDL_Rect: x, y, w, h).
    const int rows = rect == nullptr ? 480 : static_cast<const int*>(rect)[3];
    if (file != nullptr && !first_picture_noted && pitch == 640 * 4) {
        const auto* argb = static_cast<const uint32_t*>(pixels);
        for (int i = 0; i < 640 * rows; ++i) {
            if ((argb[i] & 0xFFFFFFu) == 0) continue;
            std::timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            if (std::FILE* out = std::fopen(file, "w")) {
                std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fclose(out);
            }
            first_picture_noted = true;
            break;
        }
    }
    return update(texture, rect, pixels, pitch);
}
