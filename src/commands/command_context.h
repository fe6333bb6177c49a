#pragma once
// What every command is handed: the main window's services, the marks shown
// on the target, the keeper of the pointer after a run, and what the program
// keeps of the standard time and of the refresh start's choices. The program
// makes one of each at start-up and hands them to each command it runs.

#include "app/run_marks.h"
#include "app/window_services.h"
#include "pointer/home_keeper.h"
#include "start/clock_sync.h"
#include "start/refresh_settings.h"

struct CommandContext {
    WindowServices& window;
    RunMarksWindows& marks;
    PointerHome& pointerHome;
    StandardTimeKept& standardTime;
    RefreshKept& refresh;
};
