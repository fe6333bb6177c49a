#include "commands/watched_slot.h"

#include "app/grid_state.h"
#include "core/wrapping.h"

namespace {

constexpr int32_t kRoutine = 2;  // the grid click's: the slot is its first point

}  // namespace

WatchedSlot watchedSlot() {
    // The spacing between the first two columns and rows, as the capture made them.
    const auto spacing = [](IntList& list, int32_t count) {
        return count >= 2 ? wrappingSub(list.at(2, {kRoutine, 1}), list.at(1, {kRoutine, 1})) : 0;
    };
    return {gridState.targetWindow, gridState.origin, spacing(gridState.xList, gridState.columnCount),
            spacing(gridState.yList, gridState.rowCount)};
}
