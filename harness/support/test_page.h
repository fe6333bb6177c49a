#pragma once
// The test page program (page/page_program.cpp) as a test uses it: started
// at a known place with its table, button, load times and opening time,
// reloaded as a person reloads it, and its log read back as events, oldest
// first (page/page_looks.h says what each line means).

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "page/page_looks.h"
#include "page/table_layout.h"
#include "recorder/log.h"
#include "support/logging_window_program.h"
#include "support/poll.h"

namespace e2e {

struct TestPageOptions {
    page::Grid grid{60, 40, 100, 40, 3, 2};   // the table: first centre, spacing, counts
    std::optional<RECT> refreshButton;        // client rectangle of its 刷新 button
    milliseconds hold{0}, blank{0}, half{0};  // the load's looks after a reload, in turn
    std::optional<int64_t> opensAt;           // system time (100 ns since 1601, UTC); never without
};

class TestPage : public LoggingWindowProgram {
public:
    // Starts the page and waits for its window and its first look (closed)
    // on the screen. Throws std::runtime_error on failure.
    explicit TestPage(Placement placement, TestPageOptions options = {});

    const TestPageOptions& options() const { return options_; }
    // The screen rectangle of client rectangle `client`, where the window is now.
    RECT areaOnScreen(const RECT& client) const;

    // Where the table is, on the screen where the window is now: a slot's
    // centre, its spacing (what a watcher of the slot looks at), the cell
    // drawn in it, the whole table.
    POINT slotCentre(int column = 0, int row = 0) const;
    RECT spacingCell(int column = 0, int row = 0) const;
    RECT slotCell(int column = 0, int row = 0) const;
    RECT tableArea() const;
    // The centre of the refresh button on the screen; throws without one.
    POINT refreshButtonCentre() const;

    // The first event from the `first`-th that `matches`, once it is logged
    // within `limit`.
    std::optional<recorder::Event> waitForEvent(size_t first,
                                                const std::function<bool(const recorder::Event&)>& matches,
                                                milliseconds limit = kPromptly) const;
    // The first paint of `look` from the `first`-th event, within `limit`.
    std::optional<recorder::Event> waitForLook(size_t first, page::Look look, milliseconds limit = kPromptly) const;
    // The look drawn last.
    page::Look lookNow() const;

    // Makes the page the foreground window with the keyboard focus, as a
    // person does before pressing a key in it; false if it did not get there
    // within `limit`.
    bool bringToFront(milliseconds limit = kPromptly) const;
    // Reloads as a person does: F5 pressed (SendInput) once the page is in
    // front; false, and no key pressed, if it could not be brought there.
    bool pressF5() const;
    // A click (SendInput) at the refresh button's centre.
    void clickRefreshButton() const;

private:
    TestPageOptions options_;
};

// The events of these kinds: reloads (f5, refresh); paints of a look; left
// button presses and releases; key messages.
std::vector<recorder::Event> reloadsOf(const std::vector<recorder::Event>& events);
std::vector<recorder::Event> paintsOf(const std::vector<recorder::Event>& events);
std::vector<recorder::Event> mouseButtonsOf(const std::vector<recorder::Event>& events);
std::vector<recorder::Event> keysOf(const std::vector<recorder::Event>& events);
// Whether the event is the paint of `look`; a reload by F5; by the button.
bool isLook(const recorder::Event& event, page::Look look);
bool isReloadByKey(const recorder::Event& event);
bool isReloadByButton(const recorder::Event& event);
// The looks of paint events, in order.
std::vector<page::Look> looksOf(const std::vector<recorder::Event>& events);

// Milliseconds from performance counter reading `from` to `to` (any process's:
// it is one clock).
double msBetweenStamps(long long from, long long to);

}  // namespace e2e
