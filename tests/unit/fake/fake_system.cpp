#include "fake/fake_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_layout.h"
#include "core/civil_date.h"
#include "core/wrapping.h"

namespace fake {
namespace {

System state;

std::string str(POINT p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

std::string str(HWND window) {
    std::ostringstream out;
    out << "0x" << std::hex << reinterpret_cast<uintptr_t>(window);
    return window == nullptr ? "0" : out.str();
}

std::string flagNames(uint32_t flags) {
    static constexpr std::pair<uint32_t, const char*> kNames[] = {
        {MOUSEEVENTF_MOVE, "move"},
        {MOUSEEVENTF_ABSOLUTE, "absolute"},
        {MOUSEEVENTF_VIRTUALDESK, "virtualdesk"},
        {MOUSEEVENTF_LEFTDOWN, "leftdown"},
        {MOUSEEVENTF_LEFTUP, "leftup"},
        {MOUSEEVENTF_RIGHTDOWN, "rightdown"},
        {MOUSEEVENTF_RIGHTUP, "rightup"},
    };
    std::string names;
    for (const auto& [flag, name] : kNames) {
        if ((flags & flag) == 0) continue;
        if (!names.empty()) names += '|';
        names += name;
        flags &= ~flag;
    }
    if (flags != 0) names += (names.empty() ? "" : "|") + std::to_string(flags);
    return names;
}

void record(std::string entry) { state.calls.push_back(std::move(entry)); }

constexpr int64_t kDay = 86'400 * kSecond;
constexpr int64_t kDaysFrom1601To1970 = 134'774;

platform::LocalTime calendarOf(int64_t time) {
    const int64_t days = floorDiv(time, kDay) - kDaysFrom1601To1970;
    const int64_t ms = (time - floorDiv(time, kDay) * kDay) / kMs;
    const CivilDate date = civilFromDays(days);
    return {date.year,
            date.month,
            date.day,
            static_cast<int32_t>(ms / 3'600'000),
            static_cast<int32_t>(ms / 60'000 % 60),
            static_cast<int32_t>(ms / 1000 % 60),
            static_cast<int32_t>(ms % 1000)};
}

int64_t tick() { return state.now += state.clockStep; }

}  // namespace

int64_t utcTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                int32_t millisecond) {
    return (daysFromCivil({year, month, day}) + kDaysFrom1601To1970) * kDay +
           ((int64_t{hour} * 60 + minute) * 60 + second) * kSecond + int64_t{millisecond} * kMs;
}

System& world() { return state; }

void reset() {
    state = System{};
    for (const ControlLayout& entry : kControls) {
        if (entry.kind == ControlKind::edit) state.fields[entry.control] = entry.text;
    }
}

HWND handle(uintptr_t id) { return reinterpret_cast<HWND>(id); }

HWND addWindow(uintptr_t id, POINT clientOrigin, uint32_t processId) {
    state.windows[handle(id)] = Window{clientOrigin, processId};
    return handle(id);
}

void clickButton(Control button) {
    const MainWindowEvents& events = state.windowEvents;
    void (*handler)() = button == Control::按钮1   ? events.按钮1Clicked
                        : button == Control::按钮2 ? events.按钮2Clicked
                                                   : nullptr;
    if (handler != nullptr) handler();
}

void closeMainWindow() {
    state.windowExists = false;
    state.quitPending = true;
}

void pressTimedStartKey() {
    if (state.windowEvents.timedStartRequested != nullptr) state.windowEvents.timedStartRequested();
}

void chooseAbout() {
    if (state.windowEvents.aboutRequested != nullptr) state.windowEvents.aboutRequested();
}

void fireAlarm() {
    if (!state.alarmDue || state.alarmHandler == nullptr) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "no alarm set";
        return;
    }
    state.now = std::max(state.now, *state.alarmDue) + state.alarmLateness;
    const auto handler = state.alarmHandler;
    void* const context = state.alarmContext;
    state.alarmDue.reset();
    state.alarmHandler = nullptr;
    record("alarm fires");
    handler(context);
}

std::vector<std::string> callsOf(std::initializer_list<std::string_view> names) {
    std::vector<std::string> picked;
    for (const std::string& call : state.calls) {
        const std::string_view name = std::string_view(call).substr(0, call.find(' '));
        if (std::find(names.begin(), names.end(), name) != names.end()) picked.push_back(call);
    }
    return picked;
}

std::vector<POINT> pressesRelativeTo(POINT origin) {
    std::vector<POINT> points;
    for (const Press& press : state.presses) {
        points.push_back({wrappingSub(press.at.x, origin.x), wrappingSub(press.at.y, origin.y)});
    }
    return points;
}

std::string controlName(Control control) {
    switch (control) {
        case Control::编辑框1:
            return "编辑框1";
        case Control::编辑框2:
            return "编辑框2";
        case Control::编辑框3:
            return "编辑框3";
        case Control::编辑框4:
            return "编辑框4";
        case Control::编辑框5:
            return "编辑框5";
        case Control::编辑框6:
            return "编辑框6";
        default:
            return std::to_string(controlId(control));
    }
}

}  // namespace fake

bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

void PrintTo(const POINT& point, std::ostream* out) { *out << fake::str(point); }

namespace platform {

bool operator==(const MouseInput& a, const MouseInput& b) { return a.dx == b.dx && a.dy == b.dy && a.flags == b.flags; }

void PrintTo(const MouseInput& input, std::ostream* out) {
    *out << "{" << input.dx << ", " << input.dy << ", " << fake::flagNames(input.flags) << "}";
}

void PrintTo(BoxKind kind, std::ostream* out) {
    *out << (kind == BoxKind::information ? "information" : kind == BoxKind::warning ? "warning" : "error");
}

// --- platform.h ------------------------------------------------------------

POINT getCursorPos() {
    using fake::state;
    if (!state.cursorReadings.empty()) {
        state.pointer = state.cursorReadings.front();
        state.cursorReadings.pop_front();
    }
    fake::record("getCursorPos -> " + fake::str(state.pointer));
    return state.pointer;
}

HWND windowFromPoint(POINT screenPoint) {
    fake::record("windowFromPoint " + fake::str(screenPoint) + " -> " + fake::str(fake::state.windowAtPoint));
    return fake::state.windowAtPoint;
}

void clientToScreen(HWND window, POINT& point) {
    std::string entry = "clientToScreen " + fake::str(window) + " " + fake::str(point) + " -> ";
    const auto found = fake::state.windows.find(window);
    if (found != fake::state.windows.end()) {
        const POINT origin = found->second.clientOrigin;
        point = {wrappingAdd(point.x, origin.x), wrappingAdd(point.y, origin.y)};
    }
    fake::record(entry + fake::str(point));
}

void setCursorPos(int32_t x, int32_t y) {
    fake::state.pointer = {x, y};
    fake::record("setCursorPos " + fake::str(POINT{x, y}));
}

Desktop virtualDesktop() {
    fake::record("virtualDesktop");
    return fake::state.desktop;
}

std::vector<RECT> monitorRects() {
    fake::record("monitorRects");
    return fake::state.monitors;
}

bool mouseButtonsSwapped() {
    fake::record("mouseButtonsSwapped");
    return fake::state.buttonsSwapped;
}

std::optional<uint32_t> dpiForWindow(HWND window) {
    const std::optional<uint32_t>& answer = fake::state.dpiForWindow;
    fake::record("dpiForWindow " + fake::str(window) + " -> " +
                 (answer ? std::to_string(*answer) : std::string("no such function")));
    return answer;
}

std::optional<uint32_t> dpiForMonitorAt(POINT point) {
    using fake::state;
    std::optional<uint32_t> answer;
    for (size_t i = 0; i < state.monitors.size() && i < state.monitorDpis.size(); ++i) {
        const RECT& r = state.monitors[i];
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            answer = state.monitorDpis[i];
            break;
        }
    }
    fake::record("dpiForMonitorAt " + fake::str(point) + " -> " +
                 (answer ? std::to_string(*answer) : std::string("none")));
    return answer;
}

std::optional<uint32_t> readSystemDpi() {
    fake::record("readSystemDpi -> " + std::to_string(fake::state.systemDpi));
    if (fake::state.systemDpi == 0) return std::nullopt;
    return fake::state.systemDpi;
}

size_t sendMouseInput(const MouseInput* inputs, size_t count) {
    using fake::state;
    constexpr uint32_t kButtons =
        MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP;
    std::string entry = "sendMouseInput";
    state.inputBatches.emplace_back(inputs, inputs + count);
    const bool refused = state.refuseFromInjection && state.inputBatches.size() >= *state.refuseFromInjection;
    const size_t inserted = refused ? std::min(count, state.insertedWhenRefused) : count;
    for (size_t i = 0; i < inserted; ++i) {
        const MouseInput& input = inputs[i];
        if ((input.flags & MOUSEEVENTF_MOVE) != 0) {
            if ((input.flags & MOUSEEVENTF_ABSOLUTE) != 0) {
                state.pointer = {
                    static_cast<int32_t>(fake::pixelOf(input.dx, state.desktop.left, state.desktop.width)),
                    static_cast<int32_t>(fake::pixelOf(input.dy, state.desktop.top, state.desktop.height))};
            } else {
                state.pointer = {wrappingAdd(state.pointer.x, input.dx), wrappingAdd(state.pointer.y, input.dy)};
            }
        }
        if ((input.flags & kButtons) != 0) state.presses.push_back({state.pointer, input.flags & kButtons, state.now});
        entry += (i == 0 ? " " : "; ") + fake::str(state.pointer) + " " + fake::flagNames(input.flags);
    }
    if (inserted < count)
        entry += (inserted == 0 ? " " : "; ") + std::string("refused after ") + std::to_string(inserted);
    fake::record(entry);
    if (state.onSendInput) state.onSendInput();
    return inserted;
}

bool escapeKeyDown() {
    using fake::state;
    if (state.escapeDownAfterInjections && state.inputBatches.size() >= *state.escapeDownAfterInjections) {
        state.escapeDown = true;
        state.escapeDownAfterInjections.reset();
    }
    fake::record(std::string("escapeKeyDown -> ") + (state.escapeDown ? "yes" : "no"));
    return state.escapeDown;
}

void discardEscapeKeyMessages() { fake::record("discardEscapeKeyMessages"); }

bool registerEscapeHotkey(HWND window) {
    using fake::state;
    state.hotkeyRegistered = !state.hotkeyTakenElsewhere;
    fake::record("registerEscapeHotkey " + fake::str(window) + " -> " + (state.hotkeyRegistered ? "yes" : "no"));
    return state.hotkeyRegistered;
}

void unregisterEscapeHotkey(HWND window) {
    fake::state.hotkeyRegistered = false;
    fake::record("unregisterEscapeHotkey " + fake::str(window));
}

bool hotkeyMessageWaiting() {
    using fake::state;
    if (state.hotkeyRegistered && state.hotkeyPressAfterInjections &&
        state.inputBatches.size() >= *state.hotkeyPressAfterInjections) {
        ++state.hotkeyMessages;
        state.hotkeyPressAfterInjections.reset();
    }
    fake::record(std::string("hotkeyMessageWaiting -> ") + (state.hotkeyMessages > 0 ? "yes" : "no"));
    return state.hotkeyMessages > 0;
}

void discardHotkeyMessages() {
    fake::state.hotkeyMessages = 0;
    fake::record("discardHotkeyMessages");
}

uint32_t windowProcessId(HWND window) {
    const auto found = fake::state.windows.find(window);
    const uint32_t id = found != fake::state.windows.end() ? found->second.processId : 0;
    fake::record("windowProcessId " + fake::str(window) + " -> " + std::to_string(id));
    return id;
}

uint32_t currentProcessId() { return fake::state.ownProcessId; }

HWND desktopWindow() { return fake::state.desktopWindow; }

bool topLevelMinimized(HWND window) {
    const auto found = fake::state.windows.find(window);
    const bool minimized = found != fake::state.windows.end() && found->second.minimized;
    fake::record("topLevelMinimized " + fake::str(window) + " -> " + (minimized ? "yes" : "no"));
    return minimized;
}

IntegrityLevel processIntegrityLevel(uint32_t processId) {
    const auto found = fake::state.processes.find(processId);
    const IntegrityLevel level =
        found != fake::state.processes.end() ? found->second : IntegrityLevel{IntegrityLevel::Reading::noProcess, 0};
    fake::record("processIntegrityLevel " + std::to_string(processId));
    return level;
}

void messageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    using fake::state;
    const char* kindName = kind == BoxKind::information ? "information"
                           : kind == BoxKind::warning   ? "warning"
                                                        : "error";
    fake::record("messageBox " + caption + " " + kindName + ": " + text);
    state.boxes.push_back({text, caption, kind, state.quitPending});
}

bool windowExists(HWND window) { return fake::state.windows.count(window) != 0; }

int64_t systemTime() {
    using fake::state;
    const int64_t now = fake::tick();
    return state.preciseClock ? now : floorDiv(now, state.coarseTick) * state.coarseTick;
}

bool systemTimeIsPrecise() { return fake::state.preciseClock; }

int64_t performanceCounter() {
    const int64_t now = fake::tick();
    return static_cast<int64_t>(static_cast<__int128>(now) * fake::state.counterFrequency / 10'000'000);
}

int64_t performanceFrequency() { return fake::state.counterFrequency; }

LocalTime localTimeOf(int64_t systemTime) {
    using fake::state;
    int64_t offset = state.utcOffset;
    if (state.offsetAt) offset = state.offsetAt(fake::calendarOf(systemTime + state.utcOffset));
    return fake::calendarOf(systemTime + offset);
}

std::optional<int64_t> systemTimeOf(const LocalTime& local) {
    using fake::state;
    if (local.month < 1 || local.month > 12 || local.day < 1 || local.day > 31) return std::nullopt;
    const int64_t offset = state.offsetAt ? state.offsetAt(local) : state.utcOffset;
    return fake::utcTime(local.year, local.month, local.day, local.hour, local.minute, local.second,
                         local.millisecond) -
           offset;
}

void sleepUntil(int64_t due) {
    using fake::state;
    fake::record("sleepUntil " + std::to_string((due - state.now) / fake::kMs) + " ms ahead");
    state.now = std::max(state.now, due) + state.sleepLateness;
}

bool sleepIsPrecise() { return fake::state.preciseSleep; }

void setAlarm(int64_t due, void (*handler)(void*), void* context) {
    using fake::state;
    fake::record("setAlarm " + std::to_string((due - state.now) / fake::kMs) + " ms ahead");
    state.alarmDue = due;
    state.alarmHandler = handler;
    state.alarmContext = context;
}

void cancelAlarm() {
    fake::record("cancelAlarm");
    fake::state.alarmDue.reset();
    fake::state.alarmHandler = nullptr;
}

void keepAwake(bool on) {
    fake::record(std::string("keepAwake ") + (on ? "on" : "off"));
    fake::state.keptAwake = on;
}

void discardPendingQuit() {
    fake::state.quitPending = false;
    fake::record("discardPendingQuit");
}

uint32_t getTickCount() {
    using fake::state;
    if (!state.tickReadings.empty()) {
        state.ticks = state.tickReadings.front();
        state.tickReadings.pop_front();
    } else {
        state.ticks += state.tickStep;
    }
    fake::record("getTickCount -> " + std::to_string(state.ticks));
    return state.ticks;
}

void sleep(uint32_t ms) {
    using fake::state;
    fake::record("sleep " + std::to_string(ms));
    if (!state.escapeReadingsAfterSleeps.empty()) {
        state.escapeDown = state.escapeReadingsAfterSleeps.front();
        state.escapeReadingsAfterSleeps.pop_front();
    } else if (state.escapeDown && --state.escapeSleepsUntilUp <= 0) {
        state.escapeDown = false;
    }
}

void* allocate(uint64_t bytes) {
    using fake::state;
    if (state.refuseAllocations || bytes > state.allocationLimit) {
        fake::record("allocate " + std::to_string(bytes) + " -> refused");
        return nullptr;
    }
    void* block = std::malloc(bytes);
    // Garbage, so that only what the program writes reads as zero.
    std::memset(block, 0xA5, bytes);
    const int number = ++state.blocksAllocated;
    state.liveBlocks[block] = number;
    fake::record("allocate " + std::to_string(bytes) + " -> #" + std::to_string(number));
    return block;
}

void release(void* block) {
    using fake::state;
    const auto found = state.liveBlocks.find(block);
    if (found == state.liveBlocks.end()) {
        fake::record("release unknown block");
    } else {
        fake::record("release #" + std::to_string(found->second));
        state.liveBlocks.erase(found);
    }
    std::free(block);
}

void exitProcess(int status) {
    fake::record("exitProcess " + std::to_string(status));
    throw fake::ProcessExit{status};
}

}  // namespace platform

// --- main_window.h -----------------------------------------------------------

void openMainWindow(const MainWindowEvents& events) {
    fake::state.windowExists = true;
    fake::state.windowEvents = events;
    fake::record("openMainWindow");
}

int runMessageLoop() {
    fake::record("runMessageLoop");
    if (fake::state.onMessageLoop) fake::state.onMessageLoop();
    // The user closes the window; the loop takes the quit request it queued.
    fake::state.windowExists = false;
    fake::state.quitPending = false;
    return 0;
}

void processPendingMessages() {
    fake::record("processPendingMessages");
    if (fake::state.onProcessMessages) fake::state.onProcessMessages();
}

HWND mainWindowHandle() { return fake::state.windowExists ? fake::state.mainWindow : nullptr; }

bool mainWindowExists() {
    fake::record(std::string("mainWindowExists -> ") + (fake::state.windowExists ? "yes" : "no"));
    return fake::state.windowExists;
}

std::string fieldTextGbk(Control field) {
    const std::string& text = fake::state.fields[field];
    fake::record("fieldTextGbk " + fake::controlName(field) + " -> \"" + text + "\"");
    return text;
}

void setFieldText(Control field, const std::string& text) {
    fake::state.fields[field] = text;
    fake::record("setFieldText " + fake::controlName(field) + " \"" + text + "\"");
}

// --- run_marks.h -------------------------------------------------------------

void showRunMarks(const RunMarks& marks) {
    using fake::state;
    fake::record("showRunMarks origin " + (marks.clientOrigin ? fake::str(*marks.clientOrigin) : std::string("none")) +
                 ", " + std::to_string(marks.gridPoints.size()) + " grid points");
    state.runMarks = marks;
    state.runMarksShown.push_back(marks);
}

void hideRunMarks() {
    fake::record("hideRunMarks");
    fake::state.runMarks.reset();
}

// --- timed_start_dialog.h --------------------------------------------------------

namespace {

class FakeDialog final : public TimedStartView {
public:
    void close() override {
        fake::record("timed start dialog closed");
        ++fake::state.timedStartDialogsClosed;
    }
};

}  // namespace

std::optional<int64_t> runTimedStartDialog(const TimedStartEvents& events) {
    fake::record("runTimedStartDialog");
    FakeDialog dialog;
    TimedStartModel start(events, dialog);
    if (fake::state.onTimedStartDialog) fake::state.onTimedStartDialog(start);
    if (!start.handedOver()) return std::nullopt;
    return start.setTime();
}
