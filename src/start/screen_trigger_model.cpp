#include "start/screen_trigger_model.h"

#include "core/display_dpi.h"
#include "platform/clocks_timers.h"
#include "platform/threads.h"
#include "start/start_time.h"

// A watch the dialog did not end itself is given up like a cancelled one.
ScreenTriggerModel::~ScreenTriggerModel() { cancel(); }

std::string ScreenTriggerModel::watchLine() const {
    return "第一个点 (" + std::to_string(slot_.offset.x) + ", " + std::to_string(slot_.offset.y) + ") 一变色就开始点击";
}

std::optional<uint32_t> ScreenTriggerModel::presentColour() {
    const std::optional<POINT> point = firstPointOnScreen(slot_);
    if (!point) return std::nullopt;
    const int32_t dpi = dpiAt(*point);
    const int32_t side = watchedSquareSide(dpi);
    if (!sampler_ || sampler_->width() != side) sampler_.emplace(side, side);
    const RECT square = watchedSquare(*point, dpi);
    const std::span<const uint32_t> pixels = sampler_->read({square.left, square.top});
    if (pixels.empty()) return std::nullopt;
    return meanColour(pixels);
}

std::string ScreenTriggerModel::colourLine(std::optional<uint32_t> colour) const {
    return "现在的颜色 " + (colour ? colourText(*colour) : std::string("-"));
}

std::string ScreenTriggerModel::stateLine() const {
    if (!watching_) {
        return failed_ ? "无法开始看住第一个点，请重试" : "按“开始”后看住第一个点；请把鼠标移开这个点";
    }
    std::string line = "正在看住第一个点，已等 " + formatTimeLeft(platform::systemTime() - watchingSince_);
    const std::string said = warning();
    if (!said.empty()) line += "\r\n" + said;
    return line;
}

// Said while watching; the watch goes on: the user can still put it right.
std::string ScreenTriggerModel::warning() const {
    if (!targetWarning_.empty()) return targetWarning_;
    const std::optional<POINT> point = firstPointOnScreen(slot_);
    if (!point) return {};
    if (firstPointCovered(slot_, *point)) return "第一个点被别的窗口挡住了";
    if (pointerInCell(slot_, *point).value_or(false)) return "鼠标在第一个点上，移开后才开始看";
    if (watch_ && watch_->unsettled()) return "第一个点一直在变，等它稳定后才开始看";
    return {};
}

std::optional<RECT> ScreenTriggerModel::dialogRect() const {
    return view_ != nullptr ? view_->outerRect() : std::nullopt;
}

bool ScreenTriggerModel::start() {
    if (watching_) return false;
    clock_.emplace();
    watch_.emplace(slot_, *clock_);
    watching_ = true;
    failed_ = false;
    ranOnWatch_ = false;
    watchingSince_ = platform::systemTime();
    platform::keepAwake(true);
    // Ready before the first look: a change seen at once finds the run ready.
    targetWarning_ = ready_.prepare(dialogRect());
    if (!worker_.start([this] { return look(); }, [this] { handOver(); })) {
        // No worker to watch with: nothing is watched, and the user is told.
        cancel();
        failed_ = true;
        return false;
    }
    return true;
}

void ScreenTriggerModel::tick() {
    if (watching_ && !runningOnWatch_.load(std::memory_order_acquire)) targetWarning_ = ready_.refresh(dialogRect());
}

void ScreenTriggerModel::setMouseHeld(bool held) {
    if (!held && watching_) {
        // The dialog may have been dragged over the run's points: the run
        // knows where it is now before the watch's thread may click again.
        targetWarning_ = ready_.refresh(dialogRect());
    }
    mouseHeld_.store(held, std::memory_order_release);
}

platform::WatchStep ScreenTriggerModel::look() {
    const platform::WatchStep step = watch_->look();
    if (!step.handOver || mouseHeld_.load(std::memory_order_acquire)) return step;
    runningOnWatch_.store(true, std::memory_order_release);
    ranOnWatch_.store(run_.run({watch_->changeSeenAt(), std::nullopt, std::nullopt}, *clock_, false),
                      std::memory_order_release);
    runningOnWatch_.store(false, std::memory_order_release);
    return step;
}

// From whichever message loop runs: the dialog's, a menu's, a drag's.
void ScreenTriggerModel::handOver() {
    if (!watching_) return;
    if (ranOnWatch_.load(std::memory_order_acquire)) {
        finishRun();
        return;
    }
    // A menu's or a drag's loop holds the mouse until it has returned, or the
    // dialog is in the way: the view runs once it is free.
    if (view_ != nullptr) view_->runWhenFree();
}

void ScreenTriggerModel::runNow() {
    if (!watching_ || ran_) return;
    run_.run({watch_->changeSeenAt(), std::nullopt, std::nullopt}, *clock_, true);
    finishRun();
}

void ScreenTriggerModel::finishRun() {
    ran_ = true;
    endWatch();
    if (view_ != nullptr) view_->close();
}

void ScreenTriggerModel::cancel() {
    if (!watching_) return;
    // 取消 pressed while the watch's thread clicks stops the run, as Esc does;
    // the watch ends once it has.
    if (runningOnWatch_.load(std::memory_order_acquire)) run_.stop();
    endWatch();
    // The watch's thread had begun the run before it was stopped: that run
    // is made, and ends as runs do.
    if (ranOnWatch_.load(std::memory_order_acquire)) ran_ = true;
}

void ScreenTriggerModel::escapePressed() {
    if (runningOnWatch_.load(std::memory_order_acquire)) {
        run_.stop();
    } else if (watching_ && view_ != nullptr) {
        view_->cancel();
    }
}

void ScreenTriggerModel::endWatch() {
    // The worker has handed over, or is stopped here: it makes no look after
    // this, and a run it began is over.
    worker_.stop();
    platform::keepAwake(false);
    watching_ = false;
    targetWarning_.clear();
    ready_.waitOver();
}
