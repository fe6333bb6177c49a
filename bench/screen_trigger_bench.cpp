// Screen-triggered starts, timed on the real program: vostrel.exe started as
// the end-to-end tests start it, a capture on the click recorder, 变色点击
// opened with Ctrl+G and 开始 pressed; a thread paints the recorder's grey
// slot green at a random moment 0.5 to 1.5 s later, and the recorder stamps
// the paint once it is on the screen (after GdiFlush) with the performance
// counter that it stamps each click with. Measured: from the paint to the
// recorder's handling of the run's first click. Then as many watches that
// must not fire: the pointer on the slot and away, a caret blinking through
// it, another window dragged across it, each followed by a wait for a run
// that must not come.
//
// Beside it, in the same run, the peers' loop: GetPixel on the screen DC for
// the point and Sleep(10) between reads, then the same clicks.
//
// And a breakdown the real program cannot give from outside, from the
// benchmark's own copy of its path (the program's watch and prepared run,
// on a worker as the program runs them, the run made on the watching
// thread): from the paint to the read that completed the change, from that
// read to the first click's injection, and how much of a core the watch
// takes. That read-to-injection time is set against the timed start's time
// from its moment to its first injection, measured in the same run.

#include "screen_trigger_bench.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "app/grid_state.h"
#include "bench_measures.h"
#include "commands/prepared_run.h"
#include "core/precise_wait.h"
#include "platform/threads.h"
#include "platform/win32/scoped_win.h"
#include "platform/windows_rights.h"
#include "pointer/click.h"
#include "pointer/warm_up.h"
#include "portable/grid_run.h"
#include "start/screen_watch.h"
#include "support/click_recorder.h"
#include "support/controls.h"
#include "support/desktop.h"
#include "support/input.h"
#include "support/poll.h"
#include "support/vostrel.h"

namespace {

using e2e::ClickRecorder;
using std::chrono::milliseconds;

// Above the program's window and its dialog, which a run activating the
// recorder must not cover.
constexpr ClickRecorder::Placement kPlacement{40, 40, 1000, 220};
constexpr RECT kSlot{10, 20, 51, 61};
constexpr POINT kFirstPoint{30, 40};  // the slot's centre, the grid's first point
constexpr int kXSpacing = 150, kYSpacing = 33, kColumns = 7, kRows = 5;
constexpr POINT kHome{1100, 950};  // bare desktop
constexpr COLORREF kGrey = RGB(200, 200, 200);
constexpr COLORREF kGreen = RGB(48, 192, 64);
constexpr milliseconds kLongest{3000};  // a run that has not come by then will not

// Paints the slot green after `delay`, on a thread of its own; the paint's stamp once joined.
class Painter {
public:
    Painter(const ClickRecorder& recorder, milliseconds delay)
        : thread_([this, &recorder, delay] {
              Sleep(static_cast<DWORD>(delay.count()));  // the random moment, not a wait for anything
              stamp_ = recorder.paintSlot(kGreen);
          }) {}
    std::optional<long long> join() {
        thread_.join();
        return stamp_;
    }

private:
    std::optional<long long> stamp_;
    std::thread thread_;
};

std::vector<POINT> runPoints() { return gridRunPoints(kFirstPoint, kXSpacing, kYSpacing, kColumns, kRows); }

// Microseconds from the paint to the first click the recorder handled after
// `before`; nothing when no click came. Counts the run exact or not.
std::optional<double> paintToFirstClick(const ClickRecorder& recorder, size_t before, long long paint, int& exactRuns) {
    const std::vector<POINT> points = runPoints();
    const std::vector<Event> events =
        e2e::clicksOf(recorder.waitForLog(before, 2 * points.size() + 1, milliseconds(kLongest)));
    if (events.empty() || !events.front().stamp) return std::nullopt;
    if (exactClicks(events, points) == points.size()) ++exactRuns;
    return counterToMicroseconds(*events.front().stamp - paint);
}

// --- The real program ---------------------------------------------------------

class Program {
public:
    explicit Program(const ClickRecorder& recorder) : recorder_(recorder) {}

    // A capture of the recorder's first point, as a user makes it.
    bool capture() {
        app_.setGrid(std::to_string(kXSpacing), std::to_string(kYSpacing), std::to_string(kColumns),
                     std::to_string(kRows));
        if (!e2e::clickWindow(app_.control(e2e::按钮1))) return false;
        e2e::movePointer(recorder_.onScreen(kFirstPoint));
        const auto box = app_.waitForMessageBox(e2e::Vostrel::kCaptureWait + kLongest);
        if (!box) return false;
        e2e::dismissMessageBox(box->window);
        return waitUntilEnabled();
    }

    // 变色点击 opened with Ctrl+G and 开始 pressed: the dialog once it watches.
    HWND startWatching() {
        e2e::movePointer(kHome);
        if (!e2e::clickWindow(app_.control(e2e::编辑框1))) return nullptr;
        if (!e2e::waitUntil([&] { return GetForegroundWindow() == app_.window(); }, e2e::kPromptly)) return nullptr;
        e2e::pressKey('G', {VK_CONTROL});
        const HWND dialog = e2e::waitForWindow(app_.process().id(), L"#32770", L"变色点击", e2e::kPromptly);
        if (dialog == nullptr || !e2e::clickWindow(GetDlgItem(dialog, e2e::开始))) return nullptr;
        e2e::movePointer(kHome);
        const bool watching = e2e::waitUntil(
            [&] { return e2e::windowText(GetDlgItem(dialog, e2e::状态行)).starts_with("正在看住第一个点"); },
            e2e::kPromptly);
        return watching ? dialog : nullptr;
    }

    // The run's box, dismissed; whether one came.
    bool dismissBox(milliseconds limit) {
        const auto box = app_.waitForMessageBox(limit);
        if (!box) return false;
        e2e::dismissMessageBox(box->window);
        return waitUntilEnabled();
    }

    bool cancel(HWND dialog) {
        e2e::clickWindow(GetDlgItem(dialog, e2e::取消));
        return e2e::waitUntil([&] { return !IsWindow(dialog); }, e2e::kPromptly) && waitUntilEnabled();
    }

private:
    bool waitUntilEnabled() const {
        return e2e::waitUntil([&] { return IsWindowEnabled(app_.window()) != FALSE; }, e2e::kPromptly);
    }

    const ClickRecorder& recorder_;
    e2e::Vostrel app_;
};

// One watch of the program's, the slot painted green `delay` after it began.
std::optional<double> programTrial(Program& program, const ClickRecorder& recorder, milliseconds delay,
                                   int& exactRuns) {
    recorder.paintSlot(kGrey);
    if (program.startWatching() == nullptr) return std::nullopt;
    const size_t before = recorder.log().size();
    Painter painter(recorder, delay);
    const std::optional<long long> paint = painter.join();
    const std::optional<double> late =
        paint ? paintToFirstClick(recorder, before, *paint, exactRuns) : std::optional<double>();
    program.dismissBox(kLongest);
    return late;
}

// What must not fire the program's watch: whether a run came.
bool programFalseFireTrial(Program& program, const ClickRecorder& recorder, int kind) {
    recorder.paintSlot(kGrey);
    const HWND dialog = program.startWatching();
    if (dialog == nullptr) return false;
    const size_t before = recorder.log().size();
    const POINT slot = recorder.onScreen(kFirstPoint);
    switch (kind) {
        case 0:  // the pointer on the slot, which lights up under it, then away
            e2e::movePointer(slot);
            Sleep(500);  // the time the pointer rests there, not a wait for anything
            e2e::movePointer(kHome);
            break;
        case 1:  // a caret blinking through the square
            recorder.blinkCaret(true);
            Sleep(1200);  // three blinks
            recorder.blinkCaret(false);
            break;
        default: {  // another program's window dragged across the point
            const ClickRecorder passing({slot.x - 300, slot.y - 20, 200, 60});
            for (int x = slot.x - 300; x <= slot.x + 100; x += 10) {
                SetWindowPos(passing.window(), HWND_TOP, x, slot.y - 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
                Sleep(15);  // the pace of the drag, not a wait for anything
            }
            break;
        }
    }
    // As they fade or go.
    const bool fired = e2e::waitUntil([&] { return !e2e::clicksOf(recorder.log(before)).empty(); }, milliseconds(800));
    if (fired) {
        program.dismissBox(kLongest);
    } else {
        program.cancel(dialog);
    }
    return fired;
}

// --- The peers' loop -----------------------------------------------------------

// As the peers poll: one GetPixel on the screen DC for the point, then Sleep(10).
std::optional<double> peersTrial(const ClickRecorder& recorder, milliseconds delay, int& exactRuns) {
    recorder.paintSlot(kGrey);
    e2e::movePointer(kHome);
    const POINT point = recorder.onScreen(kFirstPoint);
    const ScopedGetDC screen(nullptr);
    const size_t before = recorder.log().size();
    const COLORREF first = GetPixel(screen, point.x, point.y);
    Painter painter(recorder, delay);
    const long long deadline = counterNow() + static_cast<long long>((delay + kLongest).count()) * 10'000;
    bool seen = false;
    while (!seen && counterNow() < deadline) {
        seen = GetPixel(screen, point.x, point.y) != first;
        if (!seen) Sleep(10);
    }
    if (seen) {
        ClickRun run(false);
        for (const POINT& p : runPoints()) {
            if (!run.click(recorder.window(), p.x, p.y)) break;
        }
        run.finish();
    }
    const std::optional<long long> paint = painter.join();
    if (!seen || !paint) return std::nullopt;
    return paintToFirstClick(recorder, before, *paint, exactRuns);
}

// --- The benchmark's own copy of the program's path ------------------------------

struct Breakdown {
    std::vector<double> toRead, readToInjection;  // microseconds
    double cpuUnits = 0, wallUnits = 0;
    int64_t looks = 0;
};

int64_t processCpuUnits() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto units = [](const FILETIME& t) {
        return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
    };
    return units(kernel) + units(user);
}

// The system time at which the performance counter read `stamp`.
int64_t systemTimeOf(long long stamp, const PreciseClock& clock) {
    const int64_t now = clock.now();
    const long long counter = counterNow();
    return now - static_cast<int64_t>(counterToMicroseconds(counter - stamp) * 10.0);
}

// The grid state as the program's capture of the recorder's first point leaves it.
void captureAsTheProgramDoes(HWND target) {
    gridState.captured = true;
    gridState.targetWindow = target;
    gridState.targetIdentity = platform::windowIdentity(target);
    gridState.origin = kFirstPoint;
    gridState.columnCount = kColumns;
    gridState.rowCount = kRows;
    gridState.xList = IntList(kColumns);
    gridState.yList = IntList(kRows);
    for (int32_t i = 1; i <= kColumns; ++i) gridState.xList.at(i, {0, 0}) = kFirstPoint.x + (i - 1) * kXSpacing;
    for (int32_t j = 1; j <= kRows; ++j) gridState.yList.at(j, {0, 0}) = kFirstPoint.y + (j - 1) * kYSpacing;
}

// The watch on a worker and the run made ready before, made on the worker
// the moment the watch sees the change, as the program makes it.
void copyTrial(Breakdown& breakdown, const ClickRecorder& recorder, milliseconds delay) {
    recorder.paintSlot(kGrey);
    e2e::movePointer(kHome);
    const PreciseClock clock;
    ScreenWatch watch({recorder.window(), kFirstPoint, kXSpacing, kYSpacing}, clock);
    PreparedRun prepared;
    prepared.refresh(std::nullopt);
    warmPointerInput();
    platform::holdStartPriority(true);
    std::optional<GridRunOutcome> outcome;
    bool handedOver = false;
    platform::Watch worker;
    const int64_t cpuBefore = processCpuUnits(), started = clock.now();
    worker.start(
        [&] {
            const platform::WatchStep step = watch.look();
            if (step.handOver)
                outcome =
                    prepared.run({"变色", {watch.changeSeenAt(), std::nullopt, std::nullopt}, &clock, true}, {}, false);
            return step;
        },
        [&] {
            handedOver = true;
            PostMessageW(nullptr, WM_NULL, 0, 0);  // the loop below waits in GetMessage
        });
    Painter painter(recorder, delay);
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>((delay + kLongest).count()), nullptr);
    MSG message;
    bool timedOut = false;
    while (!handedOver && !timedOut && GetMessageW(&message, nullptr, 0, 0) > 0) {
        timedOut = message.message == WM_TIMER && message.wParam == timer;
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
    const int64_t cpuAfter = processCpuUnits(), ended = clock.now();
    worker.stop();
    platform::holdStartPriority(false);
    const std::optional<long long> paint = painter.join();
    if (!handedOver || !paint || !outcome || !outcome->run || !outcome->run->firstClickTime()) return;
    breakdown.cpuUnits += static_cast<double>(cpuAfter - cpuBefore);
    breakdown.wallUnits += static_cast<double>(ended - started);
    breakdown.looks += watch.looks();
    const int64_t paintTime = systemTimeOf(*paint, clock);
    breakdown.toRead.push_back(static_cast<double>(watch.changeSeenAt() - paintTime) / 10.0);
    breakdown.readToInjection.push_back(static_cast<double>(*outcome->run->firstClickTime() - watch.changeSeenAt()) /
                                        10.0);
}

void printRow(const char* name, const std::vector<double>& values) {
    std::printf("  %-60s %8.0f %8.0f %8.0f %8.0f\n", name, percentile(values, 0), percentile(values, 0.5),
                percentile(values, 0.95), percentile(values, 1));
}

}  // namespace

void screenTriggerBench(int trials, std::optional<double> timedStartToInjection) {
    const ClickRecorder recorder(kPlacement, {.timestamps = true, .slot = kSlot});
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delays(500, 1500);

    Program program(recorder);
    if (!program.capture()) {
        std::printf("\nscreen trigger: the program's capture of the recorder failed; no figures\n");
        return;
    }
    std::vector<double> programLate, peersLate;
    int programExact = 0, peersExact = 0, programMissed = 0;
    for (int i = 0; i < trials; ++i) {
        // Interleaved, so that neither gets a quieter machine.
        const std::optional<double> late = programTrial(program, recorder, milliseconds(delays(random)), programExact);
        if (late) {
            programLate.push_back(*late);
        } else {
            ++programMissed;
        }
        if (const std::optional<double> peer = peersTrial(recorder, milliseconds(delays(random)), peersExact)) {
            peersLate.push_back(*peer);
        }
    }
    int falseFires = 0;
    int firedBy[3] = {0, 0, 0};  // a hover, a caret, a passing window
    for (int i = 0; i < trials; ++i) {
        if (!programFalseFireTrial(program, recorder, i % 3)) continue;
        ++falseFires;
        ++firedBy[i % 3];
    }

    Breakdown breakdown;
    captureAsTheProgramDoes(recorder.window());
    for (int i = 0; i < trials; ++i) copyTrial(breakdown, recorder, milliseconds(delays(random)));
    e2e::movePointer(kHome);
    recorder.paintSlot(kGrey);

    std::printf("\nscreen-triggered starts on the click recorder's slot: %d trials; the program's runs %d exact, %d "
                "missed; the peers' loop's %d exact\n",
                trials, programExact, programMissed, peersExact);
    std::printf("from the paint to the first click handled by the target, us: %42s %8s %8s %8s\n", "min", "median",
                "95th", "max");
    printRow("the program (vostrel.exe, 变色点击)", programLate);
    printRow("the peers' loop (GetPixel, Sleep(10))", peersLate);
    std::printf("the benchmark's own copy of the program's path, us:\n");
    printRow("from the paint to the read that completed the change", breakdown.toRead);
    printRow("from that read to the first click's injection", breakdown.readToInjection);
    const double seconds = breakdown.wallUnits / 1e7;
    std::printf("while watching: %.0f reads a second, %.1f %% of one core (goal: at most 10)\n",
                seconds > 0 ? static_cast<double>(breakdown.looks) / seconds : 0.0,
                breakdown.wallUnits > 0 ? 100.0 * breakdown.cpuUnits / breakdown.wallUnits : 0.0);
    const double readToInjection = percentile(breakdown.readToInjection, 0.5);
    if (timedStartToInjection) {
        std::printf("screen trigger: median from the read that completed the change to the first injection %.0f us; "
                    "the timed start's from its moment %.0f us (goal: at most that plus 100)\n",
                    readToInjection, *timedStartToInjection);
    }
    std::printf("screen trigger: false fires %d of %d (goal: 0)", falseFires, trials);
    if (falseFires > 0) {
        std::printf(": %d on a hover, %d on a caret, %d on a passing window", firedBy[0], firedBy[1], firedBy[2]);
    }
    std::printf("\n");
    std::printf("screen trigger: the program, median paint to the first click handled %.0f us, 95th percentile %.0f "
                "us (goal: at most 2000 and 5000)\n",
                percentile(programLate, 0.5), percentile(programLate, 0.95));
    const double programMedian = percentile(programLate, 0.5);
    std::printf("screen trigger: peers' loop / program, paint to the first click handled: %.1f\n",
                programMedian > 0 ? percentile(peersLate, 0.5) / programMedian : 0.0);
}
