#include "platform/display_scale.h"

#include "platform/win32/look_up.h"
#include "platform/win32/scoped_win.h"

namespace platform {

std::optional<uint32_t> dpiForWindow(HWND window) {
    // Windows 10 version 1607 and later.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = lookUp<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow == nullptr) return std::nullopt;
    return getDpiForWindow(window);
}

std::optional<uint32_t> dpiForMonitorAt(POINT point) {
    // In shcore.dll, which Windows 7 does not have: loaded from the system's
    // own folder only, and looked up once.
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = [] {
        const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const FARPROC found = shcore != nullptr ? GetProcAddress(shcore, "GetDpiForMonitor") : nullptr;
        return reinterpret_cast<GetDpiForMonitorFunction>(reinterpret_cast<void (*)()>(found));
    }();
    if (getDpiForMonitor == nullptr) return std::nullopt;
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the one the user's scale gives
    UINT x = 0, y = 0;
    if (FAILED(getDpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y))) {
        return std::nullopt;
    }
    return x;
}

std::optional<uint32_t> readSystemDpi() {
    const ScopedGetDC screen(nullptr);
    if (screen == nullptr) return std::nullopt;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    if (dpi <= 0) return std::nullopt;
    return static_cast<uint32_t>(dpi);
}

}  // namespace platform
