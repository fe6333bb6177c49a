#pragma once
// The dialog 定时点击, modal to the main window. The Windows build links
// app/win32/timed_start_dialog.cpp; the unit tests link a fake.

#include "app/window_services.h"
#include "start/timed_start_model.h"

// Shows the dialog of `model` and returns once it has gone: the model then
// says whether its wait was handed over, `kHandOverLead` before its set
// time, or given up.
void runTimedStartDialog(const WindowServices& window, TimedStartModel& model);
