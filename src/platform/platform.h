#pragma once
// Everything the program asks of the operating system, apart from its own
// window. The Windows build links platform/win32; the unit tests link a fake
// that records each call and answers from a scripted desktop.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform {

// --- Pointer and other applications' windows -------------------------------
POINT getCursorPos();                            // GetCursorPos; (0, 0) if it fails
HWND windowFromPoint(POINT screenPoint);         // WindowFromPoint
void clientToScreen(HWND window, POINT& point);  // ClientToScreen; leaves point as it is if it fails
void setCursorPos(int32_t x, int32_t y);         // SetCursorPos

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
// alarm replaces the one set before.
void setAlarm(int64_t due, void (*handler)(void* context), void* context);
void cancelAlarm();  // after it, the handler of the alarm set before is never called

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
