// Each trial starts a watch on the recorder's grey slot, as 开始 does, and a
// thread paints the slot green at a random moment 0.5 to 1.5 s later; the
// recorder stamps the paint once it is on the screen (after GdiFlush) with the
// performance counter its clicks are stamped with. Measured: paint to the read
// that saw it, to the first click's injection (the clock read right after it)
// and to its delivery. The peers' loop reads the point with GetPixel on the
// screen DC and sleeps 10 ms between reads, then clicks the same way.

#include "screen_trigger_bench.h"

#include <windows.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "bench_measures.h"
#include "core/precise_wait.h"
#include "platform/threads.h"
#include "platform/win32/scoped_win.h"
#include "pointer/click.h"
#include "pointer/warm_up.h"
#include "portable/grid_run.h"
#include "start/screen_watch.h"
#include "support/click_recorder.h"
#include "support/input.h"
#include "support/poll.h"

namespace {

using e2e::ClickRecorder;
using std::chrono::milliseconds;

constexpr ClickRecorder::Placement kPlacement{100, 100, 1100, 600};
constexpr RECT kSlot{10, 20, 51, 61};
constexpr POINT kFirstPoint{30, 40};  // the slot's centre, the grid's first point
constexpr int kXSpacing = 150, kYSpacing = 33;
constexpr POINT kHome{40, 40};  // bare desktop
constexpr COLORREF kGrey = RGB(200, 200, 200);
constexpr COLORREF kGreen = RGB(48, 192, 64);

struct Figures {
    std::vector<double> toRead, toHandOver, toInjection, toDelivery;  // microseconds from the paint
    int exactRuns = 0;
};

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

// The system time at which the performance counter read `stamp`.
int64_t systemTimeOf(long long stamp, const PreciseClock& clock) {
    const int64_t now = clock.now();
    const long long counter = counterNow();
    return now - static_cast<int64_t>(counterToMicroseconds(counter - stamp) * 10.0);
}

struct WatchContext {
    ScreenWatch* watch;
    const PreciseClock* clock;
    bool handedOver = false;
    int64_t handedOverAt = 0;
};

// Starts `worker` looking with the context's watch, as 开始 does.
bool startWatch(platform::Watch& worker, WatchContext& context) {
    return worker.start([&context] { return context.watch->look(); },
                        [&context] {
                            context.handedOver = true;
                            context.handedOverAt = context.clock->now();
                            // Handled inside GetMessage, which would wait on: a posted message lets the loop see it.
                            PostMessageW(nullptr, WM_NULL, 0, 0);
                        });
}

// Pumps this thread's messages until the watch hands over or `limit` has passed.
bool waitForHandOver(const WatchContext& context, milliseconds limit) {
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(limit.count()), nullptr);
    MSG message;
    bool timedOut = false;
    while (!context.handedOver && !timedOut && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.wParam == timer) timedOut = true;
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
    return context.handedOver;
}

int64_t processCpuUnits() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto units = [](const FILETIME& t) {
        return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
    };
    return units(kernel) + units(user);
}

// The run, as the grid click command makes it once the change is seen.
std::optional<int64_t> clickRun(HWND target, const std::vector<POINT>& points, const PreciseClock& clock) {
    const EscapeHotkey escape;
    ClickRun run(escape.registered);
    run.stampFirstClick(clock);
    run.releaseStartPriorityAfterFirstClick();
    for (const POINT& p : points) {
        if (!run.click(target, p.x, p.y)) break;
    }
    run.finish();
    return run.firstClickTime();
}

void record(Figures& figures, const ClickRecorder& recorder, size_t before, const std::vector<POINT>& points,
            long long paint, int64_t paintTime, int64_t seen, std::optional<int64_t> firstClick) {
    std::vector<Event> events = e2e::clicksOf(recorder.waitForLog(before, 2 * points.size() + 1, milliseconds(3000)));
    if (exactClicks(events, points) == points.size()) ++figures.exactRuns;
    figures.toRead.push_back(static_cast<double>(seen - paintTime) / 10.0);
    if (firstClick) figures.toInjection.push_back(static_cast<double>(*firstClick - paintTime) / 10.0);
    if (!events.empty() && events.front().stamp)
        figures.toDelivery.push_back(counterToMicroseconds(*events.front().stamp - paint));
}

struct Watching {
    double cpuUnits = 0, wallUnits = 0;
    int64_t looks = 0;
};

void programTrial(Figures& figures, Watching& watching, const ClickRecorder& recorder, const std::vector<POINT>& points,
                  milliseconds delay) {
    const PreciseClock clock;
    ScreenWatch watch({recorder.window(), kFirstPoint, kXSpacing, kYSpacing}, clock);
    WatchContext context{&watch, &clock};
    const size_t before = recorder.log().size();
    warmPointerInput();
    platform::holdStartPriority(true);
    const int64_t cpuBefore = processCpuUnits(), started = clock.now();
    platform::Watch worker;
    if (!startWatch(worker, context)) return;
    Painter painter(recorder, delay);
    const bool fired = waitForHandOver(context, delay + milliseconds(3000));
    const int64_t cpuAfter = processCpuUnits(), ended = clock.now();
    // As the program: the worker, which has handed over, is joined after the run.
    std::optional<int64_t> firstClick;
    if (fired) firstClick = clickRun(recorder.window(), points, clock);
    worker.stop();
    platform::holdStartPriority(false);
    const std::optional<long long> paint = painter.join();
    if (!fired || !paint) return;
    watching.cpuUnits += static_cast<double>(cpuAfter - cpuBefore);
    watching.wallUnits += static_cast<double>(ended - started);
    watching.looks += watch.looks();
    const int64_t paintTime = systemTimeOf(*paint, clock);
    figures.toHandOver.push_back(static_cast<double>(context.handedOverAt - paintTime) / 10.0);
    record(figures, recorder, before, points, *paint, paintTime, watch.changeSeenAt(), firstClick);
}

// As the peers poll: one GetPixel on the screen DC for the point, then Sleep(10).
void peersTrial(Figures& figures, const ClickRecorder& recorder, const std::vector<POINT>& points, milliseconds delay) {
    const PreciseClock clock;
    const POINT point = recorder.onScreen(kFirstPoint);
    const ScopedGetDC screen(nullptr);
    const size_t before = recorder.log().size();
    const COLORREF first = GetPixel(screen, point.x, point.y);
    Painter painter(recorder, delay);
    const auto deadline = clock.now() + (delay.count() + 3000) * 10'000;
    bool seen = false;
    while (!seen && clock.now() < deadline) {
        seen = GetPixel(screen, point.x, point.y) != first;
        if (!seen) Sleep(10);
    }
    const int64_t seenAt = clock.now();
    std::optional<int64_t> firstClick;
    if (seen) firstClick = clickRun(recorder.window(), points, clock);
    const std::optional<long long> paint = painter.join();
    if (!seen || !paint) return;
    record(figures, recorder, before, points, *paint, systemTimeOf(*paint, clock), seenAt, firstClick);
}

// A watch through what must not fire it; whether it fired.
bool falseFireTrial(const ClickRecorder& recorder, int kind) {
    const PreciseClock clock;
    ScreenWatch watch({recorder.window(), kFirstPoint, kXSpacing, kYSpacing}, clock);
    WatchContext context{&watch, &clock};
    platform::Watch worker;
    if (!startWatch(worker, context)) return false;
    bool fired = waitForHandOver(context, milliseconds(600));  // the baseline taken
    const POINT slot = recorder.onScreen(kFirstPoint);
    if (!fired) {
        switch (kind) {
            case 0:  // the pointer on the slot, which lights up under it, then away
                e2e::movePointer(slot);
                fired = waitForHandOver(context, milliseconds(500));
                e2e::movePointer(kHome);
                break;
            case 1:  // a caret blinking through the square
                recorder.blinkCaret(true);
                fired = waitForHandOver(context, milliseconds(1200));
                recorder.blinkCaret(false);
                break;
            default: {  // another program's window dragged across the point
                const ClickRecorder passing({slot.x - 300, slot.y - 20, 200, 60});
                for (int x = slot.x - 300; x <= slot.x + 100 && !fired; x += 10) {
                    SetWindowPos(passing.window(), HWND_TOP, x, slot.y - 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
                    fired = waitForHandOver(context, milliseconds(15));
                }
                break;
            }
        }
    }
    if (!fired) fired = waitForHandOver(context, milliseconds(800));  // as they fade or go
    worker.stop();
    return fired;
}

void printRow(const char* name, const std::vector<double>& values) {
    std::printf("  %-52s %8.0f %8.0f %8.0f %8.0f\n", name, percentile(values, 0), percentile(values, 0.5),
                percentile(values, 0.95), percentile(values, 1));
}

}  // namespace

void screenTriggerBench(int trials) {
    const ClickRecorder recorder(kPlacement, {.timestamps = true, .slot = kSlot});
    const std::vector<POINT> points = gridRunPoints(kFirstPoint, kXSpacing, kYSpacing, 7, 5);
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delays(500, 1500);
    Figures program, peers;
    Watching watching;
    for (int i = 0; i < trials; ++i) {
        // Interleaved, so that neither gets a quieter machine.
        for (Figures* figures : {&program, &peers}) {
            e2e::movePointer(kHome);
            recorder.paintSlot(kGrey);
            const milliseconds delay(delays(random));
            if (figures == &program) {
                programTrial(program, watching, recorder, points, delay);
            } else {
                peersTrial(peers, recorder, points, delay);
            }
        }
    }
    e2e::movePointer(kHome);
    recorder.paintSlot(kGrey);
    int falseFires = 0;
    for (int i = 0; i < trials; ++i) falseFires += falseFireTrial(recorder, i % 3) ? 1 : 0;

    std::printf("\nscreen-triggered starts on the click recorder's slot: %d trials, %d and %d with every click exact\n",
                trials, program.exactRuns, peers.exactRuns);
    std::printf("from the paint, us: %61s %8s %8s %8s\n", "min", "median", "95th", "max");
    printRow("the program's watch: to the read that saw it", program.toRead);
    printRow("the program's watch: to the hand-over to the window's thread", program.toHandOver);
    printRow("the program's watch: to injection", program.toInjection);
    printRow("the program's watch: to delivery", program.toDelivery);
    printRow("the peers' loop (GetPixel, Sleep(10)): to the read", peers.toRead);
    printRow("the peers' loop: to injection", peers.toInjection);
    printRow("the peers' loop: to delivery", peers.toDelivery);
    const double seconds = watching.wallUnits / 1e7;
    std::printf("while watching: %.0f reads a second (goal: at least 500), %.1f %% of one core (goal: at most 10)\n",
                seconds > 0 ? static_cast<double>(watching.looks) / seconds : 0.0,
                watching.wallUnits > 0 ? 100.0 * watching.cpuUnits / watching.wallUnits : 0.0);
    const double programMedian = percentile(program.toInjection, 0.5);
    std::printf("screen trigger: false fires %d of %d (goal: 0)\n", falseFires, trials);
    std::printf("screen trigger: median paint to injection %.0f us, 95th percentile %.0f us (goal: at most 2000 and "
                "5000)\n",
                programMedian, percentile(program.toInjection, 0.95));
    std::printf("screen trigger: peers' loop / program, paint to injection: %.1f (goal: at least 10)\n",
                programMedian > 0 ? percentile(peers.toInjection, 0.5) / programMedian : 0.0);
}
