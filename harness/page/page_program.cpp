// Test Page: a plain window that acts as a web page of slots, for the tests
// of starts that refresh the page and click once it shows the slots open.
// It shows a table of slots, all closed until a reload made at or after the
// opening time draws them open. A reload, by F5 or by a click on its refresh
// button, goes through the looks a real page shows while it loads: the old
// look held, then blank, then half drawn, then the final look. Everything it
// gets and draws is logged, stamped.
//
// Usage: test_page --x X --y Y --width W --height H --log PATH
//                  --grid X Y DX DY NX NY [--refresh-button X Y W H]
//                  [--hold-ms K] [--blank-ms B] [--half-ms H] [--opens-at T]
//   --x, --y            the window's outer top-left corner on the screen
//   --width, --height   the size of its client area
//   --log               the file that receives one line per event, appended
//                       and written through at once (page/page_looks.h)
//   --grid              NX x NY slots, the first slot's centre at client
//                       (X, Y), the others DX and DY apart (each at least 8
//                       either way; a negative one goes left or up);
//                       each a cell of its spacing less a small margin
//                       (page/table_layout.h)
//   --refresh-button    a push button labelled 刷新 at client rectangle
//                       X Y W H: a left press and release on it reloads
//   --hold-ms           after a reload, how long the look shown stays (0)
//   --blank-ms          then how long the table is blank, one flat colour (0)
//   --half-ms           then how long the table is half drawn, its cells'
//                       borders alone (0); then the final look
//   --opens-at          the opening time, a system time (UTC, 100 ns units
//                       since 1601, as GetSystemTimePreciseAsFileTime reads
//                       it): a reload made then or later ends open, one made
//                       before ends closed. Without it the page never opens.
//
// F5 reloads while the window has the keyboard focus. The window is shown
// without taking the activation, and is activated by a click, as a browser's
// window is, so that it then gets the keys. A reload during a load starts the
// load again from its own time. It ends on WM_CLOSE.
//
// Exit codes: 2 for a command line it cannot take, 3 when the log cannot be
// opened, 4 when the window cannot be made.

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "page/page_load.h"
#include "page/page_looks.h"
#include "page/page_options.h"
#include "page/table_painter.h"
#include "platform/win32/scoped_win.h"
#include "recorder/client_size.h"
#include "recorder/log.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TestPage";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

long long counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

long long ticksOfMs(int ms) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart * ms / 1000;
}

long long systemTimeNow() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<long long>((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

class Page {
public:
    Page(const page::PageOptions& options, ScopedHandle log)
        : options_(options), log_(std::move(log)), painter_(options.grid, options.refreshButton) {}

    bool create(HINSTANCE instance);
    HWND window() const { return window_; }

    // Shows the window and the table closed, as the page is first loaded.
    void show();
    // Draws the load's steps whose time has come, in order.
    void drawDueSteps();
    // How long the message loop may wait before the next step is due.
    DWORD msToNextStep() const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onButton(UINT message, POINT at);
    void onKey(UINT message, WPARAM key);
    void onPaint();
    void reload(std::string_view kind, POINT at);
    void draw(page::Look look);
    bool onRefreshButton(POINT at) const;
    void log(std::string_view kind, long x, long y, long long stamp) const;

    page::PageOptions options_;
    ScopedHandle log_;
    page::TablePainter painter_;
    page::PageLoad load_;
    page::Look shown_ = page::Look::closed;
    bool pressedOnButton_ = false;
    HWND window_ = nullptr;
};

bool Page::create(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // No CS_DBLCLKS: a fast second click must arrive as a press like the first.
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    RECT outer{0, 0, options_.width, options_.height};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
    if (CreateWindowExW(0, kWindowClass, L"Test Page", kWindowStyle, options_.x, options_.y, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, nullptr, instance, this) == nullptr) {
        return false;
    }
    fitClientArea(window_, options_.width, options_.height);
    return true;
}

void Page::show() {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    draw(page::Look::closed);
}

void Page::drawDueSteps() {
    for (std::optional<page::PageLoad::Step> step; (step = load_.next()) && step->at <= counterNow();) {
        draw(step->look);
        load_.drawn();
    }
}

DWORD Page::msToNextStep() const {
    const std::optional<page::PageLoad::Step> step = load_.next();
    if (!step) return INFINITE;
    const long long left = step->at - counterNow();
    if (left <= 0) return 0;
    const long long perMs = std::max(1LL, ticksOfMs(1));
    return static_cast<DWORD>((left + perMs - 1) / perMs);
}

LRESULT CALLBACK Page::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* page = static_cast<Page*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        page->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
    }
    auto* page = reinterpret_cast<Page*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (page == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return page->handle(message, wParam, lParam);
}

LRESULT Page::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            onButton(message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            onKey(message, wParam);
            return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // Logged, and still the system's: Alt+F4 closes, Alt+Space opens the menu.
            onKey(message, wParam);
            break;
        case WM_PAINT:
            onPaint();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    // WM_MOUSEACTIVATE included: a click activates the page, as it does a browser.
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Page::onButton(UINT message, POINT at) {
    const bool down = message == WM_LBUTTONDOWN;
    log(down ? "down" : "up", at.x, at.y, counterNow());
    // A button acts on a release over it after a press over it, as a push button does.
    if (down) {
        pressedOnButton_ = onRefreshButton(at);
    } else {
        if (pressedOnButton_ && onRefreshButton(at)) reload(page::kReloadByButton, at);
        pressedOnButton_ = false;
    }
}

void Page::onKey(UINT message, WPARAM key) {
    const char* kind = message == WM_KEYDOWN      ? "keydown"
                       : message == WM_KEYUP      ? "keyup"
                       : message == WM_SYSKEYDOWN ? "syskeydown"
                                                  : "syskeyup";
    log(kind, static_cast<long>(key), 0, counterNow());
    // Every press, a held key's repeats too, reloads, as a browser does.
    if (message == WM_KEYDOWN && key == VK_F5) reload(page::kReloadByKey, {0, 0});
}

void Page::onPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    painter_.paintTable(dc, shown_);
    painter_.paintButton(dc);
    EndPaint(window_, &paint);
}

void Page::reload(std::string_view kind, POINT at) {
    const long long systemTime = systemTimeNow();
    const long long stamp = counterNow();
    log(kind, at.x, at.y, stamp);
    const page::Look final =
        options_.opensAt && systemTime >= *options_.opensAt ? page::Look::open : page::Look::closed;
    load_.begin(stamp, ticksOfMs(options_.holdMs), ticksOfMs(options_.blankMs), ticksOfMs(options_.halfMs), final);
    drawDueSteps();
}

// At once, not at the next WM_PAINT, and stamped once it is on the screen:
// a test times what a watcher of the screen saw from here.
void Page::draw(page::Look look) {
    shown_ = look;
    {
        const ScopedGetDC dc(window_);
        if (dc != nullptr) painter_.paintTable(dc, look);
    }
    GdiFlush();
    const long long stamp = counterNow();
    const POINT centre = page::slotCentre(options_.grid, 0, 0);
    log(page::kindOf(look), centre.x, centre.y, stamp);
}

bool Page::onRefreshButton(POINT at) const {
    return options_.refreshButton && PtInRect(&*options_.refreshButton, at) != FALSE;
}

void Page::log(std::string_view kind, long x, long y, long long stamp) const {
    char line[96];
    const int length = recorder::formatLine(line, sizeof(line), {false, std::string(kind), x, y, stamp});
    DWORD written = 0;
    // Unbuffered: a reader sees the line as soon as this returns.
    WriteFile(log_.get(), line, static_cast<DWORD>(length), &written, nullptr);
}

// Messages until WM_QUIT, and each step of a load drawn when it is due: the
// wait ends at the step's time, to the millisecond, where a WM_TIMER would
// come 10 ms apart at best.
int messageLoop(Page& page) {
    for (;;) {
        MsgWaitForMultipleObjectsEx(0, nullptr, page.msToNextStep(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        page.drawDueSteps();
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::optional<page::PageOptions> options =
        args != nullptr ? page::parsePageOptions(count, args) : std::nullopt;
    LocalFree(args);
    if (!options) return 2;
    ScopedHandle log(CreateFileW(options->log.c_str(), FILE_APPEND_DATA,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return 3;

    Page page(*options, std::move(log));
    if (!page.create(instance)) return 4;
    page.show();
    return messageLoop(page);
}
