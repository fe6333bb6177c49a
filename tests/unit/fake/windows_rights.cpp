// The fake's platform/windows_rights.h: windows at fixed client origins, one
// window under every point, each window's process, and each process's
// integrity level as the test lists it.

#include <string>

#include "core/wrapping.h"
#include "fake/fake_system.h"

namespace platform {

HWND windowFromPoint(POINT screenPoint) {
    fake::System& state = fake::world();
    // One listed window answers for every point; the point itself is only recorded.
    fake::record("windowFromPoint " + fake::str(screenPoint) + " -> " + fake::str(state.windowAtPoint));
    return state.windowAtPoint;
}

bool clientToScreen(HWND window, POINT& point) {
    fake::System& state = fake::world();
    std::string entry = "clientToScreen " + fake::str(window) + " " + fake::str(point) + " -> ";
    const auto found = state.windows.find(window);
    if (found != state.windows.end()) {
        const POINT origin = found->second.clientOrigin;
        // The listed client origin is added with wrapping. An unlisted window leaves the point
        // unchanged and returns false, although the call is still recorded.
        point = {wrappingAdd(point.x, origin.x), wrappingAdd(point.y, origin.y)};
    }
    fake::record(entry + fake::str(point));
    return found != state.windows.end();
}

bool windowExists(HWND window) { return fake::world().windows.count(window) != 0; }

HWND rootWindow(HWND window) {
    const fake::System& state = fake::world();
    const auto found = state.windows.find(window);
    // An unlisted window has no root, and a listed one whose root is null is its own root.
    if (found == state.windows.end()) return nullptr;
    return found->second.root != nullptr ? found->second.root : window;
}

bool bringToFront(HWND window) {
    fake::System& state = fake::world();
    // The foreground changes only when not refused and the window is not null. Even when refused,
    // the call succeeds if the window is already in front.
    if (!state.foregroundRefused && window != nullptr) state.foreground = window;
    fake::record("bringToFront " + fake::str(window) + " -> " + (state.foreground == window ? "yes" : "no"));
    return window != nullptr && state.foreground == window;
}

// An unlisted window gives process id 0, as in windowOwner.
uint32_t windowProcessId(HWND window) {
    fake::System& state = fake::world();
    const auto found = state.windows.find(window);
    const uint32_t id = found != state.windows.end() ? found->second.processId : 0;
    fake::record("windowProcessId " + fake::str(window) + " -> " + std::to_string(id));
    return id;
}

// Gives nothing for an unlisted window; the record shows process/thread/class, or "none".
std::optional<WindowIdentity> windowIdentity(HWND window) {
    fake::System& state = fake::world();
    const auto found = state.windows.find(window);
    std::optional<WindowIdentity> identity;
    if (found != state.windows.end()) {
        identity = WindowIdentity{found->second.processId, found->second.threadId, found->second.className};
    }
    fake::record("windowIdentity " + fake::str(window) + " -> " +
                 (identity ? std::to_string(identity->processId) + "/" + std::to_string(identity->threadId) + "/" +
                                 identity->className
                           : std::string("none")));
    return identity;
}

// An unlisted window is owned by process 0 and thread 0.
WindowOwner windowOwner(HWND window) {
    fake::System& state = fake::world();
    const auto found = state.windows.find(window);
    const WindowOwner owner =
        found != state.windows.end() ? WindowOwner{found->second.processId, found->second.threadId} : WindowOwner{0, 0};
    fake::record("windowOwner " + fake::str(window) + " -> " + std::to_string(owner.processId) + "/" +
                 std::to_string(owner.threadId));
    return owner;
}

uint32_t currentProcessId() { return fake::world().ownProcessId; }

HWND desktopWindow() { return fake::world().desktopWindow; }

bool topLevelMinimized(HWND window) {
    fake::System& state = fake::world();
    const auto found = state.windows.find(window);
    // Only a listed window marked minimized counts as minimized.
    const bool minimized = found != state.windows.end() && found->second.minimized;
    fake::record("topLevelMinimized " + fake::str(window) + " -> " + (minimized ? "yes" : "no"));
    return minimized;
}

// An unlisted process reads as noProcess at level 0, and only the id is recorded.
IntegrityLevel processIntegrityLevel(uint32_t processId) {
    fake::System& state = fake::world();
    const auto found = state.processes.find(processId);
    const IntegrityLevel level =
        found != state.processes.end() ? found->second : IntegrityLevel{IntegrityLevel::Reading::noProcess, 0};
    fake::record("processIntegrityLevel " + std::to_string(processId));
    return level;
}

}  // namespace platform
