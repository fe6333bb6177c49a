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
    if (events_.watchTick) {
        const std::string aboutTheTarget = events_.watchTick();
        if (!aboutTheTarget.empty()) return aboutTheTarget;
    }
    const std::optional<POINT> point = firstPointOnScreen(slot_);
    if (!point) return {};
    if (firstPointCovered(slot_, *point)) return "第一个点被别的窗口挡住了";
    if (pointerInCell(slot_, *point).value_or(false)) return "鼠标在第一个点上，移开后才开始看";
    return {};
}

bool ScreenTriggerModel::start() {
    if (watching_) return false;
    clock_.emplace();
    watch_.emplace(slot_, *clock_);
    watching_ = true;
    failed_ = false;
    watchingSince_ = platform::systemTime();
    platform::keepAwake(true);
    if (events_.watchStarted) {
        const std::optional<POINT> point = firstPointOnScreen(slot_);
        events_.watchStarted(point ? watchedSquare(*point, dpiAt(*point)) : RECT{});
    }
    if (!worker_.start([this] { return watch_->look(); }, [this] { handOver(); })) {
        // No worker to watch with: nothing is watched, and the user is told.
        cancel();
        failed_ = true;
        return false;
    }
    return true;
}

void ScreenTriggerModel::cancel() {
    if (!watching_) return;
    endWatch();
    if (events_.watchEnded) events_.watchEnded();
}

void ScreenTriggerModel::endWatch() {
    worker_.stop();
    platform::keepAwake(false);
    watching_ = false;
}

// From whichever message loop runs: the dialog's, a menu's, a drag's. A
// menu's loop holds the mouse until it has returned, so the view runs once
// it is free.
void ScreenTriggerModel::handOver() {
    if (!watching_) return;
    view_.runWhenFree();
}

void ScreenTriggerModel::run() {
    if (!watching_ || ran_) return;
    // The worker has handed over and makes no look after that: it is joined
    // once the run is over, not before its first click.
    ran_ = true;
    if (events_.changed) events_.changed(watch_->changeSeenAt(), *clock_);
    endWatch();
    if (events_.watchEnded) events_.watchEnded();
    view_.close();
}
