#pragma once
// The dialog 定时点击, modal to the main window. The Windows build links
// app/win32/timed_start_dialog.cpp; the unit tests link a fake.

#include <cstdint>
#include <optional>

#include "app/window_services.h"
#include "start/timed_start_model.h"

// Shows the dialog and returns once it has gone: nothing when the wait was
// cancelled, or the set time when it was handed over, `kHandOverLead`
// before that time.
std::optional<int64_t> runTimedStartDialog(const WindowServices& window, TimedStartEvents events);
