#pragma once
// The keyboard, as far as the program uses it: the one key that stops a run,
// Esc, read as a key state and claimed as a hotkey; and the one key it
// presses, F5, which reloads the page of a refresh start.

#include <cstdint>

#include "platform/win_types.h"

namespace platform {

inline constexpr uint16_t kKeyF5 = 0x74;  // VK_F5

// Esc held down at this moment (GetAsyncKeyState's high bit, not its
// "pressed since" bit, which every program shares). Handles no message.
bool escapeKeyDown();
// Takes the Esc key messages at the front of the thread's key messages out of
// its queue, leaving every other message where it is.
void discardEscapeKeyMessages();
// RegisterHotKey(window, ..., MOD_NOREPEAT, VK_ESCAPE): while registered, an
// Esc press reaches `window` as WM_HOTKEY and no other program sees it. False
// when another program already holds Esc so.
bool registerEscapeHotkey(HWND window);
void unregisterEscapeHotkey(HWND window);
// A WM_HOTKEY message waits in this thread's queue (GetQueueStatus). Handles
// no message.
bool hotkeyMessageWaiting();
// Takes every WM_HOTKEY message out of this thread's queue.
void discardHotkeyMessages();

// Presses and releases the key of virtual-key code `key` in one SendInput
// call: it goes to the foreground window's focus. False when the system did
// not insert both (the desktop is locked, or the foreground program has
// higher rights).
bool pressKey(uint16_t key);

}  // namespace platform
