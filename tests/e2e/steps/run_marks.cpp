/*
 * Checks, by reading screen pixels, the marks Vostrel shows over the target while the capture's
 * box is open. marksOf turns the grid into screen points; markFaults reads one copy of the region
 * around them and checks each mark's row and column and the white between; probeMarks and
 * probeMarksGone read three short rows, cheap enough to poll for timing; anyMarkColour scans a
 * whole area. RunMarkSteps chains them: openCaptureBox sets boxSeen, which waitForMarks measures
 * from, and dismissAndWaitUntilGone times the marks' end from the dismissal.
 */
#include "steps/run_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "support/controls.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/vostrel.h"

namespace e2e {

namespace {

std::string describe(COLORREF c) {
    char text[32];
    std::snprintf(text, sizeof(text), "RGB(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Half-open: a point on the right or bottom edge is outside.
bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT unionOf(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

ExpectedMarks marksOf(const ClickRecorder& target, const Grid& grid, int reach) {
    // The origin is client (0, 0); grid points follow column by column, as a run clicks them: with
    // first (10, 20) and spacings 150 and 33, i = 1, j = 2 is client (160, 86).
    ExpectedMarks marks{target.onScreen({0, 0}), {}, reach};
    const int xs = std::stoi(grid.xSpacing), ys = std::stoi(grid.ySpacing);
    for (int i = 0; i < std::stoi(grid.xCount); ++i) {
        for (int j = 0; j < std::stoi(grid.yCount); ++j) {
            marks.grid.push_back(target.onScreen({grid.first.x + i * xs, grid.first.y + j * ys}));
        }
    }
    return marks;
}

std::vector<std::string> markFaults(const ExpectedMarks& marks, const RECT& white, const std::optional<RECT>& covered) {
    const int r = marks.reach;
    // Each mark's square with a one-pixel margin: for r = 4 at origin (100, 200), pixels 95 to 105
    // in each direction, the right and bottom bounds being exclusive.
    RECT area{marks.origin.x - r - 1, marks.origin.y - r - 1, marks.origin.x + r + 2, marks.origin.y + r + 2};
    for (const POINT p : marks.grid) area = unionOf(area, {p.x - r - 1, p.y - r - 1, p.x + r + 2, p.y + r + 2});
    // The white area joins the region so that one read serves both the marks and the white test.
    area = unionOf(area, white);
    // A screen reading that reaches past the screen reads nothing at all.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // Clipped to the virtual screen, as marks near an edge may reach beyond it.
    IntersectRect(&area, &area, &screen);
    // A single read, so every check sees the screen at one moment.
    const Pixels shot = screenPixels(area);

    std::vector<std::string> faults;
    const auto fault = [&](POINT p, const std::string& what, COLORREF seen) {
        // At most 8 descriptions; later faults are dropped.
        if (faults.size() >= 8) return;
        char at[40];
        std::snprintf(at, sizeof(at), "(%ld, %ld): ", static_cast<long>(p.x), static_cast<long>(p.y));
        std::string text = at;
        text.append(what).append(", not ").append(describe(seen));
        faults.push_back(std::move(text));
    };
    // Pixels inside some mark's square, where the white test does not apply.
    const LONG areaWidth = area.right - area.left;
    // One flag per pixel of the region, row by row, areaWidth to a row.
    std::vector<bool> inSquare(static_cast<size_t>(areaWidth) * static_cast<size_t>(area.bottom - area.top));
    // Flags the mark's whole (2r+1) square for the white test, checks the centre shows white
    // unless covered, then each arm: for r = 4, distance 1 and 4 edge, 2 and 3 body.
    const auto checkMark = [&](POINT c, COLORREF body) {
        for (LONG y = c.y - r; y <= c.y + r; ++y) {
            for (LONG x = c.x - r; x <= c.x + r; ++x) {
                if (!inside(area, {x, y})) continue;
                inSquare[static_cast<size_t>(y - area.top) * static_cast<size_t>(areaWidth) +
                         static_cast<size_t>(x - area.left)] = true;
            }
        }
        const bool underCover = covered && inside(*covered, c);
        if (!underCover && shot.at(c) != kWhite) fault(c, "the marked pixel shows the target's white", shot.at(c));
        // Only the row and column through the point are checked; the rest of the square is merely
        // excused from the white test.
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            for (int d = 1; d <= r; ++d) {
                const POINT p{c.x + dx * d, c.y + dy * d};
                const COLORREF want = d == 1 || d == r ? kMarkEdge : body;
                if (shot.at(p) != want) fault(p, std::string(d == 1 || d == r ? "edge" : "body"), shot.at(p));
            }
        }
    };
    for (const POINT p : marks.grid) checkMark(p, kGridMark);
    checkMark(marks.origin, kOriginMark);  // drawn over any grid mark at the same place

    // The outer loop stops once 8 faults are in; the inner one runs its row out, since fault drops
    // the extras.
    for (LONG y = white.top; y < white.bottom && faults.size() < 8; ++y) {
        for (LONG x = white.left; x < white.right; ++x) {
            const POINT p{x, y};
            if (covered && inside(*covered, p)) continue;
            if (shot.at(p) == kWhite) continue;
            // Pixels in any mark's square are skipped; the inside test keeps the index within the
            // flags.
            if (inside(area, p) && inSquare[static_cast<size_t>(y - area.top) * static_cast<size_t>(areaWidth) +
                                            static_cast<size_t>(x - area.left)]) {
                continue;
            }
            fault(p, "white between the marks", shot.at(p));
        }
    }
    return faults;
}

namespace {

// The rows through the client origin's mark and the highest and lowest grid
// marks, each with the colour of its mark's body. The windows that show the
// marks are made top first, and go in that order: the lowest mark is in the
// last of them.
struct ProbeRow {
    POINT centre;
    COLORREF body;
    Pixels row;
};

// marks.grid must not be empty: its highest and lowest points are dereferenced.
std::vector<ProbeRow> probeRows(const ExpectedMarks& marks) {
    const int r = marks.reach;
    const auto higher = [](POINT a, POINT b) { return a.y < b.y; };
    const auto [top, bottom] = std::minmax_element(marks.grid.begin(), marks.grid.end(), higher);
    std::vector<ProbeRow> rows;
    // Origin, highest, lowest, read in that order, so the last row read is the lowest mark's.
    for (const auto& [c, body] : {std::pair{marks.origin, kOriginMark}, {*top, kGridMark}, {*bottom, kGridMark}}) {
        // One pixel high, from c.x - r to c.x + r inclusive.
        rows.push_back({c, body, screenPixels({c.x - r, c.y, c.x + r + 1, c.y + 1})});
    }
    return rows;
}

}  // namespace

bool probeMarks(const ExpectedMarks& marks, std::chrono::steady_clock::time_point* seenAt) {
    const std::vector<ProbeRow> rows = probeRows(marks);
    // The last row's read time is when all three rows had been read.
    if (seenAt != nullptr) *seenAt = rows.back().row.readAt;
    const int r = marks.reach;
    return std::all_of(rows.begin(), rows.end(), [&](const ProbeRow& p) {
        for (int d = 1; d <= r; ++d) {
            const COLORREF want = d == 1 || d == r ? kMarkEdge : p.body;
            // Both sides at each distance must match; the centre pixel itself is not looked at.
            if (p.row.at({p.centre.x - d, p.centre.y}) != want || p.row.at({p.centre.x + d, p.centre.y}) != want) {
                return false;
            }
        }
        return true;
    });
}

bool probeMarksGone(const ExpectedMarks& marks, std::chrono::steady_clock::time_point* seenAt) {
    const std::vector<ProbeRow> rows = probeRows(marks);
    if (seenAt != nullptr) *seenAt = rows.back().row.readAt;
    const int r = marks.reach;
    return std::none_of(rows.begin(), rows.end(), [&](const ProbeRow& p) {
        for (int d = -r; d <= r; ++d) {
            const COLORREF seen = p.row.at({p.centre.x + d, p.centre.y});
            // Any pixel of the row counts, the centre included; edge black is not looked for.
            if (seen == kGridMark || seen == kOriginMark) return true;
        }
        return false;
    });
}

bool anyMarkColour(const RECT& area, std::chrono::steady_clock::time_point* seenAt) {
    const Pixels shot = screenPixels(area);
    // The copy of the screen is the moment it was seen, not the search after it.
    if (seenAt != nullptr) *seenAt = shot.readAt;
    return std::any_of(shot.rows.begin(), shot.rows.end(), [](uint32_t pixel) {
        const COLORREF c = colourOf(pixel);
        return c == kGridMark || c == kOriginMark;
    });
}

std::vector<HWND> markWindows(DWORD processId) {
    std::vector<HWND> found;
    for (const HWND window : topLevelWindows(processId)) {
        // Hidden windows of the class are left out.
        if (IsWindowVisible(window) && className(window) == "VostrelRunMarks") found.push_back(window);
    }
    return found;
}

std::optional<MessageBoxView> RunMarkSteps::openCaptureBox(const Grid& grid) {
    app.setGrid(grid.xSpacing, grid.ySpacing, grid.xCount, grid.yCount);
    EXPECT_TRUE(clickWindow(app.control(按钮1)));
    EXPECT_TRUE(movePointer(target->onScreen(grid.first)));
    auto box = app.waitForMessageBox(Vostrel::kCaptureWait + kPromptly);
    // Taken as soon as the wait returns; waitForMarks measures its limit from here.
    boxSeen = std::chrono::steady_clock::now();
    EXPECT_TRUE(box.has_value());
    // Out of the way: the pointer is nobody's mark.
    EXPECT_TRUE(movePointer(restingPoint));
    return box;
}

milliseconds RunMarkSteps::waitForMarks(const ExpectedMarks& marks, const RECT& white,
                                        const std::optional<RECT>& covered, milliseconds limit) {
    auto seenAt = std::chrono::steady_clock::now();
    // The time left of `limit` since boxSeen: 30 ms gone of 100 leaves 70; a negative remainder is
    // clamped to zero.
    const auto left = std::chrono::duration_cast<milliseconds>(boxSeen + limit - seenAt);
    const bool shown = waitUntil([&] { return probeMarks(marks, &seenAt); }, std::max(left, 0ms));
    // Measured to the probe's read time, not to now; if the marks never showed, seenAt is the last
    // probe's read.
    const auto took = std::chrono::duration_cast<milliseconds>(seenAt - boxSeen);
    EXPECT_TRUE(shown && took <= limit) << "the highest and lowest marks were not on the screen within "
                                        << limit.count() << " ms of the box";
    // The windows go on the screen one after the other, so with the last one
    // there, every mark is: one look at the whole screen must find them all.
    for (const std::string& f : markFaults(marks, white, covered)) ADD_FAILURE() << f;
    return took;
}

void RunMarkSteps::expectMarksTakeNothing(const ExpectedMarks& marks, const MessageBoxView& box) const {
    const std::vector<HWND> windows = markWindows(app.process().id());
    ASSERT_FALSE(windows.empty());
    // Several marked points, their clicked pixel and a ring pixel each.
    const size_t n = marks.grid.size();
    // The origin and the first, middle and last grid points: 35 points put the middle at index 17.
    // Each is tried at its centre and 2 pixels right, on its ring.
    for (const POINT p : {marks.origin, marks.grid.front(), marks.grid[n / 2], marks.grid.back()}) {
        for (const POINT q : {p, POINT{p.x + 2, p.y}}) {
            const HWND hit = WindowFromPoint(q);
            EXPECT_TRUE(hit == target->window() || IsChild(target->window(), hit))
                << "WindowFromPoint(" << q.x << ", " << q.y << ") is " << className(hit) << ", not the target";
        }
    }
    EXPECT_EQ(GetForegroundWindow(), box.window) << "the box is no longer active";
    // Above every window: met before the box, going down the Z order.
    std::vector<HWND> unmet = windows;
    // Walks the Z order from the top down to the box, striking each mark window met; any left were
    // not above the box.
    for (HWND w = GetTopWindow(nullptr); w != nullptr && w != box.window; w = GetWindow(w, GW_HWNDNEXT)) {
        unmet.erase(std::remove(unmet.begin(), unmet.end(), w), unmet.end());
    }
    EXPECT_TRUE(unmet.empty()) << unmet.size() << " mark windows below the box";
    for (const HWND w : windows) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_EXSTYLE));
        constexpr DWORD kNeeded =
            WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
        // All five extended styles must be set, and WS_EX_APPWINDOW must not be.
        EXPECT_EQ(style & kNeeded, kNeeded) << "not out of the way: no taskbar button, no activation, no click";
        EXPECT_EQ(style & WS_EX_APPWINDOW, 0u);
    }
}

std::vector<std::string> RunMarkSteps::longRun(size_t expectedEventCount, milliseconds limit) {
    // Like run, with `limit` for both waits and no checks of the icon or the pointer.
    const size_t before = target->events().size();
    EXPECT_TRUE(clickWindow(app.control(按钮2)));
    const auto box = app.waitForMessageBox(limit);
    EXPECT_TRUE(box.has_value());
    if (!box) return {};
    EXPECT_EQ(box->text, kRunDone);
    // The recorder logs and draws every click: 10,000 of them take it a while.
    auto events = target->waitForEvents(before + expectedEventCount, limit);
    dismissMessageBox(box->window);
    waitUntilEnabled();
    return {events.begin() + static_cast<std::ptrdiff_t>(before), events.end()};
}

milliseconds RunMarkSteps::dismissAndWaitUntilGone(const MessageBoxView& box, const ExpectedMarks& marks,
                                                   const RECT& area) {
    // Listed before the dismissal, so IsWindow can later tell whether each one was destroyed.
    const std::vector<HWND> windows = markWindows(app.process().id());
    const auto dismissed = std::chrono::steady_clock::now();
    dismissMessageBox(box.window);
    // Enabled first, then the mark windows: any still there were there once
    // the window could take input. Meanwhile the probe looks for the marks'
    // end on the screen, which may come first.
    bool enabled = false, marksWhenEnabled = false;
    std::optional<std::chrono::steady_clock::time_point> goneAt;
    waitUntil(
        [&] {
            // Looked at once, on the first poll that finds the window enabled.
            if (!enabled && IsWindowEnabled(app.window()) != FALSE) {
                enabled = true;
                marksWhenEnabled =
                    std::any_of(windows.begin(), windows.end(), [](HWND w) { return IsWindow(w) != FALSE; });
            }
            auto seenAt = std::chrono::steady_clock::now();
            // Only the first probe that finds the rows clear sets goneAt, with its read time.
            if (!goneAt && probeMarksGone(marks, &seenAt)) goneAt = seenAt;
            return enabled && goneAt.has_value();
        },
        kPromptly);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marksWhenEnabled) << "the marks outlived the disabled window";
    EXPECT_TRUE(goneAt.has_value()) << "the probed marks are still on the screen";
    // Now stands in when the marks never went, so a time is still printed.
    const auto end = goneAt.value_or(std::chrono::steady_clock::now());
    const auto took = std::chrono::duration_cast<milliseconds>(end - dismissed);
    // The windows go one after the other, the last one's marks last: none may be left.
    EXPECT_TRUE(waitUntil([&] { return !anyMarkColour(area); }, kPromptly)) << "marks still on the screen";
    EXPECT_TRUE(markWindows(app.process().id()).empty());
    return took;
}

void RunMarkSteps::expectDefaultGridMarkedWithTheBox(int ringReach, const char* desktop) {
    // 7 columns of 150 and 5 rows of 33 from (10, 20): the last point is client (910, 152).
    const Grid grid{{10, 20}, "150", "33", "7", "5"};
    const auto box = openCaptureBox(grid);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, "已经取到坐标") << "every point is on the screen";
    const ExpectedMarks marks = marksOf(*target, grid, ringReach);
    const RECT white = target->clientArea();

    // No window lies under the marks, so every pixel of the target's client area must be white or
    // mark.
    const milliseconds appeared = waitForMarks(marks, white, std::nullopt, milliseconds(100));
    expectMarksTakeNothing(marks, *box);
    const milliseconds gone = dismissAndWaitUntilGone(*box, marks, white);
    std::printf("7 x 5 marks %s: complete %lld ms after the box was seen, gone %lld ms after its dismissal\n", desktop,
                static_cast<long long>(appeared.count()), static_cast<long long>(gone.count()));
    EXPECT_LE(gone, milliseconds(100));

    const auto expected = expectedEvents(grid.first, 150, 33, 7, 5);
    // 35 points give 70 events, a press and a release each.
    EXPECT_EQ(run(expected.size()), expected);
}

}  // namespace e2e
