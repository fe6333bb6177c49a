#include "program/program.h"

#include "app/about.h"
#include "commands/capture.h"
#include "commands/grid_click.h"
#include "commands/screen_trigger.h"
#include "commands/timed_start.h"

Program::Program()
    : window_(events()), services_(window_), context_{services_, marks_, pointerHome_, standardTime_, refresh_} {}

// Each handler runs on the user-interface thread, while the program exists.
MainWindowEvents Program::events() {
    return {
        .按钮1Clicked = [this] { captureOrigin(context_); },
        .按钮2Clicked = [this] { clickGrid(context_); },
        .timedStartRequested = [this] { startTimedRun(context_); },
        .screenTriggerRequested = [this] { startScreenTriggeredRun(context_); },
        .aboutRequested = showAbout,
        // The marks never outlive the box that kept the window disabled.
        .enabledAgain = [this] { marks_.hide(); },
        // A wait that claimed Esc decides what its press does.
        .escapeHotkey = [this] { services_.escapePressed(); },
    };
}

int Program::run() {
    window_.open();
    return window_.runMessageLoop();
}
