// The fake's platform.h, other programs' rights: each window's process, and
// each process's integrity level as the test lists it.

#include <string>

#include "fake/fake_system.h"

namespace platform {

// An unlisted window gives process id 0. Every call is recorded along with its result.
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

// The test sets this id, so it can make a listed window seem to belong to the program itself.
uint32_t currentProcessId() { return fake::world().ownProcessId; }

HWND desktopWindow() { return fake::world().desktopWindow; }

bool topLevelMinimized(HWND window) {
    fake::System& state = fake::world();
    const auto found = state.windows.find(window);
    const bool minimized = found != state.windows.end() && found->second.minimized;
    fake::record("topLevelMinimized " + fake::str(window) + " -> " + (minimized ? "yes" : "no"));
    return minimized;
}

// An unlisted process reads as noProcess at level 0. The record shows only the id, not the level
// found.
IntegrityLevel processIntegrityLevel(uint32_t processId) {
    fake::System& state = fake::world();
    const auto found = state.processes.find(processId);
    const IntegrityLevel level =
        found != state.processes.end() ? found->second : IntegrityLevel{IntegrityLevel::Reading::noProcess, 0};
    fake::record("processIntegrityLevel " + std::to_string(processId));
    return level;
}

}  // namespace platform
