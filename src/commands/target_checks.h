#pragma once
// What can be wrong with the captured target: checked before a run's first
// click, and said while a start waits for its moment.

// Why the target can get no click now, as a run's box says it; nothing when
// it can be clicked. A target of handle 0 (nothing was captured under the
// pointer) is the screen itself and can always be clicked.
const char* runRefusal();

// The same, as a waiting start's dialog says it on its second line, or "".
const char* targetWarning();
