// Times click runs on the click recorder: the program's own click path beside
// bare loops of the same platform calls, reference compositions and xdotool,
// and counts where every click landed.
//
// Usage: click_bench [--runs N] [--long-runs N] [--timed-starts N] [--screen-triggers N]
//                    [--refresh-starts N] [--clock-syncs N] [--xdotool UNIX-PATH]
//   --runs          runs per row of the default 7 x 5 grid (default 30; 0
//                   leaves the click runs out, to time the other sections alone)
//   --long-runs     runs per row of the 100 x 100 grid (default 5)
//   --timed-starts  timed starts, each about two seconds ahead (default 20)
//   --screen-triggers  screen-triggered starts, and as many watches that
//                   must not fire (default 20; screen_trigger_bench.h)
//   --refresh-starts  refresh starts on the test page (default 20;
//                   refresh_start_bench.h)
//   --clock-syncs   measurements of the standard time on each of three paths
//                   (default 20; clock_bench.h)
//   --xdotool       xdotool, as found on the Unix PATH; without it, no xdotool row
//
// Every row is timed twice, from the run's first call: to its last injection,
// and to delivery, when the recorder handled the run's last click (the
// recorder stamps every event with the performance counter, one clock for
// every process). The figures are medians over the runs, per click.
//
// The timed starts go the program's way: an alarm handed over to this
// thread's message loop shortly before the set time, the loop left, the click
// path warmed, the coarse wait and the spin, then the run. Each is measured from its set
// time to the first click's injection (the clock read right after it) and to
// its delivery, and counted as early if either came before the set time.
// The exit status says only whether the benchmark could run.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_measures.h"
#include "clock_bench.h"
#include "core/precise_wait.h"
#include "platform/clocks_timers.h"
#include "platform/pointer_input.h"
#include "pointer/absolute_position.h"
#include "pointer/click.h"
#include "pointer/screen_area.h"
#include "pointer/warm_up.h"
#include "portable/grid_run.h"
#include "recorder/log.h"
#include "refresh_start_bench.h"
#include "screen_trigger_bench.h"
#include "start/timed_start_model.h"
#include "support/click_recorder.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/process.h"
#include "support/text.h"

namespace {

using e2e::ClickRecorder;
using std::chrono::milliseconds;

struct Grid {
    const char* name;
    int columns, rows, xSpacing, ySpacing;
};
constexpr Grid kDefaultGrid{"7x5", 7, 5, 150, 33};
constexpr Grid kLongGrid{"100x100", 100, 100, 10, 5};
constexpr e2e::ClickRecorder::Placement kRecorderPlacement{100, 100, 1100, 600};
constexpr POINT kFirstPoint{10, 20};  // client offsets of the first grid point
constexpr POINT kHome{40, 40};        // bare desktop: where the pointer rests between clicks

// One run's clicks, as the grid click command makes them.
std::vector<POINT> runPoints(const Grid& grid) {
    return gridRunPoints(kFirstPoint, grid.xSpacing, grid.ySpacing, grid.columns, grid.rows);
}

using e2e::mouseInput;
using e2e::onScreen;

// --- The compositions ---------------------------------------------------------

void programPath(HWND target, const std::vector<POINT>& points) {
    const EscapeHotkey escape;
    ClickRun run(escape.registered);
    for (const POINT& p : points) {
        if (!run.click(target, p.x, p.y)) break;
    }
    run.finish();
}

// Platform calls only, with what the program does around them switched on or off.
// The defaults are the program's own.
struct Composition {
    bool lookAtEscape = true;          // GetAsyncKeyState and the queue's hotkey bit before every click
    bool injectMoveBack = true;        // the move home travels in each click's SendInput
    bool warpAfterEveryClick = false;  // SetCursorPos home after every click, not once at the end
    bool buttonsAsRead = true;         // the primary button from SM_SWAPBUTTON, not always the left
};

void bareLoop(HWND target, const std::vector<POINT>& points, Composition c) {
    const DWORD buttons = c.buttonsAsRead && GetSystemMetrics(SM_SWAPBUTTON)
                              ? MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP
                              : MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP;
    const EscapeHotkey escape;
    POINT home{0, 0};
    GetCursorPos(&home);
    const platform::Desktop desk = platform::virtualDesktop();
    const std::vector<RECT> monitors = platform::monitorRects();
    for (const POINT& p : points) {
        if (c.lookAtEscape && ((GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0 ||
                               (escape.registered && (HIWORD(GetQueueStatus(QS_HOTKEY)) & QS_HOTKEY) != 0))) {
            break;
        }
        const POINT at = onScreen(target, p);
        if (!onAnyMonitor(at, monitors)) continue;
        INPUT inputs[2] = {mouseInput(at, desk, buttons), mouseInput(home, desk, 0)};
        if (SendInput(c.injectMoveBack ? 2 : 1, inputs, sizeof(INPUT)) == 0) break;
        if (c.warpAfterEveryClick) SetCursorPos(home.x, home.y);
    }
    if (!c.warpAfterEveryClick) SetCursorPos(home.x, home.y);
}

// What batching would save: every click with its move back in one SendInput.
void oneInjection(HWND target, const std::vector<POINT>& points) {
    POINT home{0, 0};
    GetCursorPos(&home);
    const platform::Desktop desk = platform::virtualDesktop();
    std::vector<INPUT> inputs;
    inputs.reserve(2 * points.size());
    for (const POINT& p : points) {
        inputs.push_back(mouseInput(onScreen(target, p), desk, MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP));
        inputs.push_back(mouseInput(home, desk, 0));
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    SetCursorPos(home.x, home.y);
}

// Move, press wherever the pointer is, move back: the press races the moves.
void literalSequence(HWND target, const std::vector<POINT>& points) {
    for (const POINT& p : points) {
        POINT saved{0, 0};
        GetCursorPos(&saved);
        const POINT at = onScreen(target, p);
        SetCursorPos(at.x, at.y);
        mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, static_cast<DWORD>(p.x), static_cast<DWORD>(p.y), 0, 0);
        SetCursorPos(saved.x, saved.y);
    }
}

// xdotool, started from here through Wine's support for Unix programs: the
// same clicks, pointer put back, one xdotool process per run, at its fastest
// (no delay after a click, no waiting for moves). It talks to the X server
// directly, where the program's rows go through Wine.
std::wstring xdotoolArguments(HWND target, const std::vector<POINT>& points) {
    std::wstring args;
    const std::wstring home = std::to_wstring(kHome.x) + L" " + std::to_wstring(kHome.y);
    for (const POINT& p : points) {
        const POINT at = onScreen(target, p);
        args += L" mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y) + L" click --delay 0 1" +
                L" mousemove " + home;
    }
    return args.substr(1);
}

// Returns once xdotool has started: Wine cannot wait for a Unix process, so
// when it is done shows only in what the recorder logs. The process is kept
// until the next run starts, by then long done.
void xdotoolRun(std::optional<e2e::Process>& process, const std::wstring& xdotool, HWND target,
                const std::vector<POINT>& points) {
    process.emplace(xdotool, xdotoolArguments(target, points));
}

// --- Measuring ---------------------------------------------------------------

struct Row {
    std::string name;
    const Grid* grid;
    std::function<void(HWND, const std::vector<POINT>&)> run;
    bool carriesPosition = true;   // whether every click must land exactly
    bool timedToInjection = true;  // false where the injections' end cannot be seen
    int runs = 0;
    std::vector<double> toInjection{}, toDelivery{};  // microseconds per click, one per run
    size_t exact = 0;
    size_t events = 0;
    int backAtOnce = 0;   // runs right after which the system reported the pointer home
    int pointerBack = 0;  // runs after which the pointer was back home within half a second
};

bool pointerAtHome(milliseconds limit) { return e2e::samePoint(e2e::waitForPointerAt(kHome, limit), kHome); }

// One run of the row, timed, then its delivery checked. Runs of all rows are
// interleaved so that no row gets a quieter machine than another.
void measureRun(Row& row, const ClickRecorder& recorder) {
    const std::vector<POINT> points = runPoints(*row.grid);
    e2e::movePointer(kHome);
    // The recorder paints a mark for every click once its queue is empty: let
    // it finish the last run's before this one starts, so that no row pays
    // for another's. (UpdateWindow waits for the painting, in its process.)
    UpdateWindow(recorder.window());
    const size_t before = recorder.log().size();
    const long long start = counterNow();
    row.run(recorder.window(), points);
    const long long injected = counterNow();
    if (pointerAtHome(milliseconds(0))) ++row.backAtOnce;
    // A long run's target lags its injections by seconds.
    const milliseconds limit(2000 + 2 * static_cast<long long>(points.size()));
    const std::vector<Event> events = recorder.waitForLog(before, 2 * points.size(), limit);
    const double clicks = static_cast<double>(points.size());
    row.toInjection.push_back(counterToMicroseconds(injected - start) / clicks);
    if (events.size() >= 2 * points.size()) {
        const std::optional<long long> delivered = events[2 * points.size() - 1].stamp;
        if (delivered) row.toDelivery.push_back(counterToMicroseconds(*delivered - start) / clicks);
    }
    row.exact += exactClicks(events, points);
    row.events += events.size();
    if (pointerAtHome(milliseconds(500))) ++row.pointerBack;
    ++row.runs;
}

// --- Timed starts --------------------------------------------------------------

struct TimedRun {
    int64_t due = 0;
    HWND target = nullptr;
    const std::vector<POINT>* points = nullptr;
    bool done = false;
    int64_t waitEnded = 0;              // system time when the spin saw the set time
    std::optional<int64_t> firstClick;  // system time right after the first click's injection
    int64_t pairTime = 0;               // the system time and the performance counter read together after the run
    long long pairCounter = 0;
};

// As the program starts a timed run: the click path warmed, Esc held and the
// run ready before the wait, the first click right after it.
void startAtItsTime(TimedRun& start) {
    warmPointerInput();
    const EscapeHotkey escape;
    ClickRun run(escape.registered);
    const std::optional<PreciseClock> clock = waitUntilDue(start.due);
    if (!clock) return;
    start.waitEnded = clock->now();
    run.stampFirstClick(*clock);
    for (const POINT& p : *start.points) {
        if (!run.click(start.target, p.x, p.y)) break;
    }
    start.firstClick = run.firstClickTime();
    run.finish();
    start.pairTime = platform::systemTime();
    start.pairCounter = counterNow();
}

// Returns the median from the set time to the first injection, in microseconds.
double timedStarts(int count, const ClickRecorder& recorder) {
    const std::vector<POINT> points = runPoints(kDefaultGrid);
    std::vector<double> toWaitEnd, toInjection, toDelivery;
    int early = 0, exactRuns = 0;
    warmPointerInput();  // as the program does when its wait begins
    for (int i = 0; i < count; ++i) {
        e2e::movePointer(kHome);
        UpdateWindow(recorder.window());
        const size_t before = recorder.log().size();
        TimedRun start;
        // About two seconds ahead, at a different fraction of a millisecond each time.
        start.due = platform::systemTime() + 2000 * kTimeUnitsPerMs + (i * 3'701) % kTimeUnitsPerMs;
        start.target = recorder.window();
        start.points = &points;
        platform::Alarm alarm;
        alarm.set(start.due - kHandOverLead, [&start] {
            start.done = true;
            // The hand-over is a sent message, handled inside GetMessage, which
            // then waits on: a posted one lets the loop see that it is done.
            PostMessageW(nullptr, WM_NULL, 0, 0);
        });
        MSG message;
        while (!start.done && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        startAtItsTime(start);
        if (!start.firstClick) continue;
        toWaitEnd.push_back(static_cast<double>(start.waitEnded - start.due) / 10.0);
        const double injected = static_cast<double>(*start.firstClick - start.due) / 10.0;
        toInjection.push_back(injected);
        const std::vector<Event> events = recorder.waitForLog(before, 2 * points.size(), milliseconds(3000));
        if (exactClicks(events, points) == points.size()) ++exactRuns;
        double delivered = 0;
        if (!events.empty() && events.front().stamp) {
            delivered = static_cast<double>(start.pairTime - start.due) / 10.0 -
                        counterToMicroseconds(start.pairCounter - *events.front().stamp);
            toDelivery.push_back(delivered);
        }
        if (injected < 0 || delivered < 0) ++early;
    }
    std::printf("\ntimed starts on the click recorder: %d starts about 2 s ahead, %d with every click exact\n", count,
                exactRuns);
    std::printf("lateness of the first click after the set time, us: %8s %8s %8s %8s\n", "min", "median", "95th",
                "max");
    const auto row = [](const char* name, const std::vector<double>& values) {
        std::printf("  %-48s %8.0f %8.0f %8.0f %8.0f\n", name, percentile(values, 0), percentile(values, 0.5),
                    percentile(values, 0.95), percentile(values, 1));
    };
    row("to the end of the wait (the spin saw the time)", toWaitEnd);
    row("to injection (system time right after it)", toInjection);
    row("to delivery (the target handled it)", toDelivery);
    std::printf("early: %d of %d (goal: 0); median to injection %.0f us (goal: at most 1000)\n", early, count,
                percentile(toInjection, 0.5));
    return percentile(toInjection, 0.5);
}

struct Options {
    int runs = 30;
    int longRuns = 5;
    int timedStarts = 20;
    int screenTriggers = 20;
    int refreshStarts = 20;
    int clockSyncs = 20;
    std::wstring xdotool;  // Windows path; empty: no xdotool row
};

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--runs") {
            options.runs = std::max(0, std::atoi(value.c_str()));
        } else if (name == "--long-runs") {
            options.longRuns = std::max(0, std::atoi(value.c_str()));
        } else if (name == "--timed-starts") {
            options.timedStarts = std::max(0, std::atoi(value.c_str()));
        } else if (name == "--screen-triggers") {
            options.screenTriggers = std::max(0, std::atoi(value.c_str()));
        } else if (name == "--refresh-starts") {
            options.refreshStarts = std::max(0, std::atoi(value.c_str()));
        } else if (name == "--clock-syncs") {
            options.clockSyncs = std::max(0, std::atoi(value.c_str()));
        } else if (name == "--xdotool") {
            if (!value.empty()) options.xdotool = e2e::windowsPath(value);
        } else {
            return std::nullopt;
        }
    }
    if (argc % 2 == 0) return std::nullopt;
    return options;
}

const Row& rowNamed(const std::vector<Row>& rows, const std::string& name, const Grid& grid) {
    for (const Row& row : rows) {
        if (row.name == name && row.grid == &grid) return row;
    }
    std::fprintf(stderr, "click_bench: no row \"%s\" for %s\n", name.c_str(), grid.name);
    std::exit(2);
}

const char* const kProgram = "program click path";
const char* const kBare = "bare loop of its calls";

void printTable(const std::vector<Row>& rows) {
    std::printf("%-40s %-8s %5s %11s %11s %18s %8s %11s %11s\n", "composition", "grid", "runs", "us/click", "us/click",
                "exact clicks", "events", "home at", "home");
    std::printf("%-40s %-8s %5s %11s %11s %18s %8s %11s %11s\n", "", "", "", "injected", "delivered", "", "", "once",
                "<0.5 s");
    for (const Row& row : rows) {
        const size_t expected = runPoints(*row.grid).size() * static_cast<size_t>(row.runs);
        char exact[32];
        std::snprintf(exact, sizeof(exact), "%zu / %zu", row.exact, expected);
        char injected[16] = "-";
        if (row.timedToInjection) std::snprintf(injected, sizeof(injected), "%.1f", median(row.toInjection));
        std::printf("%-40s %-8s %5d %11s %11.1f %18s %8zu %5d / %-3d %5d / %-3d\n", row.name.c_str(), row.grid->name,
                    row.runs, injected, median(row.toDelivery), row.carriesPosition ? exact : "(not exact)", row.events,
                    row.backAtOnce, row.runs, row.pointerBack, row.runs);
    }
}

void printRatios(const std::vector<Row>& rows, const Options& options) {
    auto ratio = [&](const char* a, const char* b, const Grid& grid, bool delivered) {
        const Row &x = rowNamed(rows, a, grid), &y = rowNamed(rows, b, grid);
        return delivered ? median(x.toDelivery) / median(y.toDelivery) : median(x.toInjection) / median(y.toInjection);
    };
    for (const bool delivered : {false, true}) {
        std::printf("program / bare, to %s:", delivered ? "delivery" : "last injection");
        std::printf(" %s %.3f", kDefaultGrid.name, ratio(kProgram, kBare, kDefaultGrid, delivered));
        if (options.longRuns > 0)
            std::printf("  %s %.3f", kLongGrid.name, ratio(kProgram, kBare, kLongGrid, delivered));
        std::printf("  (goal: at most 1.10)\n");
    }
    const double keyLook = median(rowNamed(rows, kBare, kDefaultGrid).toInjection) -
                           median(rowNamed(rows, "bare, no Esc look", kDefaultGrid).toInjection);
    std::printf("the Esc look costs %.1f us per click (bare loop less the same without it, to last injection)\n",
                keyLook);
    if (!options.xdotool.empty()) {
        std::printf("program / xdotool, to delivery: %.3f (goal: at most 1.00)\n",
                    ratio(kProgram, "xdotool --delay 0", kDefaultGrid, true));
    }
}

// The click runs' table and ratios, every row on one recorder.
void clickRuns(const Options& options, bool haveXdotool) {
    ClickRecorder recorder(kRecorderPlacement, {.timestamps = true});
    std::optional<e2e::Process> xdotool;  // the last run's
    auto bare = [](Composition c) {
        return [c](HWND target, const std::vector<POINT>& points) { bareLoop(target, points, c); };
    };
    std::vector<Row> rows{
        {kProgram, &kDefaultGrid, programPath},
        {kBare, &kDefaultGrid, bare({})},
        {"bare, no Esc look", &kDefaultGrid, bare({.lookAtEscape = false})},
        {"bare, SetCursorPos after every click", &kDefaultGrid, bare({.warpAfterEveryClick = true})},
        {"bare, left button without reading swap", &kDefaultGrid, bare({.buttonsAsRead = false})},
        {"bare, no injected move back", &kDefaultGrid, bare({.injectMoveBack = false})},
        {"whole run in one SendInput", &kDefaultGrid, oneInjection},
        {"literal move/press/move back", &kDefaultGrid, literalSequence, false},
    };
    if (haveXdotool) {
        rows.push_back({"xdotool --delay 0", &kDefaultGrid,
                        [&](HWND target, const std::vector<POINT>& points) {
                            xdotoolRun(xdotool, options.xdotool, target, points);
                        },
                        true, false});
    }
    for (int r = 0; r < options.runs; ++r) {
        for (Row& row : rows) measureRun(row, recorder);
    }
    if (options.longRuns > 0) {
        rows.push_back({kProgram, &kLongGrid, programPath});
        rows.push_back({kBare, &kLongGrid, bare({})});
        for (int r = 0; r < options.longRuns; ++r) {
            for (Row& row : rows) {
                if (row.grid == &kLongGrid) measureRun(row, recorder);
            }
        }
    }

    std::printf("click runs on the click recorder: the client origin and every grid point; medians per click\n");
    printTable(rows);
    printRatios(rows, options);
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: click_bench [--runs N] [--long-runs N] [--timed-starts N] [--screen-triggers N] "
                             "[--refresh-starts N] [--clock-syncs N] [--xdotool UNIX-PATH]\n");
        return 2;
    }
    const bool haveXdotool =
        !options->xdotool.empty() && GetFileAttributesW(options->xdotool.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!options->xdotool.empty() && !haveXdotool) std::printf("xdotool not found: no xdotool row\n");

    if (options->runs > 0) clickRuns(*options, haveXdotool);
    std::optional<double> timedStartToInjection;
    // The timed starts on a recorder of their own: after the long runs the
    // first holds ten thousand marks, and its work on each click, which
    // competes with the click's own for the machine, would be timed too.
    if (options->timedStarts > 0) {
        const ClickRecorder recorder(kRecorderPlacement, {.timestamps = true});
        timedStartToInjection = timedStarts(options->timedStarts, recorder);
    }
    if (options->screenTriggers > 0) screenTriggerBench(options->screenTriggers, timedStartToInjection);
    if (options->refreshStarts > 0) refreshStartBench(options->refreshStarts);
    if (options->clockSyncs > 0) clockBench(options->clockSyncs);
    return 0;
}
