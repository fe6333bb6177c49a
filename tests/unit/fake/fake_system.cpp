// The fake's shared state, the helpers the tests set it up and read it with,
// and how its values print in a failure.

#include "fake/fake_system.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "app/window_layout.h"
#include "core/civil_date.h"
#include "core/wrapping.h"

namespace fake {
namespace {

// The one System every fake file reads and writes, reached from outside only through world().
// reset() assigns a fresh System over it, so references taken from world() stay valid across
// resets.
System state;

}  // namespace

// Prints as (x,y), e.g. (-5,20). PrintTo for POINT reuses it, so log entries and failure messages
// read alike.
std::string str(POINT p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// A null handle prints as "0", and any other as its value in hex, e.g. handle(0x10) gives "0x10".
std::string str(HWND window) {
    std::ostringstream out;
    out << "0x" << std::hex << reinterpret_cast<uintptr_t>(window);
    return window == nullptr ? "0" : out.str();
}

// Names each listed bit in table order, clearing it as it goes, and prints whatever bits are left
// as one decimal number. So MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN reads "move|leftdown", an
// unlisted 0x0800 alone reads "2048", and 0 gives the empty string.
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

int64_t utcTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                int32_t millisecond) {
    // Adding kDaysFrom1601To1970 to the day count moves the start to 1601, as FILETIME's count
    // needs. The int64_t casts keep every product in 64 bits. For 06:59:00 the time of day adds
    // (6*60+59)*60 = 25,140 s, i.e. 251,400,000,000 units.
    return (daysFromCivil({year, month, day}) + kDaysFrom1601To1970) * kDay +
           ((int64_t{hour} * 60 + minute) * 60 + second) * kSecond + int64_t{millisecond} * kMs;
}

System& world() { return state; }

// System{} brings every field back to its default. Then only the edit controls of kControls get
// their start texts, and other controls have no entry in fields.
void reset() {
    state = System{};
    for (const ControlLayout& entry : kControls) {
        if (entry.kind == ControlKind::edit) state.fields[entry.control] = entry.text;
    }
}

// Id 0 gives nullptr, which str prints as "0".
HWND handle(uintptr_t id) { return reinterpret_cast<HWND>(id); }

// A second call with the same id replaces that window. Fields not passed keep Window's defaults:
// not minimized, and a top-level window itself.
HWND addWindow(uintptr_t id, POINT clientOrigin, uint32_t processId) {
    state.windows[handle(id)] = Window{clientOrigin, processId};
    return handle(id);
}

namespace {

// An event the main window was not given is an empty function and is skipped, as is every event
// after reset until a MainWindow is constructed.
void raise(const std::function<void()>& handler) {
    if (handler) handler();
}

}  // namespace

// Only the two buttons raise anything; any other control is ignored.
void clickButton(Control button) {
    const MainWindowEvents& events = state.windowEvents;
    if (button == Control::按钮1) raise(events.按钮1Clicked);
    if (button == Control::按钮2) raise(events.按钮2Clicked);
}

// No event is raised here. The fake window's runMessageLoop clears quitPending as it takes the
// request.
void closeMainWindow() {
    state.windowExists = false;
    state.quitPending = true;
}

void pressScreenTriggerKey() { raise(state.windowEvents.screenTriggerRequested); }

void openMenuOrDrag() {
    state.screenTriggerMenuOpen = true;
    if (state.screenTriggerMouseHeld) state.screenTriggerMouseHeld(true);
}

void endMenuOrDrag() {
    state.screenTriggerMenuOpen = false;
    if (state.screenTriggerMouseHeld) state.screenTriggerMouseHeld(false);
    // With no held-back run, ending the menu or drag only tells the model.
    if (!state.pendingScreenTriggerRun) return;
    // The run is moved out and the field cleared before it runs, so a run that ends a menu again
    // cannot run itself twice. A moved-from std::function is not guaranteed empty, hence the
    // explicit nullptr.
    const std::function<void()> run = std::move(state.pendingScreenTriggerRun);
    state.pendingScreenTriggerRun = nullptr;
    run();
}

void pressTimedStartKey() { raise(state.windowEvents.timedStartRequested); }

void chooseAbout() { raise(state.windowEvents.aboutRequested); }

std::vector<std::string> callsOf(std::initializer_list<std::string_view> names) {
    std::vector<std::string> picked;
    for (const std::string& call : state.calls) {
        // The first word is the text up to the first space, or the whole entry when it has none:
        // "readSystemDpi -> 96" matches "readSystemDpi". Picked entries keep their log order.
        const std::string_view name = std::string_view(call).substr(0, call.find(' '));
        if (std::find(names.begin(), names.end(), name) != names.end()) picked.push_back(call);
    }
    return picked;
}

std::vector<POINT> pressesRelativeTo(POINT origin) {
    std::vector<POINT> points;
    for (const Press& press : state.presses) {
        // A press at (110,220) against origin (100,200) gives (10,20).
        points.push_back({wrappingSub(press.at.x, origin.x), wrappingSub(press.at.y, origin.y)});
    }
    return points;
}

// The six edit fields print by name, and every other control by its controlId number.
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

// gtest's EXPECT_EQ uses this, and finds PrintTo by argument-dependent lookup in the global
// namespace, where POINT lives.
bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

void PrintTo(const POINT& point, std::ostream* out) { *out << fake::str(point); }

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const RECT& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

namespace platform {

// Declared in platform, beside MouseInput, so gtest's lookup finds them; flags print through
// flagNames.
bool operator==(const MouseInput& a, const MouseInput& b) { return a.dx == b.dx && a.dy == b.dy && a.flags == b.flags; }

void PrintTo(const MouseInput& input, std::ostream* out) {
    *out << "{" << input.dx << ", " << input.dy << ", " << fake::flagNames(input.flags) << "}";
}
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const RECT& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

// Any kind other than information or warning prints as "error".
void PrintTo(BoxKind kind, std::ostream* out) {
    *out << (kind == BoxKind::information ? "information" : kind == BoxKind::warning ? "warning" : "error");
}

}  // namespace platform
