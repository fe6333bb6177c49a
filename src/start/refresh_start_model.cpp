#include "start/refresh_start_model.h"

#include "core/display_dpi.h"
#include "core/wrapping.h"
#include "platform/clocks_timers.h"
#include "platform/pointer_input.h"
#include "platform/windows_rights.h"
#include "start/start_time.h"

namespace {

// A look a millisecond after the last began: the screen trigger's pace.
constexpr int64_t kLookInterval = kTimeUnitsPerMs;
// The last stretch before the moment is waited out in one look, spinning,
// so that the first refresh goes at the moment and not at the next look.
constexpr int64_t kSpinLead = 20 * kTimeUnitsPerMs;
// So is the last stretch before an open look will have held: the run then
// starts on the read at that time, not at the next look after it. Longer
// than a look's wait can be late under Wine, which rounds it up to a whole
// millisecond.
constexpr int64_t kHoldSpinLead = 3 * kTimeUnitsPerMs;
// Between refreshes, a little more than the interval: a key or a click can
// take a few milliseconds longer to reach the page one time than the next,
// and the page (and its server) must never see two closer than the interval.
constexpr int64_t kIntervalMargin = 20 * kTimeUnitsPerMs;

std::string pointText(POINT point) { return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")"; }

}  // namespace

RefreshStartModel::RefreshStartModel(const WatchedSlot& slot, RefreshKept& kept, RunKeeper& ready, RunStarter& run,
                                     PageRefresher& refresher)
    : slot_(slot), kept_(kept), ready_(ready), run_(run), refresher_(refresher) {}

RefreshStartModel::~RefreshStartModel() { cancel(); }

bool RefreshStartModel::buttonTaken() const { return kept_.button && kept_.button->target == slot_.target; }

std::string RefreshStartModel::problem() const {
    if (!kept_.on) return {};
    if (captureDue_) return "正在取刷新按钮，请稍候";
    const RefreshFields fields = readRefreshFields(kept_.way, kept_.intervalText, kept_.deadlineText, kept_.stableText);
    if (!fields.settings) return fields.error;
    if (kept_.way == RefreshWay::clickButton && !buttonTaken()) return "请先按“取刷新按钮”取得页面上的刷新按钮";
    return {};
}

void RefreshStartModel::captureButton() {
    captureDue_ = platform::systemTime() + kButtonCaptureWait;
    buttonProblem_.clear();
}

// The pointer's place is the button's when it is on the target's window or
// one inside it: a click there refreshes the target's page, not another's.
void RefreshStartModel::takeButton() {
    captureDue_.reset();
    const std::optional<POINT> pointer = platform::getCursorPos();
    const HWND root = platform::rootWindow(slot_.target);
    POINT origin{0, 0};
    if (!pointer || root == nullptr || platform::rootWindow(platform::windowFromPoint(*pointer)) != root ||
        !platform::clientToScreen(slot_.target, origin)) {
        buttonProblem_ = "鼠标下不是目标窗口，没有取到刷新按钮：它须在目标窗口里";
        return;
    }
    kept_.button = RefreshButton{slot_.target, {wrappingSub(pointer->x, origin.x), wrappingSub(pointer->y, origin.y)}};
}

std::string RefreshStartModel::buttonLine() const {
    if (captureDue_) {
        return "请在 3 秒内把鼠标放到刷新按钮上，还有 " + formatTimeLeft(*captureDue_ - platform::systemTime());
    }
    if (!buttonProblem_.empty()) return buttonProblem_;
    if (buttonTaken()) return "刷新按钮 " + pointText(kept_.button->offset);
    return "刷新按钮：还没有取";
}

std::optional<POINT> RefreshStartModel::buttonOnScreen() const {
    if (!buttonTaken() || kept_.way != RefreshWay::clickButton) return std::nullopt;
    POINT origin{0, 0};
    if (!platform::clientToScreen(slot_.target, origin)) return std::nullopt;
    return POINT{wrappingAdd(origin.x, kept_.button->offset.x), wrappingAdd(origin.y, kept_.button->offset.y)};
}

std::optional<RECT> RefreshStartModel::cellOnScreen() const {
    const std::optional<POINT> point = firstPointOnScreen(slot_);
    if (!point) return std::nullopt;
    return watchedCell(*point, slot_.xSpacing, slot_.ySpacing, dpiAt(*point));
}

std::vector<POINT> RefreshStartModel::keptClearPoints() const {
    std::vector<POINT> points;
    // A dialog at least as large as the cell covers part of it only if it
    // covers one of its corners.
    if (const std::optional<RECT> cell = cellOnScreen()) {
        const int32_t right = wrappingSub(cell->right, 1), bottom = wrappingSub(cell->bottom, 1);
        points.insert(points.end(),
                      {{cell->left, cell->top}, {right, cell->top}, {cell->left, bottom}, {right, bottom}});
    }
    if (const std::optional<POINT> button = buttonOnScreen()) points.push_back(*button);
    return points;
}

std::string RefreshStartModel::warning() const {
    const std::optional<POINT> point = firstPointOnScreen(slot_);
    if (!point) return {};
    if (firstPointCovered(slot_, *point)) return "第一个点被别的窗口挡住了，看不到页面";
    if (pointerInCell(slot_, *point).value_or(false)) return "鼠标在第一个点上，请移开";
    return {};
}

bool RefreshStartModel::begin(int64_t pcMoment, const StartCue& cue, int64_t offset) {
    const RefreshFields fields = readRefreshFields(kept_.way, kept_.intervalText, kept_.deadlineText, kept_.stableText);
    if (looping_ || !fields.settings) return false;
    settings_ = *fields.settings;
    button_ = buttonTaken() ? kept_.button->offset : POINT{0, 0};
    moment_ = pcMoment;
    cue_ = cue;
    offset_ = offset;
    clock_.emplace();
    watch_.emplace(
        slot_, *clock_,
        RefreshRule::Settings{
            pcMoment, settings_.intervalS > 0 ? settings_.intervalS * kTimeUnitsPerSecond + kIntervalMargin : 0,
            pcMoment + settings_.deadlineS * kTimeUnitsPerSecond, settings_.stableMs * kTimeUnitsPerMs});
    refreshes_ = 0;
    gotReady_ = false;
    seen_ = RefreshRule::Seen::nothing;
    ranOnWatch_ = false;
    outcome_ = Outcome::none;
    looping_ = true;
    // From now until the first click, the worker must not wait for the scheduler.
    ready_.holdPriorityUntilRun();
    if (!worker_.start([this] { return look(); }, [this] { handOver(); })) {
        looping_ = false;
        watch_.reset();
        return false;
    }
    return true;
}

platform::WatchStep RefreshStartModel::look() {
    if (!gotReady_) {
        gotReady_ = true;
        refresher_.getReady(settings_.way);
    }
    if (watch_->refreshes() == 0) {
        const int64_t now = clock_->now();
        // Esc held gives the moment up: the window ends the loop on its press.
        if (now < moment_ && moment_ - now <= kSpinLead && !waitUntilDue(moment_)) return {false, kLookInterval};
    } else if (const std::optional<int64_t> opensAt = watch_->opensAt()) {
        if (*opensAt - clock_->now() <= kHoldSpinLead) {
            // Whether the read that completes the hold counts is asked before it.
            watch_->askConditionsNow();
            while (clock_->now() < *opensAt) {
            }
        }
    }
    const RefreshWatch::Look seen = watch_->look();
    seen_.store(watch_->seen(), std::memory_order_relaxed);
    // From the moment on, a target that has gone or been minimized is
    // refused at once, as a run would be, whether its cell can be seen or
    // not; a refresh judges it itself.
    const bool unrefreshedSinceMoment = watch_->refreshes() == 0 && seen.time >= moment_;
    if (unrefreshedSinceMoment && seen.verdict != RefreshRule::Verdict::refresh && run_.refusedNow()) {
        return open(seen.time);
    }
    switch (seen.verdict) {
        case RefreshRule::Verdict::refresh:
            return refresh(seen);
        case RefreshRule::Verdict::open:
            return open(seen.time);
        case RefreshRule::Verdict::deadline:
            run_.endWithoutRun(deadlineText(watch_->refreshes()));
            return endWith(Outcome::noRun);
        case RefreshRule::Verdict::waiting:
        case RefreshRule::Verdict::watching:
            break;
    }
    return {false, kLookInterval};
}

platform::WatchStep RefreshStartModel::refresh(const RefreshWatch::Look& look) {
    // The target is judged as for any run before its page is touched: one
    // gone, replaced, minimized or run as administrator gets the run's own
    // refusal, and no refresh.
    if (run_.refusedNow()) return open(look.time);
    // A click now would end the dialog's menu or drag instead: once it has gone.
    if (settings_.way == RefreshWay::clickButton && mouseHeld_.load(std::memory_order_acquire)) {
        return {false, kLookInterval};
    }
    const int32_t done = watch_->refreshes();
    switch (refresher_.refreshPage(settings_.way, button_)) {
        case PageRefresh::done:
            watch_->refreshed(clock_->now());
            refreshes_.store(watch_->refreshes(), std::memory_order_relaxed);
            return {false, kLookInterval};
        case PageRefresh::notInFront:
            run_.endWithoutRun("没能把目标窗口调到最前面，没有按 F5，也没有点击（刷新了 " + std::to_string(done) +
                               " 次）。");
            return endWith(Outcome::noRun);
        case PageRefresh::refused:
            break;
    }
    run_.endWithoutRun(std::string(settings_.way == RefreshWay::pressF5 ? "系统拒绝了模拟按键" : "系统拒绝了模拟点击") +
                       "，没有刷新，也没有点击（刷新了 " + std::to_string(done) + " 次）。");
    return endWith(Outcome::noRun);
}

platform::WatchStep RefreshStartModel::open(int64_t seenAt) {
    changeSeenAt_ = seenAt;
    // A menu's or a drag's loop holds the mouse until it has returned: the
    // window's thread ends it and makes the run.
    if (mouseHeld_.load(std::memory_order_acquire)) return endWith(Outcome::leftForWindow);
    runningOnWatch_.store(true, std::memory_order_release);
    const bool made = run_.run(cueNow(seenAt), *clock_, false);
    ranOnWatch_.store(made, std::memory_order_release);
    runningOnWatch_.store(false, std::memory_order_release);
    return endWith(made ? Outcome::ranOnWatch : Outcome::leftForWindow);
}

platform::WatchStep RefreshStartModel::endWith(Outcome outcome) {
    outcome_ = outcome;
    return {true, 0};
}

// From whichever message loop runs: the dialog's, a menu's, a drag's.
void RefreshStartModel::handOver() {
    if (!looping_) return;
    worker_.stop();
    looping_ = false;
    if (ended_) ended_();
}

void RefreshStartModel::tick(std::optional<RECT> dialog) {
    if (captureDue_ && platform::systemTime() >= *captureDue_) takeButton();
    if (looping_ && !runningOnWatch_.load(std::memory_order_acquire)) targetWarning_ = ready_.refresh(dialog);
}

void RefreshStartModel::setMouseHeld(bool held) { mouseHeld_.store(held, std::memory_order_release); }

bool RefreshStartModel::stopRunOnWatch() {
    if (!runningOnWatch_.load(std::memory_order_acquire)) return false;
    run_.stop();
    return true;
}

void RefreshStartModel::cancel() {
    captureDue_.reset();
    if (!looping_) return;
    stopRunOnWatch();
    // The worker is stopped here: no refresh and no click after this; a
    // run it had begun is over, and ends as runs do.
    worker_.stop();
    looping_ = false;
    outcome_ = ranOnWatch_.load(std::memory_order_acquire) ? Outcome::ranOnWatch : Outcome::none;
}

bool RefreshStartModel::ran() const { return outcome_ == Outcome::ranOnWatch; }

void RefreshStartModel::runIfLeft() {
    if (outcome_ != Outcome::leftForWindow) return;
    outcome_ = Outcome::none;
    run_.run(cueNow(changeSeenAt_), *clock_, true);
}

StartCue RefreshStartModel::cueNow(int64_t seenAt) const {
    StartCue cue = cue_;
    cue.refresh = RefreshCue{watch_->refreshes(), seenAt};
    return cue;
}

std::string RefreshStartModel::loopLine() const {
    const int32_t refreshes = refreshes_.load(std::memory_order_relaxed);
    const int64_t now = platform::systemTime();
    if (refreshes == 0) return now < moment_ ? "马上刷新" : "看不清第一个点，能看清时就刷新";
    std::string line = "已刷新 " + std::to_string(refreshes) + " 次，";
    switch (seen_.load(std::memory_order_relaxed)) {
        case RefreshRule::Seen::blank:
            line += "页面还是空白，正在等它载入";
            break;
        case RefreshRule::Seen::changing:
            line += "第一个点在变，等它稳定";
            break;
        case RefreshRule::Seen::nothing:
        case RefreshRule::Seen::closed:
            line += "正在等第一个点变";
            break;
    }
    const int64_t deadline = moment_ + settings_.deadlineS * kTimeUnitsPerSecond;
    line += "，最多再等 " + formatTimeLeft(deadline - now);
    if (!targetWarning_.empty()) return line + "\r\n" + targetWarning_;
    const std::string said = warning();
    return said.empty() ? line : line + "\r\n" + said;
}

std::string RefreshStartModel::deadlineText(int32_t refreshes) const {
    const int64_t deadline = moment_ + offset_ + settings_.deadlineS * kTimeUnitsPerSecond;
    return "到 " + formatTimeOfDay(localTimeOfDay(deadline), 3) + " 仍未开放，没有点击（刷新了 " +
           std::to_string(refreshes) + " 次）";
}
