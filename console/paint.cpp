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
    case PaintPath::ssse3:
#ifdef QUADH_PAINT_SSSE3
        // The processor's features are read here, before any constructor that might ask.
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3");
#else
        return false;
#endif
    }
    return false;
}

PaintPath fastest_paint_path()
{
    if (paint_path_runs(PaintPath::ssse3)) return PaintPath::ssse3;
    if (paint_path_runs(PaintPath::sse2)) return PaintPath::sse2;
    return PaintPath::portable;
}
