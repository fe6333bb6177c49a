/*
 * Builds SendInput records for keys and the mouse and injects them. Key records carry both the
 * virtual key and its scan code. Mouse records carry an absolute position normalised over the
 * virtual desktop, so each names its own pixel rather than relying on where the pointer was.
 * HeldKey owns a thread that repeats the key-down until release() sets its event, then sends a
 * single key-up. clickButton splits a click into press and release around a wait on the button's
 * mouse capture.
 */
#include "support/input.h"

#include <vector>

#include "pointer/absolute_position.h"
#include "support/desktop.h"

namespace e2e {

namespace {

INPUT keyInput(WORD key, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The scan code is taken from the virtual key as the current keyboard layout maps it.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

}  // namespace

INPUT mouseInput(POINT screen, const platform::Desktop& desktop, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = normalizedCoordinate(screen.x, desktop.left, desktop.width);
    input.mi.dy = normalizedCoordinate(screen.y, desktop.top, desktop.height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | flags;
    return input;
}

void pressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (const WORD modifier : modifiers) inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    // Modifiers go up in reverse order: {VK_CONTROL, VK_SHIFT} goes down Ctrl, Shift and up Shift,
    // Ctrl.
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier) {
        inputs.push_back(keyInput(*modifier, true));
    }
    // A single SendInput call keeps the whole sequence together in the input stream.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HeldKey::HeldKey(WORD key)
    : key_(key), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_(CreateThread(nullptr, 0, repeat, this, 0, nullptr)) {}

HeldKey::~HeldKey() { release(); }

DWORD WINAPI HeldKey::repeat(void* self) {
    auto* held = static_cast<HeldKey*>(self);
    INPUT down = keyInput(held->key_, false);
    do {
        SendInput(1, &down, sizeof(INPUT));
    } while (WaitForSingleObject(held->stop_.get(), 5) == WAIT_TIMEOUT);
    return 0;
}

void HeldKey::release() {
    // A second call, such as the destructor's after an explicit release, does nothing.
    if (!thread_) return;
    SetEvent(stop_.get());
    // Waiting for the thread first ensures no repeated key-down can follow the key-up.
    WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
    stop_.reset();
    INPUT up = keyInput(key_, true);
    SendInput(1, &up, sizeof(INPUT));
}

void click(POINT screen) {
    const platform::Desktop desktop = platform::virtualDesktop();
    INPUT inputs[] = {
        mouseInput(screen, desktop, 0),
        mouseInput(screen, desktop, MOUSEEVENTF_LEFTDOWN),
        mouseInput(screen, desktop, MOUSEEVENTF_LEFTUP),
    };
    SendInput(static_cast<UINT>(std::size(inputs)), inputs, sizeof(INPUT));
}

bool clickWindow(HWND window) {
    const POINT target = centre(windowRect(window));
    // WindowFromPoint must name this very window, so any window over the centre, a child included,
    // prevents the click.
    if (WindowFromPoint(target) != window) return false;
    click(target);
    return true;
}

ButtonClick clickButton(HWND button, milliseconds limit) {
    const POINT at = centre(windowRect(button));
    const DWORD thread = threadOf(button);
    // If the button already held the capture, the wait would succeed without the press, so no
    // input is sent.
    if (WindowFromPoint(at) != button || !IsWindowEnabled(button) || captureWindow(thread) == button) {
        return {ButtonClick::Outcome::notShown};
    }
    const platform::Desktop desktop = platform::virtualDesktop();
    INPUT press[] = {mouseInput(at, desktop, 0), mouseInput(at, desktop, MOUSEEVENTF_LEFTDOWN)};
    SendInput(static_cast<UINT>(std::size(press)), press, sizeof(INPUT));
    const HWND capture =
        waitForValue([&] { return captureWindow(thread); }, [&](HWND now) { return now == button; }, limit);
    // The release goes in whether or not the capture came, so no button is left down.
    INPUT release = mouseInput(at, desktop, MOUSEEVENTF_LEFTUP);
    SendInput(1, &release, sizeof(INPUT));
    if (capture != button) return {ButtonClick::Outcome::pressMissed, capture};
    return {ButtonClick::Outcome::clicked};
}

POINT cursorPosition() {
    POINT position{0, 0};
    GetCursorPos(&position);
    return position;
}

POINT waitForPointerAt(POINT screen, milliseconds limit) {
    return waitForValue([] { return cursorPosition(); }, [&](POINT now) { return samePoint(now, screen); }, limit);
}

bool movePointer(POINT screen, milliseconds limit) {
    SetCursorPos(screen.x, screen.y);
    // Right after a move the system may still report the old position for a
    // moment.
    return samePoint(waitForPointerAt(screen, limit), screen);
}

}  // namespace e2e
