// The main window: six labelled fields and two buttons, built from the layout
// table and scaled for the DPI of the monitor it is on, with its own Tab cycle
// and keys, and the message pumping the commands rely on.

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "app/main_window.h"

#include "app/grid_state.h"
#include "app/scaled_layout.h"
#include "app/win32/controls_win32.h"
#include "app/win32/window_font.h"
#include "app/window_dpi.h"
#include "app/window_keys.h"
#include "app/window_layout.h"
#include "core/display_dpi.h"
#include "core/fatal_error.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/window_base.h"

namespace {

constexpr wchar_t kClassName[] = L"VostrelMainWindow";
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;

// The system menu's own items: below 0xF000, where the system's are, and
// multiples of 16, since it uses the low four bits of WM_SYSCOMMAND's value.
constexpr UINT kTimedStartItem = 0x0110;
constexpr UINT kAboutItem = 0x0120;
constexpr UINT kScreenTriggerItem = 0x0130;

[[noreturn]] void raiseWindowLoadFailure() { raiseFatal({0, "载入启动窗口失败", kMainWindowId, 0, WindowTags{}}); }

bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

static_assert(WindowKey{VK_TAB} == WindowKey::tab && WindowKey{VK_RETURN} == WindowKey::enter &&
              WindowKey{VK_ESCAPE} == WindowKey::escape && WindowKey{'T'} == WindowKey::t &&
              WindowKey{'G'} == WindowKey::g && WindowKey{VK_F1} == WindowKey::f1);

void raise(const std::function<void()>& handler) {
    if (handler) handler();
}

}  // namespace

struct MainWindow::Parts final : WindowBase {
public:
    explicit Parts(MainWindowEvents events) : events_(std::move(events)) {}
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() {
        if (hwnd() != nullptr) DestroyWindow(hwnd());
    }

    void open();
    bool exists() const { return hwnd() != nullptr; }
    HWND control(Control c) const { return GetDlgItem(hwnd(), controlId(c)); }
    // The window's own keys first, then the focused control.
    void dispatch(const MSG& message);

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void loadIcons(HINSTANCE instance);
    void registerClass(HINSTANCE instance);
    void placeWindow();
    void createControls(const ScaledLayout& layout);
    void useFontFor(int dpi);
    void layOutControls(int dpi);
    // The window's own keys, seen before the focused control; true when handled.
    bool handleKey(const MSG& message);
    void onCommand(HWND from, WORD notification);
    void addSystemMenuItems();
    bool onSystemCommand(WPARAM item);
    void onActivate(WORD state);
    void onSetFocus();
    void onEraseBackground(HDC dc);
    void onDrawLabel(const DRAWITEMSTRUCT& item);
    void onDpiChanged(WPARAM wParam, const RECT* suggested);
    void moveFocus(bool backwards);

    HWND lastFocus_ = nullptr;  // where the focus goes back when the window is activated
    int dpi_ = kLayoutDpi;      // what the window is laid out for
    WindowFont font_;
    HICON largeIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    MainWindowEvents events_;
};

// Shared (not copied) by the class and the window, for the life of the process.
void MainWindow::Parts::loadIcons(HINSTANCE instance) {
    largeIcon_ = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, 32, 32, LR_SHARED));
    smallIcon_ = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, 16, 16, LR_SHARED));
}

void MainWindow::Parts::registerClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.hInstance = instance;
    windowClass.hIcon = largeIcon_;
    windowClass.hIconSm = smallIcon_;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Hollow: the window paints its own background (onEraseBackground).
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    windowClass.lpszClassName = kClassName;
    WindowBase::registerClass(windowClass);
}

void MainWindow::Parts::open() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    loadIcons(instance);
    registerClass(instance);
    placeWindow();
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    useFontFor(dpi_);
    createControls(scaledLayout(dpi_));
    addSystemMenuItems();
    ShowWindow(hwnd(), SW_SHOWNORMAL);
    UpdateWindow(hwnd());
}

// Creates the window hidden, centred on the primary screen with the outer size
// for its DPI, and exactly that size.
void MainWindow::Parts::placeWindow() {
    // Until the window exists, the system DPI is the best guess at the DPI of
    // the monitor it will be on; most often it is that monitor's.
    const int guess = systemDpi();
    // Halves rounded toward zero, as integer division does.
    const auto centred = [](const ScaledLayout& layout) {
        return POINT{(GetSystemMetrics(SM_CXSCREEN) - layout.windowWidth) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - layout.windowHeight) / 2};
    };
    ScaledLayout layout = scaledLayout(guess);
    POINT at = centred(layout);
    const HWND window = create(0, kClassName, L"Vostrel", kWindowStyle,
                               {at.x, at.y, at.x + layout.windowWidth, at.y + layout.windowHeight}, nullptr);
    if (window == nullptr) raiseWindowLoadFailure();

    dpi_ = windowDpi(window);
    if (dpi_ != guess) {  // the primary monitor's scale has changed since the user signed in
        layout = scaledLayout(dpi_);
        at = centred(layout);
        SetWindowPos(window, nullptr, at.x, at.y, layout.windowWidth, layout.windowHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT outer{};
    GetWindowRect(window, &outer);
    if (outer.right - outer.left != layout.windowWidth || outer.bottom - outer.top != layout.windowHeight) {
        SetWindowPos(window, nullptr, 0, 0, layout.windowWidth, layout.windowHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MainWindow::Parts::createControls(const ScaledLayout& layout) {
    for (size_t i = 0; i < kControls.size(); ++i) {
        const ControlLayout& entry = kControls[i];
        const Box& box = layout.controls[i];
        const HWND child = createControl(hwnd(), controlId(entry.control), entry.kind, entry.text,
                                         {box.x, box.y, box.x + box.width, box.y + box.height});
        if (child == nullptr) raiseWindowLoadFailure();
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        if (entry.kind == ControlKind::edit) {
            SendMessageW(child, EM_LIMITTEXT, 0, 0);  // no limit below the platform's own
            SendMessageW(child, EM_SETSEL, 0, 0);
        }
    }
}

// Makes the window's font for `dpi` and gives it to the window and every
// control there is.
void MainWindow::Parts::useFontFor(int dpi) {
    font_.use(hwnd(), dpi);
    SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void MainWindow::Parts::layOutControls(int dpi) {
    const ScaledLayout layout = scaledLayout(dpi);
    for (size_t i = 0; i < kControls.size(); ++i) {
        const Box& box = layout.controls[i];
        SetWindowPos(control(kControls[i].control), nullptr, box.x, box.y, box.width, box.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT MainWindow::Parts::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = hwnd();
    switch (message) {
        case WM_COMMAND:
            onCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_ACTIVATE:
            onActivate(LOWORD(wParam));
            return 0;
        case WM_INITMENUPOPUP:  // greyed until a capture has made a grid, and while a capture waits
            if (HIWORD(lParam) != 0) {
                const UINT state = MF_BYCOMMAND | (waitingStartAvailable() ? MF_ENABLED : MF_GRAYED);
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), kTimedStartItem, state);
                EnableMenuItem(reinterpret_cast<HMENU>(wParam), kScreenTriggerItem, state);
            }
            break;
        case WM_SYSCOMMAND:
            if (onSystemCommand(wParam)) return 0;
            break;
        case WM_SETFOCUS:
            onSetFocus();
            return 0;
        case WM_ERASEBKGND:
            onEraseBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_DRAWITEM:
            onDrawLabel(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLOREDIT:  // black on white, whatever the colour scheme
            SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
            SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        case WM_ENABLE:  // e.g. the marks never outlive the box that kept the window disabled
            if (wParam) raise(events_.enabledAgain);
            return 0;
        case WM_HOTKEY:
            raise(events_.escapeHotkey);
            return 0;
        case WM_DPICHANGED:
            onDpiChanged(wParam, reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:  // the controls are gone: nothing uses the font any more
            lastFocus_ = nullptr;
            font_ = WindowFont{};
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void MainWindow::Parts::onCommand(HWND from, WORD notification) {
    // A fatal error's box may be open: the window still works, its buttons do nothing.
    if (notification != BN_CLICKED || fatalErrorRaised()) return;
    // The identifiers do not fit WM_COMMAND's 16-bit id, so tell the buttons apart by handle.
    if (from == control(Control::按钮1)) {
        raise(events_.按钮1Clicked);
    } else if (from == control(Control::按钮2)) {
        raise(events_.按钮2Clicked);
    }
}

void MainWindow::Parts::addSystemMenuItems() {
    const HMENU menu = GetSystemMenu(hwnd(), FALSE);
    if (menu == nullptr) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const UINT state = waitingStartAvailable() ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(menu, MF_STRING | state, kTimedStartItem, L"定时点击(&T)...\tCtrl+T");
    AppendMenuW(menu, MF_STRING | state, kScreenTriggerItem, L"变色点击(&G)...\tCtrl+G");
    AppendMenuW(menu, MF_STRING, kAboutItem, L"关于 Vostrel(&A)");
}

bool MainWindow::Parts::onSystemCommand(WPARAM item) {
    if (fatalErrorRaised()) return false;
    switch (item & 0xFFF0) {
        case kTimedStartItem:
            raise(events_.timedStartRequested);
            return true;
        case kScreenTriggerItem:
            raise(events_.screenTriggerRequested);
            return true;
        case kAboutItem:
            raise(events_.aboutRequested);
            return true;
        default:
            return false;
    }
}

void MainWindow::Parts::onActivate(WORD state) {
    if (state != WA_INACTIVE) return;  // activation gives the window the focus: onSetFocus
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd(), focus)) lastFocus_ = focus;
}

void MainWindow::Parts::onSetFocus() {
    const bool remembered = lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_);
    SetFocus(remembered ? lastFocus_ : control(Control::按钮1));
}

void MainWindow::Parts::onEraseBackground(HDC dc) {
    RECT client{};
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

void MainWindow::Parts::onDrawLabel(const DRAWITEMSTRUCT& item) {
    const std::wstring text = windowText(item.hwndItem);
    RECT box = item.rcItem;
    FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
    const ScopedSelectObject font(item.hDC, font_.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(0, 0, 0));
    DrawTextW(item.hDC, text.c_str(), -1, &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
}

// The window is now on a monitor of another scale. Moving and resizing the
// controls and changing their font leaves the fields' texts, carets and
// selections as they are, and the focus where it was.
void MainWindow::Parts::onDpiChanged(WPARAM wParam, const RECT* suggested) {
    RECT current{};
    GetWindowRect(hwnd(), &current);
    const std::optional<DpiChange> change = readDpiChange(wParam, suggested, current);
    if (!change) return;
    dpi_ = change->dpi;
    const RECT& outer = change->outer;
    SetWindowPos(hwnd(), nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    layOutControls(dpi_);
    useFontFor(dpi_);
    InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::Parts::moveFocus(bool backwards) {
    const HWND focus = GetFocus();
    const auto current =
        std::find_if(kFocusCycle.begin(), kFocusCycle.end(), [&](Control c) { return control(c) == focus; });
    const std::optional<Control> next =
        nextFocus(current != kFocusCycle.end() ? std::optional<Control>(*current) : std::nullopt, backwards,
                  [&](Control c) { return IsWindowVisible(control(c)) && IsWindowEnabled(control(c)); });
    if (next) SetFocus(control(*next));
}

bool MainWindow::Parts::handleKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || hwnd() == nullptr) return false;
    if (message.hwnd != hwnd() && !IsChild(hwnd(), message.hwnd)) return false;
    const KeyPress press{static_cast<uint32_t>(message.wParam), keyDown(VK_SHIFT), keyDown(VK_CONTROL),
                         keyDown(VK_MENU)};
    const KeyAction action = keyAction(press);
    switch (action) {
        case KeyAction::pass:
            return false;
        case KeyAction::focusNext:
        case KeyAction::focusPrevious:
            moveFocus(action == KeyAction::focusPrevious);
            return true;
        case KeyAction::close:
            SendMessageW(hwnd(), WM_CLOSE, 0, 0);
            return true;
        case KeyAction::timedStart:
            if (!fatalErrorRaised()) raise(events_.timedStartRequested);
            return true;
        case KeyAction::screenTrigger:
            if (!fatalErrorRaised()) raise(events_.screenTriggerRequested);
            return true;
        case KeyAction::swallow:
            return true;
    }
    return false;
}

void MainWindow::Parts::dispatch(const MSG& message) {
    if (handleKey(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

MainWindow::MainWindow(MainWindowEvents events) : parts_(std::make_unique<Parts>(std::move(events))) {}

MainWindow::~MainWindow() = default;

void MainWindow::open() { parts_->open(); }

int MainWindow::runMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) parts_->dispatch(message);
    return static_cast<int>(message.wParam);
}

void MainWindow::processPendingMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) break;
        if (message.message == WM_QUIT) {  // arrived between the two looks: leave it queued
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        parts_->dispatch(message);
    }
}

bool MainWindow::exists() const { return parts_->exists(); }

HWND MainWindow::handle() const { return parts_->hwnd(); }

std::string MainWindow::fieldTextGbk(Control field) const { return toGbk(windowText(parts_->control(field))); }

void MainWindow::setFieldText(Control field, const std::string& text) {
    SetWindowTextW(parts_->control(field), widen(text).c_str());
}
