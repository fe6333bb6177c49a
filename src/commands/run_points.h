#pragma once
// The points of a grid run, in the order a run clicks them, as offsets from
// the target's client origin: the origin itself, then every grid point column
// by column (all rows of the first column, then the next). The run and
// everything that shows the user what a run will click walk this one order.

#include <cstdint>
#include <vector>

#include "app/grid_state.h"

// The grid's offsets as a copy: a run made on another thread than the
// window's walks this, never the grid state, which that thread owns. As many
// values as columns and rows, not as points, so a copy is cheap at any size.
struct RunGrid {
    std::vector<int32_t> xs;  // the columns' X offsets, in order
    std::vector<int32_t> ys;  // the rows' Y offsets, in order
};

// The grid state's offsets now, on the user-interface thread. `routine`
// identifies the calling command in the error box of a list misuse.
inline RunGrid runGridNow(int32_t routine) {
    RunGrid grid;
    grid.xs.reserve(static_cast<size_t>(gridState.columnCount > 0 ? gridState.columnCount : 0));
    grid.ys.reserve(static_cast<size_t>(gridState.rowCount > 0 ? gridState.rowCount : 0));
    for (int32_t i = 1; i <= gridState.columnCount; ++i) grid.xs.push_back(gridState.xList.at(i, {routine, 1}));
    for (int32_t j = 1; j <= gridState.rowCount; ++j) grid.ys.push_back(gridState.yList.at(j, {routine, 2}));
    return grid;
}

// Calls visit(x, y) for each point in order until it returns false; returns
// false when it was stopped.
template <typename Visit>
bool forEachRunPoint(const RunGrid& grid, Visit&& visit) {
    if (!visit(int32_t{0}, int32_t{0})) return false;
    for (const int32_t x : grid.xs) {
        for (const int32_t y : grid.ys) {
            if (!visit(x, y)) return false;
        }
    }
    return true;
}

// The same over the grid state as it is now.
template <typename Visit>
bool forEachRunPoint(int32_t routine, Visit&& visit) {
    return forEachRunPoint(runGridNow(routine), visit);
}
