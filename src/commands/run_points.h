#pragma once
// The points of a grid run, in the order a run clicks them, as offsets from
// the target's client origin: the origin itself, then every grid point column
// by column (all rows of the first column, then the next). The run and
// everything that shows the user what a run will click walk this one order.

#include <cstdint>

#include "app/grid_state.h"

// Calls visit(x, y) for each point in order until it returns false; returns
// false when it was stopped. `routine` identifies the calling command in the
// error box of a list misuse.
template <typename Visit>
bool forEachRunPoint(int32_t routine, Visit&& visit) {
    if (!visit(int32_t{0}, int32_t{0})) return false;
    for (int32_t i = 1; i <= gridState.columnCount; ++i) {
        const int32_t x = gridState.xList.at(i, {routine, 1});
        for (int32_t j = 1; j <= gridState.rowCount; ++j) {
            if (!visit(x, gridState.yList.at(j, {routine, 2}))) return false;
        }
    }
    return true;
}
