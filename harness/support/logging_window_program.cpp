/*
 * Starts a helper program with its window placement and a fresh log path on the command line, then
 * waits for its window with the given title. The destructor closes the program and removes the
 * log. Reads go through readLog on that path, so each call reads the file anew from the given
 * index.
 */
#include "support/logging_window_program.h"

#include <stdexcept>
#include <string>

#include "platform/win32/text_win32.h"
#include "support/desktop.h"
#include "support/files.h"
#include "support/target_log.h"

namespace e2e {

namespace {

std::wstring placementArguments(const std::wstring& log, LoggingWindowProgram::Placement at) {
    // Produces, for example, "--x 10 --y 20 --width 300 --height 200 --log" followed by the quoted
    // path. The caller's arguments are appended directly, so they need a leading space.
    return L"--x " + std::to_wstring(at.x) + L" --y " + std::to_wstring(at.y) + L" --width " +
           std::to_wstring(at.width) + L" --height " + std::to_wstring(at.height) + L" --log " + quoteArgument(log);
}

}  // namespace

LoggingWindowProgram::LoggingWindowProgram(const std::wstring& program, const wchar_t* logName, Placement placement,
                                           const std::wstring& arguments, const wchar_t* title)
    : log_(freshTempPath(logName, L".log")), process_(program, placementArguments(log_, placement) + arguments) {
    window_ = waitForWindow(process_.id(), nullptr, title, kPromptly);
    if (window_ == nullptr) throw std::runtime_error("the window \"" + narrow(title) + "\" did not appear");
}

LoggingWindowProgram::~LoggingWindowProgram() {
    // Posted, so the destructor does not block on a hung window. The process then gets kPromptly
    // to exit before it is terminated.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    if (!process_.waitForExit(kPromptly)) process_.terminate();
    // The log is deleted only after the process has ended, so no writer still holds it.
    DeleteFileW(log_.c_str());
}

POINT LoggingWindowProgram::clientOrigin() const { return e2e::clientOrigin(window_); }

POINT LoggingWindowProgram::onScreen(POINT client) const { return e2e::onScreen(window_, client); }

std::vector<recorder::Event> LoggingWindowProgram::log(size_t first) const { return readLog(log_, first); }

std::vector<recorder::Event> LoggingWindowProgram::waitForLog(size_t first, size_t count, milliseconds limit) const {
    // Each poll calls log(first) again, and the last read is returned even if it holds fewer than
    // count events.
    return waitForValue([&] { return log(first); }, [&](const auto& events) { return events.size() >= count; }, limit);
}

}  // namespace e2e
