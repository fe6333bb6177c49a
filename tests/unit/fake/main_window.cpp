// The fake's app/main_window.h: a window that holds its fields' texts and its
// event handlers, whose message loop runs the test's hook and then closes.

#include <string>
#include <utility>

#include "app/main_window.h"
#include "fake/fake_system.h"

struct MainWindow::Parts {};

MainWindow::MainWindow(MainWindowEvents events) : parts_(std::make_unique<Parts>()) {
    fake::world().windowEvents = std::move(events);
}

MainWindow::~MainWindow() = default;

void MainWindow::open() {
    fake::System& state = fake::world();
    state.windowExists = true;
    fake::record("openMainWindow");
}

int MainWindow::runMessageLoop() {
    fake::System& state = fake::world();
    fake::record("runMessageLoop");
    if (state.onMessageLoop) state.onMessageLoop();
    // The user closes the window; the loop takes the quit request it queued.
    state.windowExists = false;
    state.quitPending = false;
    return 0;
}

void MainWindow::processPendingMessages() {
    fake::System& state = fake::world();
    fake::record("processPendingMessages");
    if (state.onProcessMessages) state.onProcessMessages();
}

HWND MainWindow::handle() const { return fake::world().windowExists ? fake::world().mainWindow : nullptr; }

bool MainWindow::exists() const {
    fake::System& state = fake::world();
    fake::record(std::string("mainWindowExists -> ") + (state.windowExists ? "yes" : "no"));
    return state.windowExists;
}

std::string MainWindow::fieldTextGbk(Control field) const {
    const std::string& text = fake::world().fields[field];
    fake::record("fieldTextGbk " + fake::controlName(field) + " -> \"" + text + "\"");
    return text;
}

void MainWindow::setFieldText(Control field, const std::string& text) {
    fake::world().fields[field] = text;
    fake::record("setFieldText " + fake::controlName(field) + " \"" + text + "\"");
}
