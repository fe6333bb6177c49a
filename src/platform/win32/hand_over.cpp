#include "platform/win32/hand_over.h"

#include <utility>

namespace {

constexpr UINT kHandOverMessage = WM_APP + 17;
constexpr wchar_t kHandOverClass[] = L"VostrelHandOver";

}  // namespace

HandOver::~HandOver() {
    if (hwnd() != nullptr) DestroyWindow(hwnd());
}

HandOver::Ticket HandOver::arm(std::function<void()> handler) {
    handler_ = std::move(handler);
    return {messageOnlyWindow(kHandOverClass), ++number_};
}

void HandOver::disarm() {
    handler_ = nullptr;
    ++number_;
}

void HandOver::send(const Ticket& ticket) { SendNotifyMessageW(ticket.window, kHandOverMessage, ticket.number, 0); }

LRESULT HandOver::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kHandOverMessage) return DefWindowProcW(hwnd(), message, wParam, lParam);
    if (wParam == number_ && handler_) {
        // Taken out first: a hand-over comes once, and the handler may arm it anew.
        const std::function<void()> handler = std::exchange(handler_, nullptr);
        handler();
    }
    return 0;
}
