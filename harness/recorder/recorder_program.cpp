// Click Recorder: a plain window that other programs click, and a log of every
// mouse button event it receives, so a test can tell exactly which clicks
// landed where and in what order.
//
// Usage: click_recorder --x X --y Y --width W --height H --log PATH
//                       [--child X Y W H] [--slot X Y W H] [--timestamps] [--keys]
//   --x, --y            the window's outer top-left corner on the screen
//   --width, --height   the size of its client area
//   --log               the file that receives one line per event, appended
//                       and written through at once (recorder/log.h)
//   --child             one child control at client rectangle X Y W H, for
//                       clicks that land on a control inside the window
//   --slot              a slot at client rectangle X Y W H (recorder/slot.h),
//                       painted on command (recorder/commands.h)
//   --timestamps        every line ends with the performance counter
//                       (QueryPerformanceCounter, the same clock in every
//                       process) when the event was handled
//   --keys              the window is activated by a click, as most programs
//                       are, and logs the key messages it then gets:
//                         keydown VK / keyup VK   WM_KEYDOWN, WM_KEYUP
//
// Otherwise the window never takes the activation away from another program
// when it is shown or clicked, so clicking it leaves the keyboard focus where it was.
// Every press is also drawn where it landed, numbered in order (click_marks.h),
// after it is logged.

#include <windows.h>
#include <windowsx.h>

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/win32/scoped_win.h"
#include "recorder/click_marks.h"
#include "recorder/client_size.h"
#include "recorder/commands.h"
#include "recorder/log.h"
#include "recorder/slot.h"

namespace {

constexpr wchar_t kWindowClass[] = L"ClickRecorder";
constexpr wchar_t kChildClass[] = L"ClickRecorderChild";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

ScopedHandle logFile;
bool logTimestamps = false;
bool logKeys = false;
ClickMarks* clickMarks = nullptr;
std::optional<Slot> slot;
constexpr UINT_PTR kCaretTimer = 1;

void writeLine(const recorder::Event& event) {
    char line[96];
    const int length = recorder::formatLine(line, sizeof(line), event);
    DWORD written = 0;
    // Unbuffered: a reader sees the line as soon as this returns.
    WriteFile(logFile.get(), line, static_cast<DWORD>(length), &written, nullptr);
}

long long counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void logEvent(bool child, const char* kind, LPARAM position) {
    recorder::Event event{child, kind, GET_X_LPARAM(position), GET_Y_LPARAM(position), std::nullopt};
    if (logTimestamps) event.stamp = counterNow();
    writeLine(event);
}

// The slot's commands and its pointer; false for any other message.
bool handleSlot(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!slot) return false;
    switch (message) {
        case recorder::kPaintSlot: {
            slot->setColour(window, static_cast<COLORREF>(wParam));
            const long long stamp = counterNow();
            const POINT centre = slot->centre();
            writeLine({false, "paint", centre.x, centre.y, stamp});
            return true;
        }
        case recorder::kBlinkCaret:
            if (wParam != 0) {
                SetTimer(window, kCaretTimer, GetCaretBlinkTime(), nullptr);
            } else {
                KillTimer(window, kCaretTimer);
                slot->hideCaret(window);
            }
            return true;
        case WM_TIMER:
            if (wParam == kCaretTimer) {
                slot->toggleCaret(window);
            } else if (wParam == Slot::kLeaveTimer) {
                slot->checkPointer(window);
            } else {
                return false;
            }
            return true;
        case WM_MOUSEMOVE:
            slot->pointerAt(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return true;
        default:
            return false;
    }
}

void logKey(const char* kind, WPARAM key) { writeLine({false, kind, static_cast<long>(key), 0, std::nullopt}); }

const char* buttonEvent(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return "down";
        case WM_LBUTTONUP:
            return "up";
        case WM_RBUTTONDOWN:
            return "rdown";
        case WM_RBUTTONUP:
            return "rup";
        default:
            return nullptr;
    }
}

LRESULT handleCommon(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool child) {
    if (const char* kind = buttonEvent(message)) {
        logEvent(child, kind, lParam);
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            clickMarks->add(window, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return 0;
    }
    if (!child && handleSlot(window, message, wParam, lParam)) return 0;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        if (slot && !child) slot->paint(dc);
        clickMarks->paint(window, dc, paint.rcPaint);
        EndPaint(window, &paint);
        return 0;
    }
    if (logKeys && (message == WM_KEYDOWN || message == WM_KEYUP)) {
        logKey(message == WM_KEYDOWN ? "keydown" : "keyup", wParam);
        return 0;
    }
    if (message == WM_MOUSEACTIVATE && !logKeys) return MA_NOACTIVATE;
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return handleCommon(window, message, wParam, lParam, false);
}

LRESULT CALLBACK childProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return handleCommon(window, message, wParam, lParam, true);
}

struct Options {
    int x = 0, y = 0, width = 0, height = 0;
    const wchar_t* log = nullptr;
    bool timestamps = false;
    bool keys = false;
    bool child = false;
    int childX = 0, childY = 0, childWidth = 0, childHeight = 0;
    std::optional<RECT> slot;
};

bool parseInt(const wchar_t* text, int& value) {
    wchar_t* end = nullptr;
    const long parsed = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0') return false;
    value = static_cast<int>(parsed);
    return true;
}

bool parseOptions(int count, wchar_t** args, Options& options) {
    for (int i = 1; i < count; ++i) {
        const std::wstring name = args[i];
        const int left = count - i - 1;
        int* number = name == L"--x"        ? &options.x
                      : name == L"--y"      ? &options.y
                      : name == L"--width"  ? &options.width
                      : name == L"--height" ? &options.height
                                            : nullptr;
        if (number != nullptr && left >= 1) {
            if (!parseInt(args[++i], *number)) return false;
        } else if (name == L"--log" && left >= 1) {
            options.log = args[++i];
        } else if (name == L"--timestamps") {
            options.timestamps = true;
        } else if (name == L"--keys") {
            options.keys = true;
        } else if (name == L"--child" && left >= 4) {
            int* const child[] = {&options.childX, &options.childY, &options.childWidth, &options.childHeight};
            for (int* value : child) {
                if (!parseInt(args[++i], *value)) return false;
            }
            options.child = true;
        } else if (name == L"--slot" && left >= 4) {
            int x = 0, y = 0, width = 0, height = 0;
            for (int* value : {&x, &y, &width, &height}) {
                if (!parseInt(args[++i], *value)) return false;
            }
            options.slot = RECT{x, y, x + width, y + height};
        } else {
            return false;
        }
    }
    return options.log != nullptr && options.width > 0 && options.height > 0;
}

void registerClasses(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // No CS_DBLCLKS: a fast second click must arrive as a press like the first.
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    windowClass.lpfnWndProc = childProcedure;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kChildClass;
    RegisterClassExW(&windowClass);
}

HWND createWindow(HINSTANCE instance, const Options& options) {
    RECT outer{0, 0, options.width, options.height};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
    const HWND window =
        CreateWindowExW(0, kWindowClass, L"Click Recorder", kWindowStyle, options.x, options.y,
                        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return nullptr;
    fitClientArea(window, options.width, options.height);
    if (options.child &&
        CreateWindowExW(WS_EX_CLIENTEDGE, kChildClass, L"", WS_CHILD | WS_VISIBLE, options.childX, options.childY,
                        options.childWidth, options.childHeight, window, nullptr, instance, nullptr) == nullptr) {
        return nullptr;
    }
    return window;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    Options options;
    const bool valid = args != nullptr && parseOptions(count, args, options);
    if (!valid) {
        LocalFree(args);
        return 2;
    }
    logFile.reset(CreateFileW(options.log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    LocalFree(args);
    if (!logFile) return 3;
    logTimestamps = options.timestamps;
    logKeys = options.keys;

    ClickMarks marks;
    clickMarks = &marks;
    if (options.slot) slot.emplace(*options.slot);
    registerClasses(instance);
    const HWND window = createWindow(instance, options);
    if (window == nullptr) return 4;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
