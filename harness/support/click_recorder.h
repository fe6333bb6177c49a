#pragma once
// The click recorder program as a test uses it: started at a known place, and
// its log read back, as events or as their texts ("down 10 20", "child up 3 4").

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recorder/log.h"
#include "support/logging_window_program.h"
#include "support/poll.h"

namespace e2e {

struct ClickRecorderOptions {
    std::optional<RECT> child = std::nullopt;  // one child control at that client rectangle
    bool timestamps = false;                   // each event ends with the performance counter's reading
    bool keys = false;                         // activated by a click, and logs "keydown VK" and "keyup VK"
    std::optional<RECT> slot = std::nullopt;   // a slot at that client rectangle (recorder/slot.h)
};

class ClickRecorder : public LoggingWindowProgram {
public:
    // Starts the recorder and waits for its window. Throws
    // std::runtime_error on failure.
    explicit ClickRecorder(Placement placement, ClickRecorderOptions options = {});

    HWND child() const { return child_; }
    RECT clientArea() const;  // the client area on the screen, where the window is now

    // The slot turned `colour` now; the performance counter once it was on
    // the screen, as the recorder logged it ("paint X Y STAMP"), or nothing.
    std::optional<long long> paintSlot(COLORREF colour) const;
    // A one-pixel caret blinking through the slot, or not.
    void blinkCaret(bool on) const;

    // The texts of every event logged so far, without the stamps.
    std::vector<std::string> events() const;
    // The log's size in bytes: cheap to watch while events pour in.
    uint64_t logSize() const;
    // The events once there are at least `count` of them, or whatever is there
    // when `limit` runs out.
    std::vector<std::string> waitForEvents(size_t count, milliseconds limit) const;

private:
    HWND child_ = nullptr;
};

// The events' texts, without their stamps: "down 10 20".
std::vector<std::string> textsOf(const std::vector<recorder::Event>& events);

// The events without the slot's paints: what the clicks did.
std::vector<recorder::Event> clicksOf(const std::vector<recorder::Event>& events);

// What the recorder logs for these clicks, in client coordinates: each a
// press ("down X Y") and a release ("up X Y") of the left button.
std::vector<std::string> clickEvents(const std::vector<POINT>& points);

}  // namespace e2e
