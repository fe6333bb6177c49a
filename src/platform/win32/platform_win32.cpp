#include "platform/platform.h"

#include <iterator>
#include <optional>
#include <vector>

#include "platform/win32/high_resolution_timer.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/text_win32.h"

namespace platform {

namespace {

UINT boxStyle(BoxKind kind) {
    switch (kind) {
        case BoxKind::information:
            return MB_OK | MB_TASKMODAL;
        case BoxKind::warning:
            return MB_OK | MB_TASKMODAL | MB_ICONWARNING;
        case BoxKind::error:
            break;
    }
    return MB_OK | MB_ICONERROR;
}

std::optional<uint32_t> tokenIntegrityLevel(HANDLE token) {
    // A mandatory label is a SID whose last sub-authority is the level; room
    // for any SID the system could hand back.
    alignas(TOKEN_MANDATORY_LABEL) BYTE buffer[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof(buffer), &size)) return std::nullopt;
    const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
    const UCHAR subAuthorities = *GetSidSubAuthorityCount(sid);
    if (subAuthorities == 0) return std::nullopt;
    return *GetSidSubAuthority(sid, subAuthorities - 1u);
}

// A function of a system DLL that only some Windows versions have, looked up
// rather than imported so that the program still starts on Windows 7.
template <typename Function>
Function lookUp(const wchar_t* dll, const char* name) {
    const HMODULE module = GetModuleHandleW(dll);
    const FARPROC found = module != nullptr ? GetProcAddress(module, name) : nullptr;
    // Through void(*)(), the one function pointer type any other converts from without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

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

// A waitable timer for sleepUntil, made once. Windows before 10 version 1803
// refuses the high-resolution flag; there the timer is the ordinary one.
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

}  // namespace

std::optional<POINT> getCursorPos() {
    POINT point{0, 0};
    if (!GetCursorPos(&point)) return std::nullopt;
    return point;
}

HWND windowFromPoint(POINT screenPoint) { return WindowFromPoint(screenPoint); }

bool clientToScreen(HWND window, POINT& point) { return ClientToScreen(window, &point) != FALSE; }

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

namespace {
// The one hotkey this program registers, on its main window.
constexpr int kEscapeHotkeyId = 1;
}  // namespace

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

uint32_t windowProcessId(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

std::optional<WindowIdentity> windowIdentity(HWND window) {
    if (window == nullptr) return std::nullopt;
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    // The longest class name the system keeps is 256 characters.
    wchar_t name[257] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    if (threadId == 0 || length == 0) return std::nullopt;
    return WindowIdentity{processId, threadId, narrow(std::wstring(name, static_cast<size_t>(length)))};
}

uint32_t currentProcessId() { return GetCurrentProcessId(); }

HWND desktopWindow() { return GetDesktopWindow(); }

bool topLevelMinimized(HWND window) {
    const HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
    return root != nullptr && IsIconic(root);
}

IntegrityLevel processIntegrityLevel(uint32_t processId) {
    const ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        // Access denied means it is there and guarded; an invalid id, that it is not.
        return {GetLastError() == ERROR_INVALID_PARAMETER ? IntegrityLevel::Reading::noProcess
                                                          : IntegrityLevel::Reading::unreadable,
                0};
    }
    ScopedHandle token;
    if (!OpenProcessToken(process.get(), TOKEN_QUERY, token.receive())) return {IntegrityLevel::Reading::unreadable, 0};
    const std::optional<uint32_t> level = tokenIntegrityLevel(token.get());
    if (!level) return {IntegrityLevel::Reading::unreadable, 0};
    return {IntegrityLevel::Reading::read, *level};
}

void messageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    const UINT style = boxStyle(kind);
    // A task-modal box keeps the program's windows disabled until it has gone,
    // so the system hands the activation to some other application as it
    // closes. Give it back to the window the user was working in. (After the
    // error box the process ends; nothing to give back.)
    const HWND active = (style & MB_TASKMODAL) != 0 ? GetActiveWindow() : nullptr;
    MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), style);
    if (active != nullptr && IsWindow(active)) SetForegroundWindow(active);
}

void discardPendingQuit() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

bool windowExists(HWND window) { return IsWindow(window) != FALSE; }

HWND rootWindow(HWND window) { return window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr; }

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

void holdStartPriority(bool on) {
    // What there was before, to put back: the user may have started the
    // program at a priority of their own.
    static DWORD previousClass = NORMAL_PRIORITY_CLASS;
    static int previousThreadPriority = THREAD_PRIORITY_NORMAL;
    static bool held = false;
    if (on == held) return;
    held = on;
    if (on) {
        previousClass = GetPriorityClass(GetCurrentProcess());
        previousThreadPriority = GetThreadPriority(GetCurrentThread());
        if (previousClass == 0) previousClass = NORMAL_PRIORITY_CLASS;
        if (previousThreadPriority == THREAD_PRIORITY_ERROR_RETURN) previousThreadPriority = THREAD_PRIORITY_NORMAL;
    }
    SetPriorityClass(GetCurrentProcess(), on ? HIGH_PRIORITY_CLASS : previousClass);
    SetThreadPriority(GetCurrentThread(), on ? THREAD_PRIORITY_TIME_CRITICAL : previousThreadPriority);
    // Windows 8 and later have SetProcessInformation, 10 version 1709 and
    // later this class of it; elsewhere it fails, and nothing is lost.
    using SetProcessInformationFunction = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, void*, DWORD);
    static const auto setProcessInformation =
        lookUp<SetProcessInformationFunction>(L"kernel32.dll", "SetProcessInformation");
    if (setProcessInformation != nullptr) {
        // On: the execution speed is controlled, and not throttled. Off: not
        // controlled, so that the system decides again.
        PROCESS_POWER_THROTTLING_STATE state{};
        state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
        state.ControlMask = on ? PROCESS_POWER_THROTTLING_EXECUTION_SPEED : 0;
        state.StateMask = 0;
        setProcessInformation(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state));
    }
}

namespace {

struct Ticks {
    UINT_PTR timer = 0;
    void (*tick)(void*) = nullptr;
    void* context = nullptr;
};
Ticks ticks;

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (ticks.tick != nullptr) ticks.tick(ticks.context);
}

}  // namespace

bool startTicks(uint32_t intervalMs, void (*tick)(void*), void* context) {
    stopTicks();
    ticks.tick = tick;
    ticks.context = context;
    ticks.timer = SetTimer(nullptr, 0, intervalMs, onTick);
    return ticks.timer != 0;
}

void stopTicks() {
    if (ticks.timer != 0) KillTimer(nullptr, ticks.timer);
    ticks = Ticks{};
}

void keepAwake(bool on) {
    SetThreadExecutionState(on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED : ES_CONTINUOUS);
}

uint32_t getTickCount() { return GetTickCount(); }

void sleep(uint32_t ms) { Sleep(ms); }

void* allocate(uint64_t bytes) { return HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(bytes)); }

void release(void* block) { HeapFree(GetProcessHeap(), 0, block); }

void exitProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
