#include "platform/pointer_input.h"

namespace platform {

std::optional<POINT> getCursorPos() {
    POINT point{0, 0};
    if (!GetCursorPos(&point)) return std::nullopt;
    return point;
}

void setCursorPos(int32_t x, int32_t y) { SetCursorPos(x, y); }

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
