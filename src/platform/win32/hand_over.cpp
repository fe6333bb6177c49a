#include "platform/win32/hand_over.h"

namespace {

constexpr UINT kHandOverMessage = WM_APP + 17;
constexpr wchar_t kHandOverClass[] = L"VostrelHandOver";

}  // namespace

HWND HandOver::window() {
    if (hwnd() == nullptr) {
        WNDCLASSEXW windowClass{};
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kHandOverClass;
        registerClass(windowClass);
        create(0, kHandOverClass, L"", 0, RECT{}, HWND_MESSAGE);
    }
    return hwnd();
}

HandOver::Ticket HandOver::arm(void (*handler)(void*), void* context) {
    handler_ = handler;
    context_ = context;
    return {window(), ++number_};
}

void HandOver::disarm() {
    handler_ = nullptr;
    ++number_;
}

void HandOver::send(const Ticket& ticket) { SendNotifyMessageW(ticket.window, kHandOverMessage, ticket.number, 0); }

LRESULT HandOver::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kHandOverMessage) return DefWindowProcW(hwnd(), message, wParam, lParam);
    if (wParam == number_ && handler_ != nullptr) {
        const auto handler = handler_;
        handler_ = nullptr;
        handler(context_);
    }
    return 0;
}
