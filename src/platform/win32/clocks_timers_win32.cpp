// The clocks, the blocking sleeps and the ticking timer (platform/clocks_timers.h);
// the alarm has a file of its own (alarm_win32.cpp).

#include "platform/clocks_timers.h"

#include <utility>

#include "platform/win32/high_resolution_timer.h"
#include "platform/win32/look_up.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/window_base.h"

namespace platform {

namespace {

using SystemTimeFunction = void(WINAPI*)(LPFILETIME);

// GetSystemTimePreciseAsFileTime: Windows 8 and later.
SystemTimeFunction preciseSystemTime() {
    static const auto precise = lookUp<SystemTimeFunction>(L"kernel32.dll", "GetSystemTimePreciseAsFileTime");
    return precise;
}

int64_t fromFileTime(const FILETIME& time) {
    return static_cast<int64_t>((uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

FILETIME toFileTime(int64_t time) {
    const auto value = static_cast<uint64_t>(time);
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// A waitable timer for sleepUntil, made once and never changed after: every
// sleep of the process may share it, since a sleep blocks its thread until
// the timer fires. Windows before 10 version 1803 refuses the high-resolution
// flag; there the timer is the ordinary one.
struct SleepTimer {
    ScopedHandle handle;
    bool highResolution = false;
};

const SleepTimer& sleepTimer() {
    static const SleepTimer timer = [] {
        SleepTimer made;
        made.handle = makeHighResolutionTimer();
        made.highResolution = bool(made.handle);
        if (!made.handle) made.handle.reset(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
        return made;
    }();
    return timer;
}

constexpr wchar_t kTickerClass[] = L"VostrelTicker";
constexpr UINT_PTR kTickTimer = 1;

}  // namespace

int64_t systemTime() {
    FILETIME now{};
    if (const SystemTimeFunction precise = preciseSystemTime()) {
        precise(&now);
    } else {
        GetSystemTimeAsFileTime(&now);
    }
    return fromFileTime(now);
}

bool systemTimeIsPrecise() { return preciseSystemTime() != nullptr; }

int64_t performanceCounter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

int64_t performanceFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

LocalTime localTimeOf(int64_t systemTime) {
    const FILETIME utc = toFileTime(systemTime);
    SYSTEMTIME universal{}, local{};
    if (!FileTimeToSystemTime(&utc, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
        return {};
    }
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

std::optional<int64_t> systemTimeOf(const LocalTime& local) {
    SYSTEMTIME localTime{};
    localTime.wYear = static_cast<WORD>(local.year);
    localTime.wMonth = static_cast<WORD>(local.month);
    localTime.wDay = static_cast<WORD>(local.day);
    localTime.wHour = static_cast<WORD>(local.hour);
    localTime.wMinute = static_cast<WORD>(local.minute);
    localTime.wSecond = static_cast<WORD>(local.second);
    localTime.wMilliseconds = static_cast<WORD>(local.millisecond);
    SYSTEMTIME universal{};
    FILETIME utc{};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &localTime, &universal) || !SystemTimeToFileTime(&universal, &utc)) {
        return std::nullopt;
    }
    return fromFileTime(utc);
}

uint32_t getTickCount() { return GetTickCount(); }

void sleep(uint32_t ms) { Sleep(ms); }

void sleepUntil(int64_t due) {
    // Relative to now: an absolute due time would follow a change of the
    // system clock, which for a wait this short is only a risk.
    const int64_t left = due - systemTime();
    if (left <= 0) return;
    const SleepTimer& timer = sleepTimer();
    LARGE_INTEGER dueTime{};
    dueTime.QuadPart = -left;  // negative: relative, in 100 ns units
    if (!timer.handle || !SetWaitableTimer(timer.handle.get(), &dueTime, 0, nullptr, nullptr, FALSE)) {
        Sleep(static_cast<DWORD>(left / 10'000));
        return;
    }
    WaitForSingleObject(timer.handle.get(), INFINITE);
}

bool sleepIsPrecise() { return sleepTimer().highResolution; }

// A timer of a message-only window of the thread: its WM_TIMER is handled by
// whichever message loop runs, and reaches this object through its window.
struct Ticker::Parts final : WindowBase {
    Parts() = default;
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() {
        if (hwnd() != nullptr) DestroyWindow(hwnd());
    }

    HWND window() { return messageOnlyWindow(kTickerClass); }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_TIMER || wParam != kTickTimer) return DefWindowProcW(hwnd(), message, wParam, lParam);
        // A copy: the tick may stop or restart the ticker, replacing what it runs.
        const std::function<void()> call = tick;
        if (call) call();
        return 0;
    }

    std::function<void()> tick;
};

Ticker::Ticker() : parts_(std::make_unique<Parts>()) {}

Ticker::~Ticker() = default;

bool Ticker::start(uint32_t intervalMs, std::function<void()> tick) {
    stop();
    const HWND window = parts_->window();
    if (window == nullptr || SetTimer(window, kTickTimer, intervalMs, nullptr) == 0) return false;
    parts_->tick = std::move(tick);
    return true;
}

void Ticker::stop() {
    if (parts_->hwnd() != nullptr) KillTimer(parts_->hwnd(), kTickTimer);
    parts_->tick = nullptr;
}

}  // namespace platform
