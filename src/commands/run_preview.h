#pragma once
// What the coming click run will click, seen now: its points on the screen
// and how many of them no monitor shows, which the run skips.

#include <cstdint>

#include "app/run_marks.h"

struct RunPreview {
    // The run's on-screen points where the target is now, each screen point once.
    RunMarks marks;
    // The run's points on no monitor, counted as the run counts them: every
    // click, repeats included.
    int64_t offScreen = 0;
};

// Walks the run's points in its order for the grid state: each screen point is
// the target's client origin plus the point's offset (the offset itself when
// there is no target), summed with 32-bit wrapping, and on screen when a
// monitor shows it. `routine` names the calling command in the error box of
// a list misuse.
RunPreview previewRun(int32_t routine);
