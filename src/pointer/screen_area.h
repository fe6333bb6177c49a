#pragma once
// Which screen points a monitor shows. The system moves an injected pointer
// that lands on no monitor to the nearest edge pixel, so a click aimed there
// would land on whatever lies at that edge: such points are never clicked.

#include <span>

#include "platform/win_types.h"

// True when `point` is a pixel of one of `monitors` (screen rectangles, right
// and bottom edges excluded, as Windows gives them). A point past the edge of
// every monitor, or in a corner between monitors that none covers, is on none.
bool onAnyMonitor(POINT point, std::span<const RECT> monitors);
