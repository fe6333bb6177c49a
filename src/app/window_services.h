#pragma once
// What the commands ask of the main window: its fields as numbers, a box to
// report success, a wait that keeps the window responsive, and the Esc key
// while a run clicks.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/controls.h"
#include "app/main_window.h"

class WindowServices {
public:
    explicit WindowServices(MainWindow& window) : window_(window) {}

    int32_t readFieldInt(Control field) const;
    void writeFieldInt(Control field, int32_t value);
    // Task-modal information box (caption "信息："); returns once dismissed.
    void showInfo(const std::string& text) const;
    // The same with the warning icon, for what went wrong without ending anything.
    void showWarning(const std::string& text) const;
    // Waits `ms` milliseconds, handling the window's messages meanwhile, so a
    // button pressed during the wait runs its command before the wait goes on.
    void delayWithEvents(int32_t ms);

    // After Esc has stopped a run: waits, handling no message, until the key has
    // been up for a tenth of a second, then takes out of the queue the key
    // messages the press left there. A held key repeats; any of those left
    // behind would close the box that reports the stop, or the window itself.
    void swallowEscapePress() const;
    // From a run's start (or the start of the wait for it) to its end, an Esc
    // press goes to the main window alone, as a hotkey: the press that stops
    // a run must not also reach the program being clicked, which the run's
    // first click made the foreground one (there it could close the very
    // dialog the user is after). Its release still may. False when another
    // program holds Esc so; the key state alone stops the run then.
    bool claimEscapeKey() const;
    // Gives Esc back, once it is up, and takes the presses it brought out of the
    // queue: none may be handled after the run.
    void releaseEscapeKey() const;

    // What an Esc press does while the key is claimed for a wait: the
    // program hands it each press its window gets as the hotkey; none when empty.
    void routeEscape(std::function<void()> handler) { escapeRoute_ = std::move(handler); }
    void escapePressed() const {
        if (escapeRoute_) escapeRoute_();
    }

    // The window the program's dialogs belong to; 0 once it is closed.
    HWND owner() const { return window_.handle(); }

private:
    MainWindow& window_;
    std::function<void()> escapeRoute_;
};

// Routes Esc to `handler` for as long as it lives.
class EscapeRoute {
public:
    EscapeRoute(WindowServices& window, std::function<void()> handler) : window_(window) {
        window_.routeEscape(std::move(handler));
    }
    ~EscapeRoute() { window_.routeEscape(nullptr); }
    EscapeRoute(const EscapeRoute&) = delete;
    EscapeRoute& operator=(const EscapeRoute&) = delete;

private:
    WindowServices& window_;
};
