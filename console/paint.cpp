// Which of the paints of console/paint.h this build has and this processor runs.
#include "console/paint.h"

bool paint_path_runs(PaintPath path)
{
    switch (path) {
    case PaintPath::portable:
        return true;
    case PaintPath::sse2:
#ifdef __SSE2__
        return true;
#else
        return false;
#endif
    case PaintPath::avx2:
#ifdef QUADH_PAINT_AVX2
        // The processor's features are read here, before any constructor that might ask.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

PaintPath fastest_paint_path()
{
    if (paint_path_runs(PaintPath::avx2)) return PaintPath::avx2;
    if (paint_path_runs(PaintPath::sse2)) return PaintPath::sse2;
    return PaintPath::portable;
}

void paint_with(PaintPath path, uint8_t* to, int width, uint8_t foreground, uint8_t background, const uint8_t* bits)
{
    switch (path) {
#ifdef QUADH_PAINT_AVX2
    case PaintPath::avx2:
        paint_avx2(to, width, foreground, background, bits);
        return;
#endif
#ifdef __SSE2__
    case PaintPath::sse2:
        paint_sse2(to, width, foreground, background, bits);
        return;
#endif
    default:
        paint_portable(to, width, foreground, background, bits);
        return;
    }
}
