#pragma once
// The dialog 定时点击, modal to the main window. The Windows build links
// app/win32/timed_start_dialog.cpp; the unit tests link a fake.

#include "app/timed_start.h"

// Shows the dialog and returns once it has gone: cancelled, or closed at the
// hand-over, after `events.handOver` has returned.
void runTimedStartDialog(const TimedStartEvents& events);
