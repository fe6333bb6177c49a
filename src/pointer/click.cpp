#include "pointer/click.h"

#include <utility>

#include "core/wrapping.h"
#include "platform/keyboard.h"
#include "platform/threads.h"
#include "pointer/absolute_position.h"
#include "pointer/geometry.h"
#include "pointer/home_keeper.h"
#include "pointer/screen_area.h"

namespace {

constexpr uint32_t kAbsoluteMove = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;

POINT screenPoint(HWND window, int32_t x, int32_t y) {
    const POINT base = offsetOrigin(window);
    return {wrappingAdd(base.x, x), wrappingAdd(base.y, y)};
}

platform::MouseInput absoluteInput(const platform::Desktop& desktop, POINT at, uint32_t flags) {
    return {normalizedCoordinate(at.x, desktop.left, desktop.width),
            normalizedCoordinate(at.y, desktop.top, desktop.height), kAbsoluteMove | flags};
}

// With swapped buttons the primary (left-hand) click is the right physical button.
uint32_t primaryButtonFlags() {
    return platform::mouseButtonsSwapped() ? MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP
                                           : MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP;
}

}  // namespace

void moveCursorTo(HWND window, int32_t x, int32_t y) {
    const POINT target = screenPoint(window, x, y);
    platform::setCursorPos(target.x, target.y);
}

ClickRunSetup readClickRunSetup() {
    return {primaryButtonFlags(), cursorPosition(), platform::virtualDesktop(), platform::monitorRects()};
}

ClickRun::ClickRun(ClickRunSetup setup, EscapeSignals escape) : setup_(std::move(setup)), escape_(escape) {}

ClickRun::ClickRun(bool escapeIsHotkey) : ClickRun(readClickRunSetup(), {escapeIsHotkey, nullptr}) {}

// No look handles a message: nothing may run between two clicks.
bool ClickRun::escapePressed() const {
    if (escape_.stop != nullptr && escape_.stop->load(std::memory_order_acquire)) return true;
    return platform::escapeKeyDown() || (escape_.hotkeyOnThisThread && platform::hotkeyMessageWaiting());
}

bool ClickRun::click(HWND window, int32_t x, int32_t y) {
    if (end_ != End::completed) return false;
    if (escapePressed()) {
        end_ = End::stoppedByEscape;
        return false;
    }
    const POINT at = screenPoint(window, x, y);
    if (!onAnyMonitor(at, setup_.monitors)) {
        ++pointsSkipped_;
        return true;
    }
    const platform::MouseInput inputs[] = {
        absoluteInput(setup_.desktop, at, setup_.buttonFlags),
        absoluteInput(setup_.desktop, setup_.home, 0),
    };
    size_t inserted = 0;
    if (clicksMade_ == 0 && stampClock_ != nullptr) {
        // A timed run's first click goes in on its own and is timed before
        // its move back: under Wine every input that moves the pointer waits
        // for its warp of the X pointer, so a time read after both would add
        // the move back's warp, often a millisecond, to when the click went in.
        inserted = platform::sendMouseInput(inputs, 1);
        if (inserted == 1) {
            firstClickTime_ = stampClock_->now();
            releaseStartPriority();
            inserted += platform::sendMouseInput(inputs + 1, 1);
        }
    } else {
        inserted = platform::sendMouseInput(inputs, 2);
    }
    // The press and release travel in the first input: once it is in, the
    // click is made, even if its move back was refused.
    if (inserted >= 1) ++clicksMade_;
    releaseStartPriority();
    if (inserted < 2) {
        end_ = End::refused;
        return false;
    }
    return true;
}

void ClickRun::releaseStartPriority() {
    if (!releasePriority_) return;
    releasePriority_ = false;
    platform::holdStartPriority(false);
}

void ClickRun::finish() {
    releaseStartPriority();
    const POINT beside = aside();
    moveCursorTo(nullptr, beside.x, beside.y);
    moveCursorTo(nullptr, setup_.home.x, setup_.home.y);
}

POINT ClickRun::aside() const { return asideOf(setup_.home, setup_.monitors); }
