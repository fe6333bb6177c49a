#include "app/screen_trigger_model.h"

#include "app/start_time.h"
#include "platform/platform.h"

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
    if (events_.watchTick != nullptr) {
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
    if (events_.watchStarted != nullptr) {
        const std::optional<POINT> point = firstPointOnScreen(slot_);
        events_.watchStarted(point ? watchedSquare(*point, dpiAt(*point)) : RECT{});
    }
    if (!platform::startWatch(look, handOver, this)) {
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
    if (events_.watchEnded != nullptr) events_.watchEnded();
}

void ScreenTriggerModel::endWatch() {
    platform::stopWatch();
    platform::keepAwake(false);
    watching_ = false;
}

platform::WatchStep ScreenTriggerModel::look(void* self) {
    return static_cast<ScreenTriggerModel*>(self)->watch_->look();
}

// From whichever message loop runs: the dialog's, a menu's, a drag's. A
// menu's loop holds the mouse until it has returned, so the view runs once
// it is free.
void ScreenTriggerModel::handOver(void* self) {
    auto& model = *static_cast<ScreenTriggerModel*>(self);
    if (!model.watching_) return;
    model.view_.runWhenFree();
}

void ScreenTriggerModel::run() {
    if (!watching_ || ran_) return;
    // The worker has handed over and makes no look after that: it is joined
    // once the run is over, not before its first click.
    ran_ = true;
    if (events_.changed != nullptr) events_.changed(watch_->changeSeenAt(), *clock_);
    endWatch();
    if (events_.watchEnded != nullptr) events_.watchEnded();
    view_.close();
}
