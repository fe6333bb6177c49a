#pragma once
// The dialog 变色点击, modal to the main window. The Windows build links
// app/win32/screen_trigger_dialog.cpp; the unit tests link a fake.

#include "app/window_services.h"
#include "start/screen_trigger_model.h"

// Shows the dialog and returns once it has gone: true when the change came
// and the run was made (ScreenTriggerEvents::changed) while the dialog was
// up, false when it was cancelled. The dialog covers none of the run's points
// while it watches, or is hidden before the run.
bool runScreenTriggerDialog(const WindowServices& window, const WatchedSlot& slot, ScreenTriggerEvents events);
