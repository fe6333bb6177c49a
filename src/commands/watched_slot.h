#pragma once
// The first grid point of the captured target, as a start that watches it
// (the screen trigger, the refresh start) sees it.

#include "start/screen_watch.h"

// From the grid state, on the user-interface thread, once a capture has made a grid.
WatchedSlot watchedSlot();
