#pragma once
// A simulated desktop behind the seams the portable code calls through, for
// the unit tests: each header of platform/ (fake/NAME.cpp for
// platform/NAME.h), app/main_window.h (fake/main_window.cpp), app/run_marks.h
// (fake/run_marks.cpp), app/timed_start_dialog.h (fake/timed_start_dialog.cpp)
// and app/screen_trigger_dialog.h (fake/screen_trigger_dialog.cpp). All of
// them answer from, and record into, the one System below.
//
// Tests set it up (pointer, windows, fields, ticks, memory), run program code,
// and then look at what happened: every call in order with its arguments, the
// input batches and where their button presses landed, the boxes shown. The
// simulation is deliberately plain so that it can be trusted by reading it.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls.h"
#include "app/main_window.h"
#include "app/run_marks.h"
#include "platform/boxes_memory.h"
#include "platform/clocks_timers.h"
#include "platform/display_scale.h"
#include "platform/keyboard.h"
#include "platform/network.h"
#include "platform/pointer_input.h"
#include "platform/screen.h"
#include "platform/threads.h"
#include "platform/windows_rights.h"
#include "start/screen_trigger_model.h"
#include "start/timed_start_model.h"

namespace fake {

// What exitProcess throws instead of ending the test runner.
struct ProcessExit {
    int status;
};

struct Window {
    POINT clientOrigin;      // screen position of the client area's top-left corner
    uint32_t processId;      // the process it belongs to
    bool minimized = false;  // its top-level window is minimized
    uint32_t threadId = 300;
    std::string className = "TargetWindow";
    HWND root = nullptr;  // its top-level window; nullptr: it is one itself
};

// A time server on the fake network: its clock runs `offset` from the true
// time, a request takes `out` to reach it and its reply `back` to return.
// Several servers of one host and port are the addresses its name resolves
// to, in their order here.
struct TimeServer {
    std::string host;
    uint16_t port = 123;
    int64_t offset = 0;
    int64_t out = 0;
    int64_t back = 0;
    enum class Misbehaviour {
        none,
        silent,
        deny,
        rstr,
        rate,
        init,  // a Kiss-o'-Death with a code that asks for nothing in particular
        wrongOrigin,
        shortReply,
        leap3,
        otherPort,
        zeroReceive,       // a receive timestamp of 0
        farFromReference,  // root delay 2 s and root dispersion 1 s: 2 s from its reference
    };
    Misbehaviour misbehaviour = Misbehaviour::none;
    int8_t precision = -20;  // about a microsecond
    bool resolves = true;    // its name gives an address
    int requests = 0;        // how many reached it
};

// Another program's process id, unless a test says otherwise.
inline constexpr uint32_t kOtherProcess = 200;

// A message box, and what the desktop was like while it was shown: what the
// user could see and do with it open.
struct Box {
    std::string text;
    std::string caption;
    platform::BoxKind kind;
    bool quitPending;                  // a quit request was queued
    POINT pointer;                     // where the pointer was
    bool escapeDown;                   // Esc was held
    bool hotkeyRegistered;             // Esc was still the main window's hotkey
    std::optional<RunMarks> runMarks;  // the marks on the screen
};

// A button input, at the pointer position it was delivered at.
struct Press {
    POINT at;
    uint32_t buttons;  // the input's MOUSEEVENTF_*DOWN / *UP flags
    int64_t time = 0;  // the true time when it was injected
};

// System time units (100 ns) of a span.
inline constexpr int64_t kMs = 10'000;
inline constexpr int64_t kSecond = 1000 * kMs;
inline constexpr int64_t kDay = 86'400 * kSecond;
// Where FILETIME's count starts, in days before the Unix epoch's.
inline constexpr int64_t kDaysFrom1601To1970 = 134'774;

// The system time of a UTC calendar time (FILETIME's count since 1601).
int64_t utcTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                int32_t millisecond = 0);

struct System {
    // --- Desktop ---
    POINT pointer{0, 0};
    // Readings that getCursorPos returns next, one each, as if the user moved
    // the pointer there; once used up, the pointer stays where it is.
    std::deque<POINT> cursorReadings;
    // Which of getCursorPos's calls fail, counting from 1 (the reading is then
    // not taken from cursorReadings).
    std::set<int> failingCursorReads;
    int cursorReads = 0;
    // The system's record of where the pointer has been, newest first: each
    // position with the true time it came there. recentPointerPositions
    // answers from it when its newest is where the pointer is read.
    std::vector<std::pair<POINT, int64_t>> pointerPath;
    // Windows whose ClientToScreen succeeds; any other handle is gone and its
    // conversion leaves the point untouched.
    std::map<HWND, Window> windows;
    HWND windowAtPoint = nullptr;  // what WindowFromPoint answers
    platform::Desktop desktop{0, 0, 1920, 1080};
    std::vector<RECT> monitors{{0, 0, 1920, 1080}};  // what monitorRects answers
    bool buttonsSwapped = false;
    // Input is refused from this injection on (1 for the first SendInput):
    // each then inserts only `insertedWhenRefused` of its inputs.
    std::optional<size_t> refuseFromInjection;
    size_t insertedWhenRefused = 0;

    // --- Keyboard ---
    // Esc goes down once this many injections have been made (0: before the
    // first), and comes up again after `escapeSleepsUntilUp` sleeps.
    std::optional<size_t> escapeDownAfterInjections;
    int escapeSleepsUntilUp = 3;
    bool escapeDown = false;
    // Once down, what the key reads as at each look after each sleep, if
    // given: a key state that flickers.
    std::deque<bool> escapeReadingsAfterSleeps;
    // Esc as the main window's hotkey: registering fails when another program
    // holds it; while registered, a press arrives as a WM_HOTKEY message once
    // this many injections have been made (the key state need not show it).
    bool hotkeyTakenElsewhere = false;
    std::optional<size_t> hotkeyPressAfterInjections;
    bool hotkeyRegistered = false;
    int hotkeyMessages = 0;  // WM_HOTKEY messages waiting in the queue
    // Keys the program pressed (pressKey), each with the window in front then.
    struct KeyPress {
        uint16_t key;
        HWND foreground;
        int64_t time;  // the true time
    };
    std::vector<KeyPress> keyPresses;
    bool keysRefused = false;          // the system inserts no key input
    std::function<void()> onKeyPress;  // after each key press is delivered

    // --- The foreground ---
    HWND foreground = nullptr;
    // bringToFront leaves the foreground as it is, as Windows does for a
    // program that is not in front itself.
    bool foregroundRefused = false;

    // --- Processes ---
    uint32_t ownProcessId = 100;
    HWND desktopWindow = reinterpret_cast<HWND>(uintptr_t{0x10010});
    // Integrity levels by process id; a process not listed does not exist.
    std::map<uint32_t, platform::IntegrityLevel> processes;

    // --- Display scale ---
    // What GetDpiForWindow answers for any window; nothing where this Windows
    // does not have the function.
    std::optional<uint32_t> dpiForWindow = 96;
    uint32_t systemDpi = 96;  // what the screen's LOGPIXELSX reads; 0: it cannot be read
    // What GetDpiForMonitor answers for each monitor of `monitors`, in order;
    // empty where this Windows does not have the function.
    std::vector<uint32_t> monitorDpis{96};

    // --- Time ---
    // Readings that getTickCount returns next; once used up, each reading
    // advances the clock by tickStep.
    std::deque<uint32_t> tickReadings;
    uint32_t ticks = 0;
    uint32_t tickStep = 1000;

    // --- Clocks ---
    // The true time, which every reading of a clock advances by clockStep
    // first: the fake's time goes on only as the program looks at it.
    int64_t now = utcTime(2024, 3, 15, 6, 59, 0);  // 14:59:00 in the local time zone
    int64_t clockStep = 10;                        // 1 us
    // How far the PC's clock was set from the true time: the system time
    // reads it, the performance counter, which nobody sets, does not.
    int64_t pcClockSet = 0;
    bool preciseClock = true;  // otherwise systemTime moves in steps of coarseTick, as on Windows 7
    int64_t coarseTick = 156'250;
    int64_t counterFrequency = 10'000'000;   // performance counter counts per second
    int64_t utcOffset = 8 * 3600 * kSecond;  // local time less UTC
    // Each reading of the local time zone's rules for a local time, if set,
    // instead of the fixed offset: the offset in force then.
    std::function<int64_t(const platform::LocalTime&)> offsetAt;
    bool preciseSleep = true;
    int64_t sleepLateness = 2'000;   // how late sleepUntil wakes: 0.2 ms
    int64_t alarmLateness = 50'000;  // and an alarm fires: 5 ms
    bool alarmRefused = false;       // the system gives no timer or thread for an alarm
    std::optional<int64_t> alarmDue;
    std::function<void()> alarmHandler;
    const void* alarmOwner = nullptr;  // the platform::Alarm set
    bool keptAwake = false;

    // --- The screen ---
    // The colour (0x00RRGGBB) the screen shows at each point, as ScreenReader reads it.
    std::function<uint32_t(POINT)> screen = [](POINT) { return 0x00C8C8C8u; };
    bool screenUnreadable = false;
    int screenReads = 0;
    // How long each read takes: on Windows with composition, until the
    // compositor's next frame.
    int64_t screenReadTakes = 0;
    // The screen watch: its worker's look and hand-over, once started; the
    // worker cannot be made when watchRefused.
    bool watchRefused = false;
    std::function<platform::WatchStep()> watchLook;
    std::function<void()> watchHandOver;
    const void* watchOwner = nullptr;  // the platform::Watch started
    bool startPriorityHeld = false;
    // The thread's ticking timer (platform::Ticker).
    bool ticksRefused = false;
    std::optional<uint32_t> tickInterval;
    std::function<void()> tickHandler;
    const void* tickerOwner = nullptr;  // the platform::Ticker started

    // --- The network ---
    std::vector<TimeServer> timeServers;
    int namesResolved = 0;
    bool socketsRefused = false;          // the system gives no socket
    std::vector<int64_t> networkWaits;    // how long each wait for a datagram was asked to last
    std::function<void()> onTimeRequest;  // after each request reached its server
    // A job's work and its hand-over (platform::Job), until fake::finishJob runs them.
    std::function<void()> pendingJob;
    const void* jobOwner = nullptr;

    // --- Memory ---
    uint64_t allocationLimit = 64u << 20;  // larger requests are refused
    bool refuseAllocations = false;

    // --- Main window ---
    bool windowExists = true;
    HWND mainWindow = reinterpret_cast<HWND>(uintptr_t{0x10});
    bool quitPending = false;
    std::map<Control, std::string> fields;  // GBK bytes
    MainWindowEvents windowEvents{};        // the handlers it was opened with
    std::optional<RunMarks> runMarks;       // the marks on the screen, if any
    std::vector<RunMarks> runMarksShown;    // every showRunMarks, in order

    // --- Hooks, for what the user does meanwhile ---
    std::function<void()> onProcessMessages;  // inside each processPendingMessages
    std::function<void()> onMessageLoop;      // inside runMessageLoop, before the window closes
    std::function<void()> onSendInput;        // after each input batch is delivered
    std::function<void()> whileBoxShown;      // while each message box is up, before the user dismisses it
    // While the timed start dialog is open: what the user does in it.
    std::function<void(TimedStartModel&)> onTimedStartDialog;
    std::optional<RECT> timedStartDialogRect;    // where the dialog is; nowhere unless set
    std::vector<POINT> timedStartDialogClearOf;  // the points it last moved clear of
    // While the screen trigger's dialog is open: what the user does in it.
    std::function<void(ScreenTriggerModel&)> onScreenTriggerDialog;
    // A menu or a drag of that dialog holds the mouse (fake::openMenuOrDrag):
    // the run waits for fake::endMenuOrDrag.
    bool screenTriggerMenuOpen = false;
    std::function<void(bool)> screenTriggerMouseHeld;  // tells the dialog's model
    std::optional<RECT> screenTriggerDialogRect;       // where the dialog is; nowhere unless set

    // --- What happened ---
    std::vector<std::string> calls;
    std::vector<std::vector<platform::MouseInput>> inputBatches;
    std::vector<Press> presses;
    std::vector<Box> boxes;
    int timedStartDialogsClosed = 0;                // closed by the hand-over, not by the user
    int screenTriggerDialogsClosed = 0;             // closed after the run, not by the user
    std::function<void()> pendingScreenTriggerRun;  // the run a menu or drag holds back
    std::map<const void*, int> liveBlocks;          // block -> its number in the log
    int blocksAllocated = 0;
};

System& world();

// Windows' own mapping of a normalized absolute coordinate (0..65535) onto an
// axis of the desktop of `extent` pixels from `start`.
inline int64_t pixelOf(int32_t normalized, int32_t start, int32_t extent) {
    return start + static_cast<int64_t>(normalized) * extent / 65536;
}

// Back to a fresh desktop: default pointer, no windows, the window open with
// its fields' start texts, nothing recorded.
void reset();

// A window handle for tests; never dereferenced.
HWND handle(uintptr_t id);
// A window at `clientOrigin`; returns its handle.
HWND addWindow(uintptr_t id, POINT clientOrigin, uint32_t processId = kOtherProcess);
// A click on one of the main window's buttons: raises its event.
void clickButton(Control button);
// What the close button does: destroys the main window and queues a quit.
void closeMainWindow();
// Ctrl+T and Ctrl+G in the main window, and the system menu's About item:
// raise their events.
void pressTimedStartKey();
void pressScreenTriggerKey();
void chooseAbout();
// The alarm's time has come (late by alarmLateness): its handler runs.
void fireAlarm();
// One look of the screen watch's worker, then its wait, on the true time;
// when the look says so, the hand-over. False when no watch is on, or after
// the hand-over.
bool watchLook();
// Looks until the hand-over, at most `limit` looks; whether it came.
bool watchUntilHandOver(int limit);
// One tick of the thread's timer; false when none ticks.
bool tickTimer();
// The job started last runs its work (on this thread: the fake has one) and
// then its hand-over, as the thread and the hand-over would; false when no
// job waits.
bool finishJob();
// A menu or a drag of the screen trigger's dialog begins, and holds the mouse.
void openMenuOrDrag();
// It ends: a run held back goes.
void endMenuOrDrag();

// The log entries whose first word is one of `names`.
std::vector<std::string> callsOf(std::initializer_list<std::string_view> names);

// Where each press landed, relative to `origin` (a window's client origin).
std::vector<POINT> pressesRelativeTo(POINT origin);

std::string controlName(Control control);

// For the fake's own files: a call into the log, and how its values read there.
void record(std::string entry);
std::string str(POINT point);
std::string str(HWND window);
std::string flagNames(uint32_t flags);  // MOUSEEVENTF_* names, joined by |

}  // namespace fake

bool operator==(const POINT& a, const POINT& b);
void PrintTo(const POINT& point, std::ostream* out);
bool operator==(const RECT& a, const RECT& b);
void PrintTo(const RECT& rect, std::ostream* out);

namespace platform {
bool operator==(const MouseInput& a, const MouseInput& b);
void PrintTo(const MouseInput& input, std::ostream* out);
void PrintTo(BoxKind kind, std::ostream* out);
}  // namespace platform

// Runs `action`, which is expected to end the process; returns the exit
// status, or nothing if it returned normally.
template <typename Action>
std::optional<int> exitStatusOf(Action&& action) {
    try {
        action();
    } catch (const fake::ProcessExit& exit) {
        return exit.status;
    }
    return std::nullopt;
}
