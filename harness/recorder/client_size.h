#pragma once
// The harness's test programs (the click recorder, the test page) are
// placed by their client area, which the tests click into by its pixels.

#include <windows.h>

// Makes `window`'s client area exactly `width` x `height`: its frame may
// differ from what AdjustWindowRectEx assumed (the frame's metrics grow with
// the DPI), so it is measured and the window resized by the difference.
inline void fitClientArea(HWND window, int width, int height) {
    RECT client{};
    GetClientRect(window, &client);
    if (client.right == width && client.bottom == height) return;
    RECT frame{};
    GetWindowRect(window, &frame);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                 frame.bottom - frame.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
