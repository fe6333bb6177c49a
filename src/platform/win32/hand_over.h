#pragma once
// How a worker thread hands over to the thread that started it: a sent
// notification to a message-only window of that thread. A sent message is
// handled inside whatever message call the thread is in, a menu's, a drag's
// or a box's modal loop as much as its own, ahead of every posted message;
// so the hand-over waits for no loop. A hand-over of work since cancelled is
// recognised by its number and ignored.

#include <cstdint>
#include <functional>

#include "platform/win32/window_base.h"

class HandOver final : public WindowBase {
public:
    HandOver() = default;
    ~HandOver();

    // What a worker needs to hand over: copied to it before it starts.
    struct Ticket {
        HWND window;
        WPARAM number;
    };

    // Arms the hand-over: `handler` is to be called on this thread when a
    // worker sends the ticket returned. Arming again disarms the ticket
    // before. Its window is nullptr when none could be made.
    Ticket arm(std::function<void()> handler);
    void disarm();
    // From the worker: the handler is called, on the arming thread, unless
    // the ticket has been disarmed meanwhile.
    static void send(const Ticket& ticket);

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    WPARAM number_ = 0;
    std::function<void()> handler_;
};
