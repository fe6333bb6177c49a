#include "start/screen_watch.h"

#include <algorithm>

#include "core/display_dpi.h"
#include "core/wrapping.h"
#include "platform/pointer_input.h"
#include "platform/windows_rights.h"

using namespace screen_watch;

std::optional<POINT> firstPointOnScreen(const WatchedSlot& slot) {
    POINT origin{0, 0};  // with no target, the offsets are the screen's own
    if (slot.target != nullptr && !platform::clientToScreen(slot.target, origin)) return std::nullopt;
    return POINT{wrappingAdd(origin.x, slot.offset.x), wrappingAdd(origin.y, slot.offset.y)};
}

std::optional<bool> pointerInCell(const WatchedSlot& slot, POINT firstPoint, uint32_t orPassedWithinMs) {
    const std::optional<POINT> pointer = platform::getCursorPos();
    if (!pointer) return std::nullopt;
    const RECT cell = pointerCell(firstPoint, slot.xSpacing, slot.ySpacing);
    if (contains(cell, *pointer)) return true;
    if (orPassedWithinMs == 0) return false;
    POINT path[64];
    const size_t count = platform::recentPointerPositions(*pointer, orPassedWithinMs, path);
    return std::any_of(path, path + count, [&](POINT at) { return contains(cell, at); });
}

bool firstPointCovered(const WatchedSlot& slot, POINT firstPoint) {
    // With no target, whatever shows there is what the run clicks.
    if (slot.target == nullptr) return false;
    return platform::rootWindow(platform::windowFromPoint(firstPoint)) != platform::rootWindow(slot.target);
}

ScreenWatch::ScreenWatch(const WatchedSlot& slot, const PreciseClock& clock) : slot_(slot), clock_(clock), rule_(0) {}

platform::WatchStep ScreenWatch::look() {
    ++looks_;
    const std::optional<POINT> point = firstPointOnScreen(slot_);
    if (!point) {
        // Gone, or going: nothing there is the slot.
        rule_.read(clock_.now(), {}, false);
        return {false, kLookInterval};
    }
    POINT origin{wrappingSub(point->x, slot_.offset.x), wrappingSub(point->y, slot_.offset.y)};
    const bool moved = lastOrigin_ && (lastOrigin_->x != origin.x || lastOrigin_->y != origin.y);
    if (!lastOrigin_ || moved) {
        // The point may be on another monitor now, of another scale.
        const int32_t dpi = dpiAt(*point);
        if (!reader_ || dpi != dpi_) {
            dpi_ = dpi;
            const int32_t side = watchedSquareSide(dpi_);
            reader_.emplace(side, side);
            rule_ = TriggerRule(static_cast<size_t>(side) * static_cast<size_t>(side));
        }
    }
    lastOrigin_ = origin;
    const RECT square = watchedSquare(*point, dpi_);
    const int64_t before = clock_.now();
    const std::span<const uint32_t> pixels = reader_->read({square.left, square.top});
    const int64_t time = clock_.now();
    // A read that shows the change asks the conditions anew, so that a hover
    // or a covering window that has just come is never taken for it; the read
    // that confirms it, a fraction of a millisecond later, goes by that answer.
    const bool askAnew = !confirming_ && rule_.showsChange(pixels);
    const bool counts =
        !moved && !pixels.empty() && conditions_.clear(slot_, time, *point, askAnew, askAnew ? kPointerPassSpan : 0);
    const TriggerRule::Verdict verdict = rule_.read(time, pixels, counts, time - before);
    confirming_ = verdict == TriggerRule::Verdict::changing;
    unsettled_.store(rule_.unsettled(time), std::memory_order_relaxed);
    switch (verdict) {
        case TriggerRule::Verdict::fired:
            changeSeenAt_.store(time, std::memory_order_release);
            return {true, 0};
        case TriggerRule::Verdict::changing:
            return {false, kConfirmInterval};
        case TriggerRule::Verdict::unchanged:
        case TriggerRule::Verdict::notCounted:
            break;
    }
    return {false, kLookInterval};
}

bool ReadConditions::clear(const WatchedSlot& slot, int64_t time, POINT firstPoint, bool askAnew,
                           uint32_t orPassedWithinMs) {
    if (askAnew || !askedAt_ || time - *askedAt_ >= kConditionsInterval) {
        if (const std::optional<bool> inCell = pointerInCell(slot, firstPoint, orPassedWithinMs)) {
            pointerClear_ = !*inCell;
        }
        clear_ = pointerClear_.value_or(false) && !firstPointCovered(slot, firstPoint);
        askedAt_ = time;
    }
    return clear_;
}
