#pragma once
// The keyboard, as far as the program listens to it: the one key that stops
// a run, Esc, read as a key state and claimed as a hotkey.

#include "platform/win_types.h"

namespace platform {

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

}  // namespace platform
