#include "commands/run_preview.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "app/grid_state.h"
#include "commands/run_points.h"
#include "core/wrapping.h"
#include "platform/pointer_input.h"
#include "pointer/geometry.h"
#include "pointer/screen_area.h"

namespace {

// Which on-screen points have been met, one bit per pixel of the monitors'
// bounds. A grid of many more points than the screen has pixels (a spacing of
// 0 or 1) thus keeps no more of them than the screen shows.
class SeenPixels {
public:
    explicit SeenPixels(std::span<const RECT> monitors) {
        int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        for (const RECT& m : monitors) {
            left = std::min<int64_t>(left, m.left);
            top = std::min<int64_t>(top, m.top);
            right = std::max<int64_t>(right, m.right);
            bottom = std::max<int64_t>(bottom, m.bottom);
        }
        left_ = left;
        top_ = top;
        width_ = std::max<int64_t>(0, right - left);
        const int64_t height = std::max<int64_t>(0, bottom - top);
        seen_.assign(static_cast<size_t>(width_ * height), false);
    }

    // True the first time for each point; only for points on a monitor.
    bool firstTime(POINT p) {
        const auto at = static_cast<size_t>((p.y - top_) * width_ + (p.x - left_));
        if (seen_[at]) return false;
        seen_[at] = true;
        return true;
    }

private:
    int64_t left_, top_, width_;
    std::vector<bool> seen_;
};

}  // namespace

RunPreview previewRun(int32_t routine) {
    const std::vector<RECT> monitors = platform::monitorRects();
    const HWND target = gridState.targetWindow;
    const POINT base = offsetOrigin(target);
    SeenPixels seen(monitors);
    RunPreview preview;
    bool first = true;  // the run's first point is the client origin
    forEachRunPoint(routine, [&](int32_t x, int32_t y) {
        const POINT at{wrappingAdd(base.x, x), wrappingAdd(base.y, y)};
        if (!onAnyMonitor(at, monitors)) {
            ++preview.offScreen;
        } else if (first) {
            preview.marks.clientOrigin = at;
        } else if (seen.firstTime(at)) {
            preview.marks.gridPoints.push_back(at);
        }
        first = false;
        return true;
    });
    return preview;
}
