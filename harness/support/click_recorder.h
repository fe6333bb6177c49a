#pragma once
// The click recorder program as a test uses it: started at a known place, and
// its log read back, as events or as their texts ("down 10 20", "child up 3 4").

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recorder/log.h"
#include "support/poll.h"
#include "support/process.h"

namespace e2e {

struct ClickRecorderOptions {
    std::optional<RECT> child = std::nullopt;  // one child control at that client rectangle
    bool timestamps = false;                   // each event ends with the performance counter's reading
    bool keys = false;                         // activated by a click, and logs "keydown VK" and "keyup VK"
    std::optional<RECT> slot = std::nullopt;   // a slot at that client rectangle (recorder/slot.h)
};

class ClickRecorder {
public:
    struct Placement {
        int x, y;           // outer top-left corner on the screen
        int width, height;  // client area
    };
    // Starts the recorder and waits for its window. Throws
    // std::runtime_error on failure.
    explicit ClickRecorder(Placement placement, ClickRecorderOptions options = {});
    ClickRecorder(const ClickRecorder&) = delete;
    ClickRecorder& operator=(const ClickRecorder&) = delete;
    ~ClickRecorder();

    HWND window() const { return window_; }
    HWND child() const { return child_; }
    POINT clientOrigin() const;  // screen position of the client area's top-left pixel
    RECT clientArea() const;     // the client area on the screen, where the window is now
    // The screen point of client point `client`, where the window is now.
    POINT onScreen(POINT client) const;

    // The slot turned `colour` now; the performance counter once it was on
    // the screen, as the recorder logged it ("paint X Y STAMP"), or nothing.
    std::optional<long long> paintSlot(COLORREF colour) const;
    // A one-pixel caret blinking through the slot, or not.
    void blinkCaret(bool on) const;

    // Every event logged so far from the `first`-th (0-based), oldest first.
    std::vector<recorder::Event> log(size_t first = 0) const;
    // Their texts, without the stamps.
    std::vector<std::string> events() const;
    // The log's size in bytes: cheap to watch while events pour in.
    uint64_t logSize() const;
    // The events once there are at least `count` of them, or whatever is there
    // when `limit` runs out.
    std::vector<std::string> waitForEvents(size_t count, milliseconds limit) const;
    // The events from the `first`-th once there are at least `count` of them,
    // or whatever is there when `limit` runs out; reads only those.
    std::vector<recorder::Event> waitForLog(size_t first, size_t count, milliseconds limit) const;

private:
    std::wstring log_;
    Process process_;
    HWND window_ = nullptr;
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
