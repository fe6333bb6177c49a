/*
 * Starts the recorder program with a command line built from the test's options, then reads its
 * log back as events or as texts. It also drives the recorder's window by sending it messages.
 * paintSlot counts the logged events first, sends its message and looks only at events logged
 * after that count, so an older paint is never taken for the new one.
 */
#include "support/click_recorder.h"

#include "recorder/commands.h"
#include "support/programs.h"

namespace e2e {

namespace {

// Each rectangle goes as left, top, width, height: a child at {10, 20, 110, 70} becomes " --child
// 10 20 100 50". Options left unset add nothing, so the defaults give an empty string.
std::wstring arguments(const ClickRecorderOptions& options) {
    std::wstring args;
    if (const std::optional<RECT>& child = options.child) {
        args += L" --child " + std::to_wstring(child->left) + L" " + std::to_wstring(child->top) + L" " +
                std::to_wstring(child->right - child->left) + L" " + std::to_wstring(child->bottom - child->top);
    }
    if (const std::optional<RECT>& slot = options.slot) {
        args += L" --slot " + std::to_wstring(slot->left) + L" " + std::to_wstring(slot->top) + L" " +
                std::to_wstring(slot->right - slot->left) + L" " + std::to_wstring(slot->bottom - slot->top);
    }
    if (options.timestamps) args += L" --timestamps";
    if (options.keys) args += L" --keys";
    return args;
}

}  // namespace

ClickRecorder::ClickRecorder(Placement placement, ClickRecorderOptions options)
    : LoggingWindowProgram(clickRecorderExe(), L"click-recorder", placement, arguments(options), L"Click Recorder") {
    // GW_CHILD gives the window's first child. It is looked up only when a child was asked for;
    // otherwise child_ stays null.
    if (options.child) child_ = GetWindow(window(), GW_CHILD);
}

RECT ClickRecorder::clientArea() const {
    RECT client{};
    GetClientRect(window(), &client);
    const POINT o = clientOrigin();
    // GetClientRect's rectangle starts at 0,0, so its right and bottom are the width and height,
    // added here to the on-screen origin.
    return {o.x, o.y, o.x + client.right, o.y + client.bottom};
}

uint64_t ClickRecorder::logSize() const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A log that cannot be read, such as one not yet created, counts as 0 bytes.
    if (!GetFileAttributesExW(logPath().c_str(), GetFileExInfoStandard, &data)) return 0;
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::vector<std::string> ClickRecorder::events() const { return textsOf(log()); }

std::vector<std::string> ClickRecorder::waitForEvents(size_t count, milliseconds limit) const {
    return waitForValue([&] { return events(); }, [&](const auto& texts) { return texts.size() >= count; }, limit);
}

std::optional<long long> ClickRecorder::paintSlot(COLORREF colour) const {
    const size_t before = log().size();
    // SendMessageW returns only once the window has handled the message, so a paint it logged is
    // already among the events after `before`.
    SendMessageW(window(), recorder::kPaintSlot, colour, 0);
    for (const recorder::Event& event : log(before)) {
        if (event.kind == "paint") return event.stamp;
    }
    return std::nullopt;
}

void ClickRecorder::blinkCaret(bool on) const { SendMessageW(window(), recorder::kBlinkCaret, on ? 1 : 0, 0); }

std::vector<std::string> textsOf(const std::vector<recorder::Event>& events) {
    std::vector<std::string> texts;
    for (const recorder::Event& event : events) texts.push_back(event.text());
    return texts;
}

std::vector<recorder::Event> clicksOf(const std::vector<recorder::Event>& events) {
    std::vector<recorder::Event> clicks;
    for (const recorder::Event& event : events) {
        if (event.kind != "paint") clicks.push_back(event);
    }
    return clicks;
}

std::vector<std::string> clickEvents(const std::vector<POINT>& points) {
    std::vector<std::string> events;
    for (const POINT p : points) {
        const recorder::Event down{false, "down", p.x, p.y, std::nullopt};
        // The release copies the press, so the two differ only in their kind.
        recorder::Event up = down;
        up.kind = "up";
        events.push_back(down.text());
        events.push_back(up.text());
    }
    return events;
}

}  // namespace e2e
