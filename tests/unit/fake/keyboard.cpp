// The fake's platform/keyboard.h: Esc goes down after a set number of
// injections and, as the main window's hotkey, queues WM_HOTKEY messages;
// platform::sleep (clocks_timers.cpp) lets it up again.

#include <string>

#include "fake/fake_system.h"

namespace platform {

// Esc goes down once the recorded input batches reach escapeDownAfterInjections, and the option is
// then cleared so this happens once. With 2, looks after 0 or 1 batches read no, and after the
// second batch they read yes.
bool escapeKeyDown() {
    fake::System& state = fake::world();
    if (state.escapeDownAfterInjections && state.inputBatches.size() >= *state.escapeDownAfterInjections) {
        state.escapeDown = true;
        state.escapeDownAfterInjections.reset();
    }
    fake::record(std::string("escapeKeyDown -> ") + (state.escapeDown ? "yes" : "no"));
    return state.escapeDown;
}

// Only logged: the fake queues no key messages.
void discardEscapeKeyMessages() { fake::record("discardEscapeKeyMessages"); }

bool registerEscapeHotkey(HWND window) {
    fake::System& state = fake::world();
    // Registering again just re-reads hotkeyTakenElsewhere.
    state.hotkeyRegistered = !state.hotkeyTakenElsewhere;
    fake::record("registerEscapeHotkey " + fake::str(window) + " -> " + (state.hotkeyRegistered ? "yes" : "no"));
    return state.hotkeyRegistered;
}

void unregisterEscapeHotkey(HWND window) {
    // Messages already queued stay until discardHotkeyMessages.
    fake::world().hotkeyRegistered = false;
    fake::record("unregisterEscapeHotkey " + fake::str(window));
}

bool hotkeyMessageWaiting() {
    fake::System& state = fake::world();
    // The press is queued once, and only while registered; a look before the threshold leaves it
    // pending. Nothing here takes a message off, so later looks keep answering yes until
    // discardHotkeyMessages.
    if (state.hotkeyRegistered && state.hotkeyPressAfterInjections &&
        state.inputBatches.size() >= *state.hotkeyPressAfterInjections) {
        ++state.hotkeyMessages;
        state.hotkeyPressAfterInjections.reset();
    }
    fake::record(std::string("hotkeyMessageWaiting -> ") + (state.hotkeyMessages > 0 ? "yes" : "no"));
    return state.hotkeyMessages > 0;
}

void discardHotkeyMessages() {
    fake::world().hotkeyMessages = 0;
    fake::record("discardHotkeyMessages");
}

bool pressKey(uint16_t key) {
    fake::System& state = fake::world();
    // Logged before the refusal check, so a refused press shows in calls but not in keyPresses.
    fake::record("pressKey " + std::to_string(key) + (state.keysRefused ? " -> refused" : ""));
    if (state.keysRefused) return false;
    state.keyPresses.push_back({key, state.foreground, state.now});
    if (state.onKeyPress) state.onKeyPress();
    return true;
}

}  // namespace platform
