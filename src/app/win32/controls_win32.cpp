/*
 * Maps each control kind to a window class and styles, makes the child control from that, and
 * reads and sets control texts as wide strings. createControl gets its class from controlClass,
 * which adds the group style to what groupedControlClass gives; setWindowTextIfChanged reads
 * through windowText first, so an unchanged text is never set again.
 */
#include "app/win32/controls_win32.h"

#include "platform/win32/text_win32.h"

namespace {

// The class name and styles for one kind; createControl adds WS_CHILD and WS_VISIBLE to the style.
struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Pushbuttons centre their text both ways and may wrap it over several lines.
constexpr DWORD kButtonStyle = WS_TABSTOP | BS_CENTER | BS_VCENTER | BS_MULTILINE;

// Every control but a further radio button starts a group of its own, so
// that a dialog's arrow keys move only among the radio buttons of one group,
// and Tab reaches the group once.
ControlClass groupedControlClass(ControlKind kind);

ControlClass controlClass(ControlKind kind) {
    ControlClass cls = groupedControlClass(kind);
    if (kind != ControlKind::radio) cls.style |= WS_GROUP;
    return cls;
}

// drawnLabel, and any value no case names, falls through to an owner-drawn STATIC.
ControlClass groupedControlClass(ControlKind kind) {
    switch (kind) {
        case ControlKind::button:
            return {L"BUTTON", kButtonStyle | BS_PUSHBUTTON, 0};
        case ControlKind::defaultButton:
            return {L"BUTTON", kButtonStyle | BS_DEFPUSHBUTTON, 0};
        case ControlKind::edit:
            return {L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::label:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case ControlKind::checkBox:
            return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX | BS_VCENTER, 0};
        case ControlKind::firstRadio:
            return {L"BUTTON", WS_TABSTOP | BS_AUTORADIOBUTTON | BS_VCENTER, 0};
        case ControlKind::radio:
            return {L"BUTTON", BS_AUTORADIOBUTTON | BS_VCENTER, 0};
        case ControlKind::drawnLabel:
            break;
    }
    return {L"STATIC", SS_OWNERDRAW, 0};  // its window draws it, on WM_DRAWITEM
}

}  // namespace

// The id goes in the HMENU argument, which for a child window is its control identifier.
HWND createControl(HWND parent, int32_t id, ControlKind kind, const std::string& textUtf8, const RECT& box) {
    const ControlClass cls = controlClass(kind);
    return CreateWindowExW(cls.exStyle, cls.className, widen(textUtf8).c_str(), WS_CHILD | WS_VISIBLE | cls.style,
                           box.left, box.top, box.right - box.left, box.bottom - box.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

std::wstring windowText(HWND window) {
    // One more than the length leaves room for the terminating null. The string is then cut to the
    // count GetWindowTextW copied, which is 0 for an empty text or a failed read.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void setWindowTextIfChanged(HWND window, const std::wstring& text) {
    if (windowText(window) != text) SetWindowTextW(window, text.c_str());
}
