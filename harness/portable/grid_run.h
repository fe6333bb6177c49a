#pragma once
// The clicks a grid run must make, in order, as the tests and tools expect
// them: the client origin, then every grid point column by column (all rows
// of the first column, then the next). Plain values and no Windows header, so
// that the native unit tests and the Windows harness share one statement of
// the order, apart from the program's own.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// `count` offsets, the first at `first` and each next `spacing` further.
inline std::vector<int32_t> spacedOffsets(int32_t first, int32_t spacing, int32_t count) {
    std::vector<int32_t> offsets;
    for (int32_t i = 0; i < count; ++i) offsets.push_back(first + i * spacing);
    return offsets;
}

// The first `limit` points of a run over a grid of these column and row
// offsets, each `origin` (the client origin's position) plus its offset.
template <typename Point>
std::vector<Point> gridRunPoints(const std::vector<int32_t>& columns, const std::vector<int32_t>& rows,
                                 Point origin = {}, size_t limit = std::numeric_limits<size_t>::max()) {
    std::vector<Point> points;
    const auto add = [&](int32_t x, int32_t y) {
        if (points.size() < limit) points.push_back(Point{origin.x + x, origin.y + y});
    };
    add(0, 0);
    for (const int32_t x : columns) {
        for (const int32_t y : rows) {
            if (points.size() >= limit) return points;
            add(x, y);
        }
    }
    return points;
}

// The same for a grid `xSpacing` and `ySpacing` apart from its first point.
template <typename Point>
std::vector<Point> gridRunPoints(Point first, int32_t xSpacing, int32_t ySpacing, int32_t columns, int32_t rows) {
    return gridRunPoints<Point>(spacedOffsets(first.x, xSpacing, columns), spacedOffsets(first.y, ySpacing, rows));
}
