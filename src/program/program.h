#pragma once
// The running program: the main window with the commands on its buttons,
// keys and system menu, and what the commands share, all made at start-up and
// living until the window has closed. Each command is handed what it needs
// (commands/command_context.h); nothing of it is reachable from anywhere else.

#include "app/main_window.h"
#include "app/run_marks.h"
#include "app/window_services.h"
#include "commands/command_context.h"
#include "pointer/home_keeper.h"

class Program {
public:
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Opens the window and runs its message loop; the quit status once it has closed.
    int run();

private:
    MainWindowEvents events();

    MainWindow window_;
    WindowServices services_;
    RunMarksWindows marks_;
    PointerHome pointerHome_;
    StandardTimeKept standardTime_;
    RefreshKept refresh_;
    CommandContext context_;
};
