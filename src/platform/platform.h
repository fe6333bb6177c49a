#pragma once
// Everything the program asks of the operating system, apart from its own
// window. The Windows build links platform/win32; the unit tests link a fake
// that records each call and answers from a scripted desktop.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform {

// --- Pointer and other applications' windows -------------------------------
// GetCursorPos; nothing when it fails (while another desktop has the input:
// the screen is locked, or a UAC prompt is up).
std::optional<POINT> getCursorPos();
HWND windowFromPoint(POINT screenPoint);  // WindowFromPoint
// ClientToScreen; false, and the point left as it is, when it fails (the
// window is gone).
bool clientToScreen(HWND window, POINT& point);
void setCursorPos(int32_t x, int32_t y);  // SetCursorPos

struct Desktop {  // the virtual screen, spanning every display
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};
Desktop virtualDesktop();
// Every display monitor's rectangle in screen coordinates (EnumDisplayMonitors),
// the primary one's from its metrics if they cannot be listed. Never empty.
std::vector<RECT> monitorRects();
bool mouseButtonsSwapped();  // GetSystemMetrics(SM_SWAPBUTTON)

struct MouseInput {  // one MOUSEINPUT of a SendInput call
    int32_t dx;
    int32_t dy;
    uint32_t flags;
};
// SendInput; returns how many of the inputs the system inserted. Fewer than
// `count` means it refused them: the workstation is locked, a UAC prompt is
// up, or the input would reach a program with higher rights.
size_t sendMouseInput(const MouseInput* inputs, size_t count);

// --- Keyboard ----------------------------------------------------------------
// Esc held down at this moment (GetAsyncKeyState's high bit, not its
// "pressed since" bit, which every program shares). Handles no message.
bool escapeKeyDown();
// Takes the Esc key messages at the front of the thread's key messages out of
// its queue, leaving every other message where it is.
void discardEscapeKeyMessages();
// RegisterHotKey(window, ..., MOD_NOREPEAT, VK_ESCAPE): while registered, an
// Esc press reaches `window` as WM_HOTKEY and no other program sees it. False
// when another program already holds Esc so.
bool registerEscapeHotkey(HWND window);
void unregisterEscapeHotkey(HWND window);
// A WM_HOTKEY message waits in this thread's queue (GetQueueStatus). Handles
// no message.
bool hotkeyMessageWaiting();
// Takes every WM_HOTKEY message out of this thread's queue.
void discardHotkeyMessages();

// Who a window is: its process and thread, and its class. Once a window has
// gone, the system may give its handle to a new one; these tell them apart.
struct WindowIdentity {
    uint32_t processId;
    uint32_t threadId;
    std::string className;
    bool operator==(const WindowIdentity&) const = default;
};
// GetWindowThreadProcessId and GetClassName; nothing for no window or one that is gone.
std::optional<WindowIdentity> windowIdentity(HWND window);

// --- Other programs' rights -------------------------------------------------
uint32_t windowProcessId(HWND window);  // GetWindowThreadProcessId; 0 once the window is gone
uint32_t currentProcessId();
HWND desktopWindow();  // GetDesktopWindow
// IsIconic of the window's top-level window (GetAncestor GA_ROOT): a child of
// a minimized window is minimized with it. False for no window or one that is gone.
bool topLevelMinimized(HWND window);

struct IntegrityLevel {
    enum class Reading {
        read,        // `level` holds the token's integrity level (its mandatory label's RID)
        unreadable,  // the process exists, its token could not be read
        noProcess,   // no such process
    } reading;
    uint32_t level;
};
IntegrityLevel processIntegrityLevel(uint32_t processId);

// --- Display scale -----------------------------------------------------------
// GetDpiForWindow, looked up at run time: nothing where this Windows does not
// have it (before Windows 10 version 1607); 0 for a window that is gone.
std::optional<uint32_t> dpiForWindow(HWND window);
// GetDpiForMonitor of the monitor nearest `point`, looked up at run time:
// nothing where this Windows does not have it (before Windows 8.1) or it fails.
std::optional<uint32_t> dpiForMonitorAt(POINT point);
// GetDeviceCaps(LOGPIXELSX) of the screen: the system DPI, which the stock
// fonts are made for; nothing if it cannot be read (app/window_dpi.h's
// systemDpi says what the program takes then).
std::optional<uint32_t> readSystemDpi();

// --- Target window state ------------------------------------------------------
bool windowExists(HWND window);  // IsWindow
// The top-level window that `window` belongs to (GetAncestor GA_ROOT): itself
// for a top-level one; 0 for no window or one that is gone.
HWND rootWindow(HWND window);

// --- The screen ----------------------------------------------------------------
// Reads a small area of the screen again and again, as fast as the system
// shows it: the screen's device context stays open and the pixels land in a
// picture of the reader's own. Belongs to the thread that made it.
class ScreenReader {
public:
    ScreenReader(int32_t width, int32_t height);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The pixels of the area whose top-left pixel is `topLeft` (screen
    // coordinates), row by row, 0x00RRGGBB each; empty when they could not be
    // read. Valid until the next read.
    std::span<const uint32_t> read(POINT topLeft);

private:
    struct Parts;
    int32_t width_, height_;
    std::unique_ptr<Parts> parts_;
};

// --- Watching the screen ----------------------------------------------------------
// One look of a watch, made on the watch's own thread.
struct WatchStep {
    bool handOver;      // what was watched for has come: stop and hand over
    int64_t waitUnits;  // otherwise how long to wait before the next look, 100 ns units
};
// Calls `look(context)` again and again on a worker thread that does nothing
// else, at time-critical priority, waiting between looks as each answers, until
// one answers handOver; then `handOver(context)` is called on this thread, from
// whichever message loop runs here then, a menu's or a drag's as much as a
// dialog's (as the alarm's hand-over). False, and no worker, when the system
// would not make one. A new watch replaces the one before.
bool startWatch(WatchStep (*look)(void* context), void (*handOver)(void* context), void* context);
// Ends the watch and waits for its worker: after it, no look is made and the
// hand-over of that watch never comes.
void stopWatch();

// The last moments before a run's first click, on Windows, where they are
// scheduled: `on` raises this process to HIGH_PRIORITY_CLASS, opts it out of
// power throttling (Windows 11 would otherwise run a program in the
// background on its efficient cores, at a low clock) and raises the calling
// thread to THREAD_PRIORITY_TIME_CRITICAL; off puts all three back as they
// were. Asking for what already holds changes nothing. Failures are ignored:
// the run goes on at normal priority.
void holdStartPriority(bool on);

// --- Clocks ------------------------------------------------------------------
// System time: UTC in 100 ns units since 1601 (a FILETIME as one number).
// GetSystemTimePreciseAsFileTime where Windows has it (8 and later), looked up
// at run time; otherwise GetSystemTimeAsFileTime, which moves only once per
// timer tick (about 15.6 ms).
int64_t systemTime();
bool systemTimeIsPrecise();      // whether systemTime reads the precise clock
int64_t performanceCounter();    // QueryPerformanceCounter
int64_t performanceFrequency();  // QueryPerformanceFrequency: counts per second

// A local calendar time, as the system's time zone and daylight saving rules give it.
struct LocalTime {
    int32_t year, month, day;  // month and day from 1
    int32_t hour, minute, second, millisecond;
};
LocalTime localTimeOf(int64_t systemTime);
// The system time of a local time, by the system's own rules; nothing if it
// cannot be converted.
std::optional<int64_t> systemTimeOf(const LocalTime& local);

// --- Timed waits -------------------------------------------------------------
// Blocks until the system time is `due` or later, handling no message: a
// waitable timer, high resolution where Windows has one (10 version 1803 and
// later), otherwise as coarse as the system's timer tick. Returns at once
// when `due` has passed.
void sleepUntil(int64_t due);
bool sleepIsPrecise();  // whether sleepUntil wakes within about a millisecond
// Has `handler(context)` called on this thread at system time `due` (or at
// once if it has passed), from whichever message loop runs then: the wait
// happens on a worker thread that only waits and then hands over. A new
// alarm replaces the one set before. False, and no alarm, when the system
// would not give the timer or the thread it needs.
bool setAlarm(int64_t due, void (*handler)(void* context), void* context);
void cancelAlarm();  // after it, the handler of the alarm set before is never called

// Calls `tick(context)` every `intervalMs` on this thread, from whichever
// message loop runs here, a box's as much as its own (a timer of the
// thread's); false when the system gives no timer. A new one replaces the
// one before.
bool startTicks(uint32_t intervalMs, void (*tick)(void* context), void* context);
void stopTicks();

// Keeps the system and the display from sleeping while `on`
// (SetThreadExecutionState, for the calling thread).
void keepAwake(bool on);

// --- Message boxes, time, memory, process -----------------------------------
enum class BoxKind {
    information,  // OK button, no icon, task-modal
    warning,      // OK button, warning icon, task-modal
    error,        // OK button, error icon, not task-modal
};
// Texts are UTF-8; the platform converts them where it hands them to Windows.
void messageBox(const std::string& text, const std::string& caption, BoxKind kind);

// A quit request already queued would end a message box's modal loop at once.
void discardPendingQuit();

uint32_t getTickCount();  // GetTickCount: milliseconds, wraps every 49.7 days
void sleep(uint32_t ms);  // Sleep: blocks, handles no message

void* allocate(uint64_t bytes);  // from the process heap; nullptr when it cannot be had
void release(void* block);

[[noreturn]] void exitProcess(int status);  // ExitProcess; no end routines run

}  // namespace platform
