#pragma once
// Readying the click path before a run that must start on time.

// One absolute move to where the pointer already is: nothing moves and
// nothing is clicked, but the system has set up what pointer-moving input
// needs. The first such injection of a process is slow (tens of
// milliseconds under Wine); made ahead of time, it is not the first click's.
void warmPointerInput();
