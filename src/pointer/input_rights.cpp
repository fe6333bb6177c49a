/*
 * Tells whether a window of another process ranks above ours in integrity level, so that input we
 * inject would not reach it.
 */
#include "pointer/input_rights.h"

#include "platform/windows_rights.h"

bool windowRefusesOurInput(HWND window) {
    if (window == nullptr || window == platform::desktopWindow()) return false;
    const uint32_t owner = platform::windowProcessId(window);
    const uint32_t self = platform::currentProcessId();
    if (owner == 0 || owner == self) return false;

    using Reading = platform::IntegrityLevel::Reading;
    const platform::IntegrityLevel theirs = platform::processIntegrityLevel(owner);
    if (theirs.reading == Reading::noProcess) return false;
    // A live process whose level cannot be read counts as refusing, and if our own level cannot be
    // read, no window refuses.
    if (theirs.reading == Reading::unreadable) return true;
    const platform::IntegrityLevel ours = platform::processIntegrityLevel(self);
    return ours.reading == Reading::read && theirs.level > ours.level;
}
