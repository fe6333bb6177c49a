#pragma once
// The refresh start (到点刷新) apart from its window: a timed start that, at
// its moment, refreshes the target's page instead of clicking, watches the
// first grid point's cell, and starts the run as soon as the page shows the
// slot open; it refreshes again at the interval, until the deadline. The
// 定时点击 dialog offers it, and its model (start/timed_start_model.h) hands
// it the moment; the unit tests drive it through that model.
//
// The watch's worker waits out the moment itself, to the tenth of a
// millisecond, refreshes, reads the cell every millisecond, and makes the run
// on its own thread the moment the page is open, as the screen trigger does:
// no hand-over to the window's thread comes before the first click. Only when
// it cannot (a menu's or a drag's loop of the dialog holds the mouse, or the
// dialog lies over one of the run's points) is the run made on the window's
// thread, once the dialog has gone.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/precise_wait.h"
#include "platform/threads.h"
#include "start/page_refresher.h"
#include "start/refresh_settings.h"
#include "start/refresh_watch.h"
#include "start/run_starter.h"
#include "start/screen_watch.h"

// How long the refresh button's capture waits for the pointer, as 取坐标 does.
inline constexpr int64_t kButtonCaptureWait = 3 * kTimeUnitsPerSecond;

class RefreshStartModel {
public:
    RefreshStartModel(const WatchedSlot& slot, RefreshKept& kept, RunKeeper& ready, RunStarter& run,
                      PageRefresher& refresher);
    RefreshStartModel(const RefreshStartModel&) = delete;
    RefreshStartModel& operator=(const RefreshStartModel&) = delete;
    ~RefreshStartModel();  // a loop still on is ended

    // --- The choices, on the user-interface thread ---
    // What the dialog shows and the user changes: whether to refresh first,
    // how, and the three fields as typed. Kept while the program runs.
    RefreshKept& kept() { return kept_; }
    bool chosen() const { return kept_.on; }
    // What keeps 开始 from beginning with the choices as they are, or "".
    std::string problem() const;
    // 取刷新按钮: in three seconds, the window under the pointer must be
    // the target's or one inside it, and the pointer's place on it becomes
    // the refresh button.
    void captureButton();
    bool capturingButton() const { return captureDue_.has_value(); }
    // "刷新按钮 (612, 8)", the capture's countdown, or why none was taken.
    std::string buttonLine() const;
    // Where the button and the watched cell are on the screen now, for the
    // marks and for where the dialog goes; nothing when they cannot be told.
    std::optional<POINT> buttonOnScreen() const;
    std::optional<RECT> cellOnScreen() const;
    // The points the dialog must leave clear: the cell's corners and the button.
    std::vector<POINT> keptClearPoints() const;
    // What the user can put right while the start waits or watches: the
    // pointer in the first point's cell, a window over the point; or "".
    std::string warning() const;

    // --- The loop ---
    // The moment has nearly come (the timed start's hand-over): the watch
    // begins, and refreshes at `pcMoment`. `cue`: what the run's box says
    // of the start; `offset`: the clock shown, from the PC's. False, and
    // nothing begun, when no worker could be had.
    bool begin(int64_t pcMoment, const StartCue& cue, int64_t offset);
    bool looping() const { return looping_; }
    // "已刷新 3 次，正在等第一个点变" and the like.
    std::string loopLine() const;
    // Ten times a second while looping: the run kept ready.
    void tick(std::optional<RECT> dialog);
    // Said by the dialog as a menu's or a drag's loop of it begins and ends.
    void setMouseHeld(bool held);
    // Esc, the program's while it loops: true when it stopped a run being
    // made on the watch's thread; otherwise the caller ends the loop.
    bool stopRunOnWatch();
    // 取消 or Esc: no further refresh, no click; a run already begun on the
    // watch's thread is stopped before its next click and ends as runs do.
    void cancel();
    // The loop ended by itself (a run, or no run for a reason its box
    // gives): the dialog goes. Called on the user-interface thread.
    void onEnd(std::function<void()> ended) { ended_ = std::move(ended); }
    // The run was made on the watch's thread (even if 取消 stopped it).
    bool ran() const;
    // Once the dialog has gone: the run, when the watch's thread could not
    // make it.
    void runIfLeft();

private:
    enum class Outcome { none, ranOnWatch, leftForWindow, noRun };

    bool buttonTaken() const;  // for the target of this start
    void takeButton();

    platform::WatchStep look();  // on the watch's thread
    platform::WatchStep refresh(const RefreshWatch::Look& look);
    platform::WatchStep open(int64_t seenAt);
    platform::WatchStep endWith(Outcome outcome);
    void handOver();  // back on the window's thread
    StartCue cueNow(int64_t seenAt) const;
    std::string deadlineText(int32_t refreshes) const;

    WatchedSlot slot_;
    RefreshKept& kept_;
    RunKeeper& ready_;
    RunStarter& run_;
    PageRefresher& refresher_;
    std::function<void()> ended_;

    std::optional<int64_t> captureDue_;
    std::string buttonProblem_;
    std::string targetWarning_;  // what the run said of the target at the last tick

    // Set on the window's thread before the worker starts, read by it.
    RefreshSettings settings_;
    POINT button_{0, 0};
    int64_t moment_ = 0;
    int64_t offset_ = 0;
    StartCue cue_;
    std::optional<PreciseClock> clock_;
    std::optional<RefreshWatch> watch_;  // the worker's alone while it runs
    bool gotReady_ = false;              // the worker's too

    bool looping_ = false;
    std::atomic<int32_t> refreshes_{0};
    std::atomic<bool> mouseHeld_{false};
    std::atomic<bool> runningOnWatch_{false};
    std::atomic<bool> ranOnWatch_{false};
    std::atomic<RefreshRule::Seen> seen_{RefreshRule::Seen::nothing};
    // Written by the worker before it hands over, read after.
    Outcome outcome_ = Outcome::none;
    int64_t changeSeenAt_ = 0;
    platform::Watch worker_;
};
