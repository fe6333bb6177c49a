// The run's marks on the screen: borderless windows above every other, each
// showing one strip of the marks' pixels and letting everything else through.
//
// Layered with a colour key, so that the system shows only the marks' own
// pixels and, being also transparent to input, passes every click and
// WindowFromPoint to the window below; neither activated nor in the taskbar.
// (A plain window region would draw the same, but keeps the clicks on its
// pixels for itself.) Under Wine, each window's shape is one X request with a
// rectangle per run of pixels, hence several windows for many marks.
//
// The marks accompany the window that is activated next, the box they are
// shown with, and are made once it is on the screen: under Wine with no window
// manager, X stacks windows in the order they were made, whatever their
// topmost flag says, so a box made after the marks would cover them. (Made
// twice, many marks would take too long under Wine.) With no window manager,
// Wine also raises the window with the focus above every other: when it is
// focused, and again when it handles the display's report that the window is
// shown, which for the box may come in while the marks are being made. So the
// marks let Wine handle that report before they are made and once more after,
// and then raise those of them over the box again; and again whenever a window
// of this thread takes the focus. They go as that window is hidden or
// destroyed, before a task-modal box enables the thread's windows again.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/mark_drawing.h"
#include "app/run_marks.h"
#include "platform/win32/window_base.h"

namespace {

constexpr wchar_t kClassName[] = L"VostrelRunMarks";
constexpr DWORD kExStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
// How long the marks wait for a window to accompany before they show alone.
constexpr DWORD kCompanionWaitMs = 100;

COLORREF colourRef(uint32_t pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

bool sameMarks(const RunMarks& a, const RunMarks& b) {
    if (a.clientOrigin.has_value() != b.clientOrigin.has_value()) return false;
    if (a.clientOrigin && !samePoint(*a.clientOrigin, *b.clientOrigin)) return false;
    if (a.keptClear.has_value() != b.keptClear.has_value()) return false;
    if (a.keptClear && !EqualRect(&*a.keptClear, &*b.keptClear)) return false;
    if (a.refreshButton.has_value() != b.refreshButton.has_value()) return false;
    if (a.refreshButton && !samePoint(*a.refreshButton, *b.refreshButton)) return false;
    return a.gridPoints.size() == b.gridPoints.size() &&
           std::equal(a.gridPoints.begin(), a.gridPoints.end(), b.gridPoints.begin(), samePoint);
}

// One window of the marks, and what it shows: its screen rectangle and its
// pixels, top row first.
class Strip final : public WindowBase {
public:
    RECT area{};
    std::vector<uint32_t> pixels;

    int width() const { return area.right - area.left; }
    int height() const { return area.bottom - area.top; }

    // Makes the window, shown at once; false if the system would not.
    bool create();
    // Moves it to `area` and shows its pixels now.
    void update();
    void destroy() const {
        if (hwnd() != nullptr) DestroyWindow(hwnd());
    }

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint() const;
};

}  // namespace

struct RunMarksWindows::Parts {
    Parts() = default;
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() { hide(); }

    void show(const RunMarks& marks);
    void hide();

private:
    static Parts* active;

    static LRESULT CALLBACK onWindowEvent(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK onMessage(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD);
    bool isMark(HWND window) const;
    void raiseOver(HWND window) const;
    static void handleDisplayEvents();
    void apply(const RunMarks& marks);
    void stopTimer();

    std::optional<RunMarks> wanted_;   // what show() asked for last
    std::optional<RunMarks> applied_;  // what the windows show
    UINT_PTR timer_ = 0;               // set while the windows wait to be made, and for one tick after
    bool made_ = false;                // the windows were made on the timer's last tick
    DWORD waitingSince_ = 0;
    HWND companion_ = nullptr;   // the window activated after the marks were asked for: they go with it
    HHOOK hook_ = nullptr;       // sees this thread's windows activated and destroyed
    HHOOK focusHook_ = nullptr;  // sees the focus come to a window of this thread
    std::vector<std::unique_ptr<Strip>> strips_;  // each window's data lives as long as the window
};

// The marks whose hooks or timer are set. A hook procedure and a thread
// timer's procedure are called with no context of their own, so the one
// object that set them is found here; there is one, on the user-interface
// thread, for as long as they are set.
RunMarksWindows::Parts* RunMarksWindows::Parts::active = nullptr;

bool Strip::create() {
    WNDCLASSEXW windowClass{};
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    registerClass(windowClass);
    const HWND window = WindowBase::create(kExStyle, kClassName, L"", WS_POPUP, area, nullptr);
    if (window == nullptr) return false;
    SetLayeredWindowAttributes(window, colourRef(mark_colour::kClear), 0, LWA_COLORKEY);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);  // on the screen now, not once a message loop gets round to it
    return true;
}

void Strip::update() {
    SetWindowPos(hwnd(), HWND_TOPMOST, area.left, area.top, width(), height(), SWP_NOACTIVATE);
    InvalidateRect(hwnd(), nullptr, FALSE);
    UpdateWindow(hwnd());
}

bool RunMarksWindows::Parts::isMark(HWND window) const {
    return std::any_of(strips_.begin(), strips_.end(), [&](const auto& strip) { return strip->hwnd() == window; });
}

void RunMarksWindows::Parts::show(const RunMarks& marks) {
    active = this;
    wanted_ = marks;
    if (hook_ == nullptr) hook_ = SetWindowsHookExW(WH_CBT, onWindowEvent, nullptr, GetCurrentThreadId());
    if (focusHook_ == nullptr) focusHook_ = SetWindowsHookExW(WH_CALLWNDPROC, onMessage, nullptr, GetCurrentThreadId());
    if (applied_ && sameMarks(*applied_, marks)) {
        stopTimer();
        return;
    }
    if (timer_ != 0) return;
    // A timer's tick comes only once the thread's queue is empty, which is
    // when a dialog box shows itself if it has not yet.
    waitingSince_ = GetTickCount();
    timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, onTimer);
    if (timer_ == 0) apply(marks);  // no timer to be had: now rather than never
}

void CALLBACK RunMarksWindows::Parts::onTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (active == nullptr) return;
    Parts& self = *active;
    if (self.made_) {
        // The tick after the marks were made: what the display reported while
        // they were being made is handled now, and the box raised if it would be.
        self.made_ = false;
        self.stopTimer();
        handleDisplayEvents();
        self.raiseOver(self.companion_);
        return;
    }
    const bool companionShown = self.companion_ != nullptr && IsWindowVisible(self.companion_);
    // A companion that never shows holds them back no longer than ten times that.
    const DWORD waited = GetTickCount() - self.waitingSince_;
    const bool waitedEnough = waited >= (self.companion_ == nullptr ? kCompanionWaitMs : 10 * kCompanionWaitMs);
    if (!companionShown && !waitedEnough) return;
    handleDisplayEvents();
    // Handling the display's events runs this thread's window procedures,
    // and one of them may have hidden the marks meanwhile: look at what is
    // wanted only now.
    if (!self.wanted_) {
        self.stopTimer();
        return;
    }
    self.apply(*self.wanted_);
    self.made_ = self.companion_ != nullptr;
    if (!self.made_) self.stopTimer();
}

void RunMarksWindows::Parts::stopTimer() {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    timer_ = 0;
    made_ = false;
}

// Under Wine, asking for the queue's state handles whatever the display has
// reported; elsewhere it only asks.
void RunMarksWindows::Parts::handleDisplayEvents() { GetQueueStatus(QS_ALLINPUT); }

void RunMarksWindows::Parts::apply(const RunMarks& marks) {
    const MarkCanvas canvas = drawMarks(marks, monitorDpis());
    const std::vector<RECT> areas = markStrips(canvas);

    std::vector<std::unique_ptr<Strip>> old = std::move(strips_);
    strips_.clear();
    for (const RECT& area : areas) {
        // The windows already there are reused: moved, resized and repainted.
        std::unique_ptr<Strip> strip;
        if (!old.empty()) {
            strip = std::move(old.front());
            old.erase(old.begin());
        } else {
            strip = std::make_unique<Strip>();
        }
        strip->area = area;
        strip->pixels.resize(static_cast<size_t>(strip->width()) * static_cast<size_t>(strip->height()));
        for (int y = 0; y < strip->height(); ++y) {
            const size_t from =
                static_cast<size_t>(area.top - canvas.origin.y + y) * static_cast<size_t>(canvas.width) +
                static_cast<size_t>(area.left - canvas.origin.x);
            std::copy_n(canvas.pixels.begin() + static_cast<std::ptrdiff_t>(from), strip->width(),
                        strip->pixels.begin() + static_cast<std::ptrdiff_t>(y) * strip->width());
        }
        if (strip->hwnd() != nullptr) {
            strip->update();
        } else if (!strip->create()) {
            // The marks are a help for the eye; the capture goes on without
            // the ones the system would not give a window.
            continue;
        }
        strips_.push_back(std::move(strip));
    }
    for (const std::unique_ptr<Strip>& strip : old) strip->destroy();
    applied_ = marks;
}

void RunMarksWindows::Parts::hide() {
    if (active == this) active = nullptr;
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    if (focusHook_ != nullptr) UnhookWindowsHookEx(focusHook_);
    hook_ = nullptr;
    focusHook_ = nullptr;
    companion_ = nullptr;
    stopTimer();
    wanted_.reset();
    applied_.reset();
    // Taken out first, so that whatever runs while a window is destroyed
    // finds no marks left to act on.
    const std::vector<std::unique_ptr<Strip>> strips = std::move(strips_);
    strips_.clear();
    for (const std::unique_ptr<Strip>& strip : strips) strip->destroy();
}

LRESULT CALLBACK RunMarksWindows::Parts::onWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
    if (active == nullptr) return CallNextHookEx(nullptr, code, wParam, lParam);
    Parts& self = *active;
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && self.companion_ == nullptr && self.wanted_ && !self.isMark(window)) {
        self.companion_ = window;  // activated as it is made or shown
    } else if (code == HCBT_DESTROYWND && window != nullptr && window == self.companion_) {
        self.hide();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK RunMarksWindows::Parts::onMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (active == nullptr) return CallNextHookEx(nullptr, code, wParam, lParam);
    Parts& self = *active;
    // WM_SETFOCUS comes once the system has moved the focus, and raised the window under Wine.
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_SETFOCUS && !self.isMark(message->hwnd)) {
        self.raiseOver(GetAncestor(message->hwnd, GA_ROOT));
    } else if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGING && message->hwnd == self.companion_ &&
               (reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_HIDEWINDOW) != 0) {
        self.hide();  // a dialog box is hidden as it is dismissed, a while before it is destroyed
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The marks that `window` overlaps, each to the top in the order made. Only
// those: restacking a window of many shape rectangles costs Wine a while.
void RunMarksWindows::Parts::raiseOver(HWND window) const {
    RECT over{};
    if (window == nullptr || !GetWindowRect(window, &over)) return;
    for (const std::unique_ptr<Strip>& strip : strips_) {
        const RECT& a = strip->area;
        if (a.right <= over.left || over.right <= a.left || a.bottom <= over.top || over.bottom <= a.top) continue;
        SetWindowPos(strip->hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

void Strip::paint() const {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(hwnd(), &paint);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width();
    info.bmiHeader.biHeight = -height();  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width()), static_cast<DWORD>(height()), 0, 0, 0,
                      static_cast<UINT>(height()), pixels.data(), &info, DIB_RGB_COLORS);
    EndPaint(hwnd(), &paint);
}

LRESULT Strip::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:  // the paint covers every pixel
            return 1;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
    }
    return DefWindowProcW(hwnd(), message, wParam, lParam);
}

RunMarksWindows::RunMarksWindows() : parts_(std::make_unique<Parts>()) {}

RunMarksWindows::~RunMarksWindows() = default;

void RunMarksWindows::show(const RunMarks& marks) { parts_->show(marks); }

void RunMarksWindows::hide() { parts_->hide(); }
