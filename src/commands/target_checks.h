#pragma once
// What can be wrong with the captured target: judged before a run's first
// click, and said while a start waits for its moment.

#include "platform/windows_rights.h"

// The target as a run finds it, from one look at it.
struct TargetVerdict {
    // Why the target can get no click now, as a run's box says it; nullptr
    // when it can be clicked. A target of handle 0 (nothing was captured
    // under the pointer) is the screen itself and can always be clicked.
    const char* refusal;
    // The same, as a waiting start's dialog says it on its second line, or "".
    const char* warning;
    // Whose window the target was at that look: at the moment of a run made
    // ready before it, the cheap half of the look is made again against it.
    platform::WindowOwner owner;
};
TargetVerdict judgeTarget();

// At the moment of a run judged before: `target` (the captured window at
// that judgement) is still the window the verdict was made for, and not
// minimized since; the run's refusal if not,
// as judgeTarget would give it. A few quick questions to the system, none
// of which opens a process.
const char* refusalAtTheMoment(HWND target, const platform::WindowOwner& judgedOwner);
