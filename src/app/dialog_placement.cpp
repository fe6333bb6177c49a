#include "app/dialog_placement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

bool coversAny(const RECT& rect, std::span<const POINT> points) {
    return std::any_of(points.begin(), points.end(), [&](POINT p) {
        return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
    });
}

std::optional<POINT> placeClearOf(std::span<const POINT> points, int32_t width, int32_t height, POINT preferred,
                                  const RECT& workArea) {
    // In 64 bits: points and corners may be anywhere a 32-bit sum puts them.
    const auto at = [&](int64_t left, int64_t top) {
        const RECT rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + width),
                        static_cast<int32_t>(top + height)};
        return rect;
    };
    const auto inside = [&](int64_t left, int64_t top) {
        // Within the work area where it fits; a window larger than the area keeps its top-left corner in it.
        left = std::max<int64_t>(std::min<int64_t>(left, int64_t{workArea.right} - width), workArea.left);
        top = std::max<int64_t>(std::min<int64_t>(top, int64_t{workArea.bottom} - height), workArea.top);
        return POINT{static_cast<int32_t>(left), static_cast<int32_t>(top)};
    };
    const POINT first = inside(preferred.x, preferred.y);
    if (!coversAny(at(first.x, first.y), points)) return first;

    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const POINT& p : points) {
        left = std::min<int64_t>(left, p.x);
        top = std::min<int64_t>(top, p.y);
        right = std::max<int64_t>(right, int64_t{p.x} + 1);
        bottom = std::max<int64_t>(bottom, int64_t{p.y} + 1);
    }
    std::vector<POINT> candidates{
        inside(preferred.x, bottom),        // below
        inside(preferred.x, top - height),  // above
        inside(right, preferred.y),         // right
        inside(left - width, preferred.y),  // left
    };
    // The nearest to where it would have been.
    const auto distance = [&](POINT p) {
        return std::llabs(int64_t{p.x} - preferred.x) + std::llabs(int64_t{p.y} - preferred.y);
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](POINT a, POINT b) { return distance(a) < distance(b); });
    for (const POINT& candidate : candidates) {
        if (!coversAny(at(candidate.x, candidate.y), points)) return candidate;
    }
    return std::nullopt;
}
