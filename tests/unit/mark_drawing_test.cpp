/*
 * Checks how run marks are drawn: each mark's square of pixels at a given DPI, the diameter that
 * DPI gives, each monitor's DPI, how marks are put together on one canvas, and how the canvas's
 * shown pixels are cut into strips. markPixels and markDiameter set the size and look of one mark.
 * drawMarks places marks on a canvas that covers only those whose point lies on a monitor, and
 * sizes each for that monitor's DPI. markStrips then groups the shown rows into rectangles, each
 * with a limited number of runs. The helpers picture, canvasOf, square and pixel turn canvases
 * into strings and screen points into canvas pixels, and back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/mark_drawing.h"
#include "fixture.h"

namespace {

using mark_colour::kClear;
using mark_colour::kEdge;
using mark_colour::kGridBody;
using mark_colour::kOriginBody;

// A picture of pixels: '.' clear, '#' edge, 'o' grid body, '+' origin body.
std::vector<std::string> picture(const std::vector<uint32_t>& pixels, int32_t width) {
    std::vector<std::string> rows;
    for (size_t at = 0; at < pixels.size(); ++at) {
        // Starts a new row every `width` pixels, so `width` must be positive; a pixel that is none
        // of the four colours shows as '?' and fails the comparison.
        if (at % static_cast<size_t>(width) == 0) rows.emplace_back();
        const uint32_t p = pixels[at];
        rows.back() += p == kClear ? '.' : p == kEdge ? '#' : p == kGridBody ? 'o' : p == kOriginBody ? '+' : '?';
    }
    return rows;
}

TEST(MarkDrawingTest, RingIsSevenPixelsAt96DpiAndGrowsWithTheDpi) {
    const std::vector<std::string> at96{
        "#######", "#ooooo#", "#o###o#", "#o#.#o#", "#o###o#", "#ooooo#", "#######",
    };
    EXPECT_EQ(picture(markPixels(MarkKind::grid, 96), 7), at96);

    struct Case {
        uint32_t dpi;
        int32_t diameter;
    };
    // The expected diameters are 7 px scaled by dpi/96, rounded up and then made odd: 7*120/96 =
    // 8.75 gives 9, and 7*192/96 = 14 gives 15. 0 counts as 96, and the scale stops at 20x, so
    // 100000 DPI gives 7*20 = 140, made odd to 141.
    const Case cases[] = {
        {0, 7},         // unknown: as 96
        {72, 7},        // below the smallest scale Windows offers
        {96, 7},        // 100 %
        {120, 9},       // 125 %: 8.75
        {144, 11},      // 150 %: 10.5, up to the nearest whole pixel
        {192, 15},      // 200 %: 14, and odd to keep a centre pixel
        {288, 21},      // 300 %
        {100000, 141},  // a bogus reading: no larger than at 20 x 96
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markDiameter(c.dpi), c.diameter) << c.dpi << " DPI";
    }
}

// What makes a mark readable on any target, at every scale.
TEST(MarkDrawingTest, EveryScaleKeepsTheCentreClearAndTheBodyBetweenEdges) {
    for (const uint32_t dpi : {96u, 120u, 144u, 168u, 192u, 240u, 288u}) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        for (const MarkKind kind : {MarkKind::grid, MarkKind::clientOrigin}) {
            // Every diameter is odd, so d / 2 is the centre pixel: d = 7 gives c = 3.
            const int32_t d = markDiameter(dpi), c = d / 2;
            const std::vector<uint32_t> pixels = markPixels(kind, dpi);
            ASSERT_EQ(pixels.size(), static_cast<size_t>(d * d));
            // Points off the square read as clear, so a body pixel on the square's border would
            // count as touching the target and fail.
            const auto at = [&](int32_t x, int32_t y) {
                if (x < 0 || y < 0 || x >= d || y >= d) return kClear;
                return pixels[static_cast<size_t>(y * d + x)];
            };
            const uint32_t body = kind == MarkKind::grid ? kGridBody : kOriginBody;
            EXPECT_EQ(at(c, c), kClear) << "the clicked pixel is hidden";
            int bodyPixels = 0;
            for (int32_t y = 0; y < d; ++y) {
                for (int32_t x = 0; x < d; ++x) {
                    const uint32_t p = at(x, y);
                    EXPECT_TRUE(p == kClear || p == kEdge || p == body) << x << "," << y;
                    // Mirroring in x and swapping x with y together give all eight symmetries of
                    // the square.
                    EXPECT_EQ(p, at(d - 1 - x, y)) << "not mirrored at " << x << "," << y;
                    EXPECT_EQ(p, at(y, x)) << "not square-symmetric at " << x << "," << y;
                    // Chebyshev distance 1 picks out the eight pixels around the centre.
                    if (std::max(std::abs(x - c), std::abs(y - c)) == 1) {
                        EXPECT_EQ(p, kEdge) << "the centre is not outlined at " << x << "," << y;
                    }
                    if (p != body) continue;
                    ++bodyPixels;
                    // Never next to the target: an edge lies between, light or dark.
                    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                        EXPECT_NE(at(nx, ny), kClear) << "body pixel " << x << "," << y << " touches the target";
                    }
                }
            }
            EXPECT_GE(bodyPixels, 12);
            EXPECT_NE(at(c, 0), kClear) << "the ring spans the whole diameter";
        }
    }
}

TEST(MarkDrawingTest, MonitorsTakeTheirOwnDpiOrElseTheSystems) {
    struct Case {
        const char* name;
        // An answer of 0 falls back to the system's DPI, here 120.
        std::vector<uint32_t> answers;  // GetDpiForMonitor's, per monitor; none: no such function
        std::vector<uint32_t> dpis;
    };
    const Case cases[] = {
        {"each its own", {96, 144}, {96, 144}},
        {"Windows 7: the system's for all", {}, {120, 120}},
        {"an answer of 0 counts as none", {0, 144}, {120, 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        fake::System& os = fake::world();
        // Right and bottom are exclusive. The second monitor ends at (0, 0), just above and left
        // of the primary.
        os.monitors = {{0, 0, 1280, 1024}, {-1280, -1024, 0, 0}};
        os.monitorDpis = c.answers;
        os.systemDpi = 120;
        const std::vector<MonitorDpi> monitors = monitorDpis();
        ASSERT_EQ(monitors.size(), 2u);
        EXPECT_EQ(monitors[0].dpi, c.dpis[0]);
        EXPECT_EQ(monitors[1].dpi, c.dpis[1]);
        EXPECT_EQ(monitors[1].rect.left, -1280);
    }
}

class MarkCanvasTest : public testing::Test {
protected:
    // The canvas's pixels of the square of `diameter` centred on screen point `centre`.
    static std::vector<uint32_t> square(const MarkCanvas& canvas, POINT centre, int32_t diameter) {
        std::vector<uint32_t> pixels;
        // Goes from centre - d/2 to centre + d/2 inclusive, so an odd diameter yields exactly d*d
        // pixels, in the same row order as markPixels.
        for (int32_t y = centre.y - diameter / 2; y <= centre.y + diameter / 2; ++y) {
            for (int32_t x = centre.x - diameter / 2; x <= centre.x + diameter / 2; ++x) {
                pixels.push_back(pixel(canvas, {x, y}));
            }
        }
        return pixels;
    }
    static uint32_t pixel(const MarkCanvas& canvas, POINT at) {
        // Turns a screen point into canvas coordinates; anything off the canvas reads as clear.
        const int32_t x = at.x - canvas.origin.x, y = at.y - canvas.origin.y;
        if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return kClear;
        return canvas.pixels[static_cast<size_t>(y) * static_cast<size_t>(canvas.width) + static_cast<size_t>(x)];
    }

    // The primary at 96 DPI, a second monitor left of and above it at 144.
    const std::vector<MonitorDpi> monitors{{{0, 0, 1280, 1024}, 96}, {{-1280, -1024, 0, 0}, 144}};
};

TEST_F(MarkCanvasTest, EachMarkIsSizedForItsMonitorAndAPointOffScreenHasNone) {
    RunMarks marks;
    marks.clientOrigin = POINT{20, 10};
    // (5000, 5000) is on neither monitor and gets no mark. (-100, -100) is on the 144 DPI monitor
    // and gets an 11 px mark.
    marks.gridPoints = {{10, 10}, {-100, -100}, {5000, 5000}};
    const MarkCanvas canvas = drawMarks(marks, monitors);

    // From the 144 DPI mark's top-left to the 96 DPI marks' bottom-right.
    EXPECT_EQ(canvas.origin, (POINT{-105, -105}));
    // The 11 px mark at -100 reaches -100 - 5 = -105. The 7 px origin mark at x 20 ends at 23, so
    // its exclusive right is 24; at y 10 it ends at 13, so its exclusive bottom is 14.
    EXPECT_EQ(canvas.width, 24 - -105);
    EXPECT_EQ(canvas.height, 14 - -105);
    EXPECT_EQ(square(canvas, {10, 10}, 7), markPixels(MarkKind::grid, 96));
    EXPECT_EQ(square(canvas, {20, 10}, 7), markPixels(MarkKind::clientOrigin, 96));
    EXPECT_EQ(square(canvas, {-100, -100}, 11), markPixels(MarkKind::grid, 144));
    const auto shown = [](const std::vector<uint32_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != kClear; });
    };
    // The origin mark has as many shown pixels as a grid mark of the same DPI, so two 96 DPI marks
    // plus one 144 DPI mark must be every shown pixel.
    EXPECT_EQ(shown(canvas.pixels), 2 * shown(markPixels(MarkKind::grid, 96)) + shown(markPixels(MarkKind::grid, 144)))
        << "something besides the three marks";
}

TEST_F(MarkCanvasTest, OverlappingMarksKeepEveryMarkedPixelClearAndTheOriginOnTop) {
    RunMarks marks;
    marks.clientOrigin = POINT{100, 100};
    marks.gridPoints = {{100, 100}, {102, 100}, {100, 101}};
    const MarkCanvas canvas = drawMarks(marks, monitors);
    for (const POINT p : {POINT{100, 100}, POINT{102, 100}, POINT{100, 101}}) {
        EXPECT_EQ(pixel(canvas, p), kClear) << p.x << "," << p.y;
    }
    // (100, 98) is two above the origin's centre, in its body ring. (104, 100) is outside the
    // origin's 7 px reach of 3 px, but two right of the grid point at (102, 100).
    EXPECT_EQ(pixel(canvas, {100, 98}), kOriginBody) << "the origin's ring is drawn over the grid's";
    EXPECT_EQ(pixel(canvas, {104, 100}), kGridBody) << "a neighbour's ring shows where the origin's does not reach";
}

TEST_F(MarkCanvasTest, NoMarkOnAnyMonitorDrawsNothing) {
    RunMarks marks;
    // (1280, 0) lies just past the primary's exclusive right. (0, -1) lies past the second
    // monitor's exclusive right and above the primary's top.
    marks.gridPoints = {{1280, 0}, {0, -1}};  // right of the primary; the corner neither monitor covers
    const MarkCanvas canvas = drawMarks(marks, monitors);
    EXPECT_TRUE(canvas.pixels.empty());
    EXPECT_TRUE(markStrips(canvas).empty());
}

// A canvas from a picture: 'x' shown, '.' clear; its top-left at (100, 50).
MarkCanvas canvasOf(const std::vector<std::string>& rows) {
    MarkCanvas canvas;
    canvas.origin = {100, 50};
    canvas.height = static_cast<int32_t>(rows.size());
    canvas.width = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
    for (const std::string& row : rows) {
        for (const char c : row) canvas.pixels.push_back(c == 'x' ? kEdge : kClear);
    }
    return canvas;
}

TEST(MarkStripsTest, StripsHoldAtMostTheRunsAllowedAndOnlyTheirShownPixels) {
    // Runs per row: 2, 0, 1, 3, 0.
    const std::vector<std::string> rows{"x.x...", "......", "xxxxx.", ".x.x.x", "......"};
    struct Case {
        const char* name;
        size_t maxRuns;
        std::vector<RECT> strips;
    };
    const Case cases[] = {
        {"all in one, the empty last row left out", 6, {{100, 50, 106, 54}}},
        {"cut before the row that would not fit", 3, {{100, 50, 105, 53}, {101, 53, 106, 54}}},
        {"trimmed to their pixels; a row over the limit alone",
         2,
         {{100, 50, 103, 51}, {100, 52, 105, 53}, {101, 53, 106, 54}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RECT> strips = markStrips(canvasOf(rows), c.maxRuns);
        ASSERT_EQ(strips.size(), c.strips.size());
        for (size_t i = 0; i < strips.size(); ++i) {
            EXPECT_EQ(strips[i], c.strips[i]) << i;
        }
    }
    // A canvas with no shown pixel gives no strips under the default run limit.
    EXPECT_TRUE(markStrips(canvasOf({"....", "...."})).empty());
}

// What killed a single window under Wine: 10,001 rings in it.
TEST_F(MarkCanvasTest, AHundredByAHundredGridStaysUnderTheShapeLimitInEveryWindow) {
    // At 96 DPI a 7 px ring with spacing 8 leaves a 1 px gap, so each row of rings costs about 100
    // runs.
    for (const int32_t spacing : {8, 10}) {
        SCOPED_TRACE("spacing " + std::to_string(spacing));
        for (const POINT first : {POINT{20, 20}, POINT{-1250, -1250}}) {  // at 96 and at 144 DPI
            RunMarks marks;
            // Puts the origin mark diagonally before the first grid point, on the same monitor.
            marks.clientOrigin = POINT{first.x - 10, first.y - 10};
            for (int32_t i = 0; i < 100; ++i) {
                for (int32_t j = 0; j < 100; ++j)
                    marks.gridPoints.push_back({first.x + i * spacing, first.y + j * spacing});
            }
            const MarkCanvas canvas = drawMarks(marks, monitors);
            const std::vector<RECT> strips = markStrips(canvas);
            // Rings apart cost a run each per row; at 144 DPI 8 px apart they merge.
            if (first.x > 0) {
                EXPECT_GT(strips.size(), 1u);
            }
            size_t covered = 0, shown = 0;
            for (const uint32_t p : canvas.pixels) shown += p != kClear;
            for (size_t s = 0; s < strips.size(); ++s) {
                const RECT& r = strips[s];
                if (s > 0) {
                    // Strips must not overlap in rows. Then no pixel is counted twice, and covered
                    // == shown means each shown pixel lies in exactly one strip.
                    EXPECT_GE(r.top, strips[s - 1].bottom) << "strips overlap";
                }
                size_t runs = 0;
                for (int32_t y = r.top; y < r.bottom; ++y) {
                    bool inRun = false;
                    for (int32_t x = r.left; x < r.right; ++x) {
                        const bool on = pixel(canvas, {x, y}) != kClear;
                        // A run starts at each shown pixel whose left neighbour within the strip
                        // is clear.
                        runs += on && !inRun;
                        covered += on;
                        inRun = on;
                    }
                }
                EXPECT_LE(runs, kMaxShapeRuns) << "strip " << s;
            }
            EXPECT_EQ(covered, shown) << "a mark pixel in no window";
        }
    }
}

}  // namespace
