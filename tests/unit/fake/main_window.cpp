// The fake's app/main_window.h: a window that holds its fields' texts and its
// event handlers, whose message loop runs the test's hook and then closes.

#include <string>

#include "app/main_window.h"
#include "fake/fake_system.h"

void openMainWindow(const MainWindowEvents& events) {
    fake::System& state = fake::world();
    state.windowExists = true;
    state.windowEvents = events;
    fake::record("openMainWindow");
}

int runMessageLoop() {
    fake::System& state = fake::world();
    fake::record("runMessageLoop");
    if (state.onMessageLoop) state.onMessageLoop();
    // The user closes the window; the loop takes the quit request it queued.
    state.windowExists = false;
    state.quitPending = false;
    return 0;
}

void processPendingMessages() {
    fake::System& state = fake::world();
    fake::record("processPendingMessages");
    if (state.onProcessMessages) state.onProcessMessages();
}

HWND mainWindowHandle() { return fake::world().windowExists ? fake::world().mainWindow : nullptr; }

bool mainWindowExists() {
    fake::System& state = fake::world();
    fake::record(std::string("mainWindowExists -> ") + (state.windowExists ? "yes" : "no"));
    return state.windowExists;
}

std::string fieldTextGbk(Control field) {
    const std::string& text = fake::world().fields[field];
    fake::record("fieldTextGbk " + fake::controlName(field) + " -> \"" + text + "\"");
    return text;
}

void setFieldText(Control field, const std::string& text) {
    fake::world().fields[field] = text;
    fake::record("setFieldText " + fake::controlName(field) + " \"" + text + "\"");
}
