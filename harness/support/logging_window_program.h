#pragma once
// What the harness's own test programs (the click recorder, the test page)
// share as a test uses them: started with their window at a known place and
// a log file of their own, the window found, closed at the end, and the log
// read back as events, oldest first (recorder/log.h).

#include <windows.h>

#include <string>
#include <vector>

#include "recorder/log.h"
#include "support/poll.h"
#include "support/process.h"

namespace e2e {

class LoggingWindowProgram {
public:
    struct Placement {
        int x, y;           // outer top-left corner on the screen
        int width, height;  // client area
    };

    LoggingWindowProgram(const LoggingWindowProgram&) = delete;
    LoggingWindowProgram& operator=(const LoggingWindowProgram&) = delete;

    HWND window() const { return window_; }
    const Process& process() const { return process_; }
    POINT clientOrigin() const;  // screen position of the client area's top-left pixel
    // The screen point of client point `client`, where the window is now.
    POINT onScreen(POINT client) const;

    // Every event logged so far from the `first`-th (0-based), oldest first.
    std::vector<recorder::Event> log(size_t first = 0) const;
    // The events from the `first`-th once there are at least `count` of them,
    // or whatever is there when `limit` runs out; reads only those.
    std::vector<recorder::Event> waitForLog(size_t first, size_t count, milliseconds limit = kPromptly) const;

protected:
    // Starts `program` with the placement, a fresh log (its name starting
    // with `logName`) and `arguments` after them, and waits for its window
    // titled `title`. Throws std::runtime_error on failure.
    LoggingWindowProgram(const std::wstring& program, const wchar_t* logName, Placement placement,
                         const std::wstring& arguments, const wchar_t* title);
    // Asks the window to close, ends the program if it does not, and
    // deletes the log.
    ~LoggingWindowProgram();

    const std::wstring& logPath() const { return log_; }

private:
    std::wstring log_;
    Process process_;
    HWND window_ = nullptr;
};

}  // namespace e2e
