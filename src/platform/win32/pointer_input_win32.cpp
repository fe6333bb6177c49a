#include "platform/pointer_input.h"

#include <cstdint>

namespace platform {

std::optional<POINT> getCursorPos() {
    POINT point{0, 0};
    if (!GetCursorPos(&point)) return std::nullopt;
    return point;
}

void setCursorPos(int32_t x, int32_t y) { SetCursorPos(x, y); }

size_t recentPointerPositions(POINT now, uint32_t ms, std::span<POINT> out) {
    // The record keeps display points as 16 bits: a point left of or above
    // the primary monitor is asked for, and comes back, as its low 16 bits.
    MOUSEMOVEPOINT from{};
    from.x = now.x & 0xFFFF;
    from.y = now.y & 0xFFFF;
    MOUSEMOVEPOINT path[64];
    int count = GetMouseMovePointsEx(sizeof(MOUSEMOVEPOINT), &from, path, 64, GMMP_USE_DISPLAY_POINTS);
    if (count < 0 && (now.x < 0 || now.y < 0)) {
        // Wine keeps them as they are.
        from.x = now.x;
        from.y = now.y;
        count = GetMouseMovePointsEx(sizeof(MOUSEMOVEPOINT), &from, path, 64, GMMP_USE_DISPLAY_POINTS);
    }
    if (count <= 0) return 0;
    const DWORD tick = GetTickCount();
    size_t written = 0;
    for (int i = 0; i < count && written < out.size(); ++i) {
        out[written++] = {static_cast<int16_t>(path[i].x & 0xFFFF), static_cast<int16_t>(path[i].y & 0xFFFF)};
        // Came there before the span began: where it was when it did.
        if (tick - path[i].time > ms) break;
    }
    return written;
}

Desktop virtualDesktop() {
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<RECT> monitorRects() {
    std::vector<RECT> monitors;
    const MONITORENUMPROC collect = [](HMONITOR, HDC, LPRECT rect, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(list)->push_back(*rect);
        return TRUE;
    };
    if (!EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&monitors)) || monitors.empty()) {
        monitors.assign({RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}});
    }
    return monitors;
}

bool mouseButtonsSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

size_t sendMouseInput(const MouseInput* inputs, size_t count) {
    // On the stack: a click sends two inputs and must not allocate between clicks.
    constexpr size_t kBatch = 8;
    size_t inserted = 0;
    for (size_t done = 0; done < count;) {
        INPUT batch[kBatch] = {};
        const size_t n = count - done < kBatch ? count - done : kBatch;
        for (size_t i = 0; i < n; ++i) {
            batch[i].type = INPUT_MOUSE;
            batch[i].mi.dx = inputs[done + i].dx;
            batch[i].mi.dy = inputs[done + i].dy;
            batch[i].mi.dwFlags = inputs[done + i].flags;
        }
        const UINT accepted = SendInput(static_cast<UINT>(n), batch, sizeof(INPUT));
        inserted += accepted;
        if (accepted < n) break;  // refused: what follows must not go in without it
        done += n;
    }
    return inserted;
}

}  // namespace platform
