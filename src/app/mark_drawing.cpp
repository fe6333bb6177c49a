#include "app/mark_drawing.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/display_dpi.h"
#include "platform/display_scale.h"
#include "platform/pointer_input.h"

namespace {

constexpr uint32_t kBaseDpi = 96;
// Beyond any real monitor; keeps a bogus reading from asking for a huge mark.
constexpr uint32_t kMaxDpi = 20 * kBaseDpi;

uint32_t usableDpi(uint32_t dpi) { return std::clamp(dpi, kBaseDpi, kMaxDpi); }

uint32_t bodyColour(MarkKind kind) {
    switch (kind) {
        case MarkKind::clientOrigin:
            return mark_colour::kOriginBody;
        case MarkKind::refreshButton:
            return mark_colour::kRefreshButtonBody;
        case MarkKind::grid:
            break;
    }
    return mark_colour::kGridBody;
}

const MonitorDpi* monitorOf(POINT point, std::span<const MonitorDpi> monitors) {
    for (const MonitorDpi& monitor : monitors) {
        const RECT& r = monitor.rect;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return &monitor;
    }
    return nullptr;
}

// The canvas is drawn in 64 bits: a point near the edge of the coordinate
// range plus half a mark must not wrap.
struct Placed {
    POINT point;
    MarkKind kind;
    uint32_t dpi;
};

void stamp(MarkCanvas& canvas, const Placed& mark, const std::vector<uint32_t>& sprite) {
    const int32_t diameter = markDiameter(mark.dpi);
    const int64_t left = int64_t{mark.point.x} - diameter / 2 - canvas.origin.x;
    const int64_t top = int64_t{mark.point.y} - diameter / 2 - canvas.origin.y;
    for (int32_t y = 0; y < diameter; ++y) {
        for (int32_t x = 0; x < diameter; ++x) {
            const uint32_t pixel =
                sprite[static_cast<size_t>(y) * static_cast<size_t>(diameter) + static_cast<size_t>(x)];
            if (pixel == mark_colour::kClear) continue;  // a neighbour's ring may lie there
            canvas.pixels[static_cast<size_t>(top + y) * static_cast<size_t>(canvas.width) +
                          static_cast<size_t>(left + x)] = pixel;
        }
    }
}

size_t rowRuns(const MarkCanvas& canvas, int32_t y) {
    const uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(canvas.width);
    size_t runs = 0;
    bool inRun = false;
    for (int32_t x = 0; x < canvas.width; ++x) {
        const bool shown = row[x] != mark_colour::kClear;
        if (shown && !inRun) ++runs;
        inRun = shown;
    }
    return runs;
}

// The canvas rectangle of rows [top, bottom) trimmed to its shown pixels, in
// screen coordinates.
RECT trimmedStrip(const MarkCanvas& canvas, int32_t top, int32_t bottom) {
    int32_t left = canvas.width, right = 0, lastRow = top;
    for (int32_t y = top; y < bottom; ++y) {
        const uint32_t* row = canvas.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(canvas.width);
        for (int32_t x = 0; x < canvas.width; ++x) {
            if (row[x] == mark_colour::kClear) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            lastRow = y;
        }
    }
    return {canvas.origin.x + left, canvas.origin.y + top, canvas.origin.x + right, canvas.origin.y + lastRow + 1};
}

}  // namespace

int32_t markDiameter(uint32_t dpi) {
    // 7 px at 96 DPI, rounded to the nearest pixel, then up to odd.
    const auto scaled = static_cast<int32_t>((7 * usableDpi(dpi) + kBaseDpi / 2) / kBaseDpi);
    return scaled % 2 == 0 ? scaled + 1 : scaled;
}

std::vector<uint32_t> markPixels(MarkKind kind, uint32_t dpi) {
    const int32_t diameter = markDiameter(dpi);
    const auto edge = static_cast<int32_t>(usableDpi(dpi) / kBaseDpi);  // 1 px at 96 DPI, 2 from 192
    const int32_t centre = diameter / 2;
    // Square: shaped out of rows of pixels, as Wine shapes the windows, with
    // equal rows merged, a mark costs four rectangles (the rows above its
    // centre, the centre row's two halves, the rows below) where a round ring
    // costs one a row, and showing and hiding the marks take half as long.
    std::vector<uint32_t> pixels(static_cast<size_t>(diameter) * static_cast<size_t>(diameter), mark_colour::kClear);
    for (int32_t y = 0; y < diameter; ++y) {
        for (int32_t x = 0; x < diameter; ++x) {
            const int32_t distance = std::max(std::abs(x - centre), std::abs(y - centre));
            if (distance == 0) continue;  // the clicked pixel
            const bool onEdge = distance <= edge || distance > centre - edge;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(diameter) + static_cast<size_t>(x)] =
                onEdge ? mark_colour::kEdge : bodyColour(kind);
        }
    }
    return pixels;
}

std::vector<MonitorDpi> monitorDpis() {
    std::optional<uint32_t> system;
    std::vector<MonitorDpi> monitors;
    for (const RECT& rect : platform::monitorRects()) {
        std::optional<uint32_t> dpi = platform::dpiForMonitorAt({rect.left, rect.top});
        if (!dpi || *dpi == 0) {
            if (!system) system = static_cast<uint32_t>(systemDpi());
            dpi = system;
        }
        monitors.push_back({rect, *dpi});
    }
    return monitors;
}

namespace {

// Clears the canvas's pixels inside `area` (screen coordinates).
void clearArea(MarkCanvas& canvas, const RECT& area) {
    const int64_t left = std::max<int64_t>(int64_t{area.left} - canvas.origin.x, 0);
    const int64_t top = std::max<int64_t>(int64_t{area.top} - canvas.origin.y, 0);
    const int64_t right = std::min<int64_t>(int64_t{area.right} - canvas.origin.x, canvas.width);
    const int64_t bottom = std::min<int64_t>(int64_t{area.bottom} - canvas.origin.y, canvas.height);
    for (int64_t y = top; y < bottom; ++y) {
        for (int64_t x = left; x < right; ++x) {
            canvas.pixels[static_cast<size_t>(y * canvas.width + x)] = mark_colour::kClear;
        }
    }
}

}  // namespace

MarkCanvas drawMarks(const RunMarks& marks, std::span<const MonitorDpi> monitors) {
    std::vector<Placed> placed;
    placed.reserve(marks.gridPoints.size() + 2);
    const auto place = [&](POINT point, MarkKind kind) {
        if (const MonitorDpi* monitor = monitorOf(point, monitors)) placed.push_back({point, kind, monitor->dpi});
    };
    for (const POINT& point : marks.gridPoints) place(point, MarkKind::grid);
    if (marks.refreshButton) place(*marks.refreshButton, MarkKind::refreshButton);
    if (marks.clientOrigin) place(*marks.clientOrigin, MarkKind::clientOrigin);  // drawn last: on top
    if (placed.empty()) return {};

    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const Placed& mark : placed) {
        const int32_t half = markDiameter(mark.dpi) / 2;
        left = std::min(left, int64_t{mark.point.x} - half);
        top = std::min(top, int64_t{mark.point.y} - half);
        right = std::max(right, int64_t{mark.point.x} + half + 1);
        bottom = std::max(bottom, int64_t{mark.point.y} + half + 1);
    }
    // Every point is on a monitor, so the canvas is no larger than the
    // monitors' bounds and half a mark around them.
    MarkCanvas canvas;
    canvas.origin = {static_cast<int32_t>(left), static_cast<int32_t>(top)};
    canvas.width = static_cast<int32_t>(right - left);
    canvas.height = static_cast<int32_t>(bottom - top);
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), mark_colour::kClear);

    // One sprite per look: few monitors, three kinds.
    struct Sprite {
        MarkKind kind;
        uint32_t dpi;
        std::vector<uint32_t> pixels;
    };
    std::vector<Sprite> sprites;
    for (const Placed& mark : placed) {
        auto sprite = std::find_if(sprites.begin(), sprites.end(),
                                   [&](const Sprite& s) { return s.kind == mark.kind && s.dpi == mark.dpi; });
        if (sprite == sprites.end()) {
            sprites.push_back({mark.kind, mark.dpi, markPixels(mark.kind, mark.dpi)});
            sprite = sprites.end() - 1;
        }
        stamp(canvas, mark, sprite->pixels);
    }
    // The pixels that will be clicked show the target, whatever rings overlap them.
    for (const Placed& mark : placed) {
        canvas.pixels[static_cast<size_t>(int64_t{mark.point.y} - top) * static_cast<size_t>(canvas.width) +
                      static_cast<size_t>(int64_t{mark.point.x} - left)] = mark_colour::kClear;
    }
    if (marks.keptClear) clearArea(canvas, *marks.keptClear);
    return canvas;
}

std::vector<RECT> markStrips(const MarkCanvas& canvas, size_t maxRuns) {
    std::vector<RECT> strips;
    std::optional<int32_t> top;  // the open strip's first row
    size_t runs = 0;
    for (int32_t y = 0; y < canvas.height; ++y) {
        const size_t here = rowRuns(canvas, y);
        if (here == 0) continue;  // an empty row fits any strip, and starts none
        if (top && runs + here > maxRuns) {
            strips.push_back(trimmedStrip(canvas, *top, y));
            top.reset();
        }
        if (!top) {
            top = y;
            runs = 0;
        }
        runs += here;
    }
    if (top) strips.push_back(trimmedStrip(canvas, *top, canvas.height));
    return strips;
}
