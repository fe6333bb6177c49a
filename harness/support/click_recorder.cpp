#include "support/click_recorder.h"

#include <stdexcept>

#include "recorder/commands.h"
#include "support/desktop.h"
#include "support/files.h"
#include "support/programs.h"
#include "support/target_log.h"
#include "support/text.h"

namespace e2e {

namespace {

std::wstring arguments(const std::wstring& log, ClickRecorder::Placement at, const ClickRecorderOptions& options) {
    std::wstring args = L"--x " + std::to_wstring(at.x) + L" --y " + std::to_wstring(at.y) + L" --width " +
                        std::to_wstring(at.width) + L" --height " + std::to_wstring(at.height) + L" --log " +
                        quoteArgument(log);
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
    : log_(freshTempPath(L"click-recorder", L".log")),
      process_(clickRecorderExe(), arguments(log_, placement, options)) {
    window_ = waitForWindow(process_.id(), nullptr, L"Click Recorder", kPromptly);
    if (window_ == nullptr) throw std::runtime_error("the click recorder's window did not appear");
    if (options.child) child_ = GetWindow(window_, GW_CHILD);
}

ClickRecorder::~ClickRecorder() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    if (!process_.waitForExit(kPromptly)) process_.terminate();
    DeleteFileW(log_.c_str());
}

POINT ClickRecorder::clientOrigin() const { return e2e::clientOrigin(window_); }

RECT ClickRecorder::clientArea() const {
    RECT client{};
    GetClientRect(window_, &client);
    const POINT o = clientOrigin();
    return {o.x, o.y, o.x + client.right, o.y + client.bottom};
}

POINT ClickRecorder::onScreen(POINT client) const { return e2e::onScreen(window_, client); }

uint64_t ClickRecorder::logSize() const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(log_.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::vector<recorder::Event> ClickRecorder::log(size_t first) const { return readLog(log_, first); }

std::vector<std::string> ClickRecorder::events() const { return textsOf(log()); }

std::vector<std::string> ClickRecorder::waitForEvents(size_t count, milliseconds limit) const {
    return waitForValue([&] { return events(); }, [&](const auto& texts) { return texts.size() >= count; }, limit);
}

std::vector<recorder::Event> ClickRecorder::waitForLog(size_t first, size_t count, milliseconds limit) const {
    return waitForValue([&] { return log(first); }, [&](const auto& events) { return events.size() >= count; }, limit);
}

std::optional<long long> ClickRecorder::paintSlot(COLORREF colour) const {
    const size_t before = log().size();
    SendMessageW(window_, recorder::kPaintSlot, colour, 0);
    for (const recorder::Event& event : log(before)) {
        if (event.kind == "paint") return event.stamp;
    }
    return std::nullopt;
}

void ClickRecorder::blinkCaret(bool on) const { SendMessageW(window_, recorder::kBlinkCaret, on ? 1 : 0, 0); }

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
        recorder::Event up = down;
        up.kind = "up";
        events.push_back(down.text());
        events.push_back(up.text());
    }
    return events;
}

}  // namespace e2e
