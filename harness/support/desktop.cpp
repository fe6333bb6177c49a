/*
 * Finds another process's top-level windows by enumerating every top-level window and keeping
 * those whose owning process matches, then reads and drives them from outside. Messages that need
 * an answer go through trySend, which waits at most five seconds per message; sendMessage turns a
 * missing answer into an exception, while tryWindowText and messageBoxes pass it on as an empty
 * optional. Geometry helpers work in screen coordinates from GetWindowRect and ClientToScreen. The
 * waiting functions repeat a lookup through the polling helpers until it succeeds or the limit
 * runs out.
 */
#include "support/desktop.h"

#include <algorithm>
#include <stdexcept>

#include "platform/win32/text_win32.h"

namespace e2e {

namespace {

// Longest wait, in milliseconds, for an answer to one message before trySend reports none.
constexpr UINT kAnswerLimitMs = 5000;
// Control id that GetDlgItem is given to find the static holding a message box's text.
constexpr int kMessageBoxTextItem = 0xFFFF;

// SendMessage that gives up after a while. Wine's SendMessageTimeoutW also
// returns 0 when the message itself returned 0; only the error code tells a
// timeout or a vanished window from that.
std::optional<LRESULT> trySend(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // Cleared first so that an error code left by an earlier call is not taken for a failure of
    // this one.
    SetLastError(0);
    if (SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kAnswerLimitMs, &result) == 0 &&
        GetLastError() != 0) {
        return std::nullopt;
    }
    return static_cast<LRESULT>(result);
}

// Carries the wanted process id into the enumeration callback and gathers its matches; it lives on
// the caller's stack for the length of the call.
struct Search {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId) search.found.push_back(window);
    // Returning TRUE keeps the enumeration going, so every window of the process is collected, not
    // just the first.
    return TRUE;
}

}  // namespace

std::vector<HWND> topLevelWindows(DWORD processId) {
    Search search{processId, {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND findWindow(DWORD processId, const wchar_t* cls, const wchar_t* wantedTitle) {
    for (const HWND window : topLevelWindows(processId)) {
        // Hidden windows are skipped, and the first visible match in enumeration order wins.
        if (!IsWindowVisible(window)) continue;
        // Class and title are compared exactly as narrowed strings, with no case folding.
        if (cls != nullptr && className(window) != narrow(cls)) continue;
        if (wantedTitle != nullptr && title(window) != narrow(wantedTitle)) continue;
        return window;
    }
    return nullptr;
}

HWND waitForWindow(DWORD processId, const wchar_t* cls, const wchar_t* wantedTitle, milliseconds limit) {
    // The last findWindow result is returned, so nullptr means nothing matching appeared within
    // the limit.
    return waitForValue([&] { return findWindow(processId, cls, wantedTitle); }, [](HWND w) { return w != nullptr; },
                        limit);
}

LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::optional<LRESULT> result = trySend(window, message, wParam, lParam);
    if (!result) throw std::runtime_error("window did not answer message " + std::to_string(message));
    return *result;
}

std::string className(HWND window) {
    wchar_t name[256] = {};
    // Class names longer than the 255 characters the buffer leaves room for come back cut short.
    GetClassNameW(window, name, 256);
    return narrow(name);
}

std::optional<std::string> tryWindowText(HWND window) {
    // The text may change between the two messages: a buffer longer than
    // the length asked shows it grew (it fills), and it is read again, in a
    // buffer twice as long each time, so that a caller never sees the start
    // of a new text as a whole.
    size_t room = 0;
    for (;;) {
        const std::optional<LRESULT> length = trySend(window, WM_GETTEXTLENGTH, 0, 0);
        if (!length) return std::nullopt;
        // The buffer is sized at least the reported length plus two, and at least twice the last
        // size. A length of 10 gives 12, which leaves a spare slot beside the terminator, so an
        // unchanged text fits without looking full. If that text then fills the buffer, the next
        // pass gets 24 even if the length still reads 10.
        room = std::max(static_cast<size_t>(*length) + 2, room * 2);
        std::wstring text(room, L'\0');
        const std::optional<LRESULT> copied =
            trySend(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        if (!copied) return std::nullopt;
        // A copy that reaches the buffer's last usable character may have been cut off, so the
        // read repeats. With room 12, 11 copied counts as full and 10 is accepted.
        if (static_cast<size_t>(*copied) + 1 >= text.size()) continue;
        text.resize(static_cast<size_t>(*copied));
        return narrow(text);
    }
}

std::string windowText(HWND window) {
    std::optional<std::string> text = tryWindowText(window);
    if (!text) throw std::runtime_error("window did not give its text");
    return *text;
}

std::string title(HWND window) {
    wchar_t text[256] = {};
    // At most 255 characters are read, so a longer title is cut short.
    GetWindowTextW(window, text, 256);
    return narrow(text);
}

void setWindowText(HWND window, const std::string& text) {
    const std::wstring wideText = widen(text);
    // wideText must outlive the call, because the message carries only a pointer to it.
    sendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wideText.c_str()));
}

RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT rectInParent(HWND child) {
    RECT rect = windowRect(child);
    // The two corners are passed as two POINTs, so the whole rectangle is converted from screen
    // coordinates to the parent's client coordinates in one call.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT clientOrigin(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

POINT onScreen(HWND window, POINT client) {
    const POINT origin = clientOrigin(window);
    return {origin.x + client.x, origin.y + client.y};
}

// Integer division rounds toward zero: left 10 and right 15 give x 12.
POINT centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

bool samePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

bool moveWindowTo(HWND window, POINT to, milliseconds limit) {
    const RECT outer = windowRect(window);
    const POINT origin = clientOrigin(window);
    // The client area keeps its offset from the outer corner across a move. With the frame at 100
    // and the client at 108, a move to 300 expects the client at 308.
    const POINT expected{origin.x + to.x - outer.left, origin.y + to.y - outer.top};
    SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return waitUntil([&] { return samePoint(clientOrigin(window), expected); }, limit);
}

std::optional<POINT> captionButton(HWND window, LRESULT hitCode) {
    const RECT outer = windowRect(window);
    // Halfway between the outer top and the client top lies in the caption band: an outer top of
    // 100 and a client top of 130 give row 115.
    const int row = (outer.top + clientOrigin(window).y) / 2;
    std::optional<LONG> first, last;
    // Every pixel of the row is hit-tested in turn, one answered message each. The first and last
    // hits bound the button.
    for (LONG x = outer.left; x < outer.right; ++x) {
        if (sendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(x, row)) != hitCode) continue;
        if (!first) first = x;
        last = x;
    }
    if (!first) return std::nullopt;
    return POINT{(*first + *last) / 2, row};
}

DWORD threadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

HWND focusedWindow(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // A failed query gives nullptr, the same as a thread with no such window.
    if (!GetGUIThreadInfo(threadId, &info)) return nullptr;
    return info.hwndFocus;
}

HWND captureWindow(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(threadId, &info)) return nullptr;
    return info.hwndCapture;
}

// An icon static control that holds an icon: a box without one keeps the
// control, empty.
bool showsIcon(HWND box) {
    // Only direct children are walked, in Z order.
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        // The style and visibility checks come first, so STM_GETICON is sent only to visible icon
        // statics. A zero handle means the control holds no icon.
        if ((style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) && sendMessage(child, STM_GETICON, 0, 0) != 0) {
            return true;
        }
    }
    return false;
}

std::vector<MessageBoxView> messageBoxes(DWORD processId) {
    std::vector<MessageBoxView> boxes;
    for (const HWND window : topLevelWindows(processId)) {
        // Any visible dialog of that class counts if it has a text item under the message-box id.
        if (!IsWindowVisible(window) || className(window) != "#32770") continue;
        // A box that goes away while it is read is not reported.
        const HWND item = GetDlgItem(window, kMessageBoxTextItem);
        std::optional<std::string> text = item != nullptr ? tryWindowText(item) : std::nullopt;
        // IsWindow is checked after the text is read, so a box closed during the read is dropped.
        if (text && IsWindow(window)) boxes.push_back({window, title(window), *text});
    }
    return boxes;
}

std::optional<MessageBoxView> waitForMessageBox(DWORD processId, milliseconds limit) {
    const auto boxes =
        waitForValue([&] { return messageBoxes(processId); }, [](const auto& found) { return !found.empty(); }, limit);
    // An empty result means the limit ran out with no box. With several boxes, the first in
    // enumeration order is returned.
    if (boxes.empty()) return std::nullopt;
    return boxes.front();
}

void dismissMessageBox(HWND box) {
    // Posted rather than sent, so the caller does not wait while the box closes. The message
    // carries the same notification the OK button gives when clicked, with that button's handle.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

}  // namespace e2e
