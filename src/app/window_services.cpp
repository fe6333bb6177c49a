#include "app/window_services.h"

#include "app/field_text.h"
#include "core/fatal_error.h"
#include "platform/boxes_memory.h"
#include "platform/clocks_timers.h"
#include "platform/keyboard.h"

namespace {

// A field outlives nothing: once the window is closed, touching one is fatal.
void requireWindow(const MainWindow& window, Control field, const char* message) {
    if (window.exists()) return;
    raiseFatal({0, message, kMainWindowId, controlId(field), WindowTags{}});
}

}  // namespace

int32_t WindowServices::readFieldInt(Control field) const {
    requireWindow(window_, field, "读取组件属性时发现指定窗口尚未载入");
    return fieldTextToInt(window_.fieldTextGbk(field));
}

void WindowServices::writeFieldInt(Control field, int32_t value) {
    requireWindow(window_, field, "修改组件属性时发现指定窗口尚未载入");
    window_.setFieldText(field, formatInt(value));
}

void WindowServices::showInfo(const std::string& text) const {
    platform::messageBox(text, "信息：", platform::BoxKind::information);
}

void WindowServices::showWarning(const std::string& text) const {
    platform::messageBox(text, "信息：", platform::BoxKind::warning);
}

void WindowServices::swallowEscapePress() const {
    // Up means up for a tenth of a second: a key state that flickers (as
    // Wine's does while it catches up with the X server's keyboard) must not
    // open the box while the key is still held.
    constexpr uint32_t kPollMs = 10;
    constexpr int kUpReadings = 10;
    for (int up = 0;;) {
        up = platform::escapeKeyDown() ? 0 : up + 1;
        if (up == kUpReadings) break;
        platform::sleep(kPollMs);
    }
    platform::discardEscapeKeyMessages();
}

bool WindowServices::claimEscapeKey() const {
    const HWND window = window_.handle();
    return window != nullptr && platform::registerEscapeHotkey(window);
}

void WindowServices::releaseEscapeKey() const {
    if (const HWND window = window_.handle()) platform::unregisterEscapeHotkey(window);
    platform::discardHotkeyMessages();
}

void WindowServices::delayWithEvents(int32_t ms) {
    if (ms <= 0) return;
    // Elapsed ticks, not a deadline: a deadline past the 32-bit wrap would
    // compare as already reached.
    const uint32_t start = platform::getTickCount();
    const auto wait = static_cast<uint32_t>(ms);
    // Busy, and pumping twice either side of each look at the clock, on purpose: the wait's pacing is kept exactly.
    for (;;) {
        window_.processPendingMessages();
        window_.processPendingMessages();
        if (platform::getTickCount() - start > wait) return;
        window_.processPendingMessages();
        window_.processPendingMessages();
    }
}
