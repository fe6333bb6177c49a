#include "platform/keyboard.h"

namespace platform {

namespace {
// The one hotkey this program registers.
constexpr int kEscapeHotkeyId = 1;
}  // namespace

bool escapeKeyDown() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

void discardEscapeKeyMessages() {
    // PeekMessage filters by message, not by key: look at the first key
    // message, and take it only if it is Esc's (VK_ESCAPE is also the Esc
    // character of WM_CHAR).
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | PM_NOYIELD) &&
           message.wParam == VK_ESCAPE) {
        PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD);
    }
}

bool registerEscapeHotkey(HWND window) {
    // Windows before 7 ignore MOD_NOREPEAT; a repeat is then one more WM_HOTKEY, which stops nothing twice.
    return RegisterHotKey(window, kEscapeHotkeyId, MOD_NOREPEAT, VK_ESCAPE) != FALSE;
}

void unregisterEscapeHotkey(HWND window) { UnregisterHotKey(window, kEscapeHotkeyId); }

// The high word: what is in the queue now, not only what came since the last look.
bool hotkeyMessageWaiting() { return (HIWORD(GetQueueStatus(QS_HOTKEY)) & QS_HOTKEY) != 0; }

void discardHotkeyMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE | PM_NOYIELD)) {
    }
}

bool pressKey(uint16_t key) {
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        // The scan code too: some programs read it rather than the virtual key.
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

}  // namespace platform
