#pragma once
// The dialog 变色点击, modal to the main window. The Windows build links
// app/win32/screen_trigger_dialog.cpp; the unit tests link a fake.

#include "app/window_services.h"
#include "start/screen_trigger_model.h"

// Shows the dialog of `model` and returns once it has gone: the model then
// says whether the change came and the run was made while the dialog was
// up. The dialog covers none of the run's points while it watches, or is
// out of the way before a run made on the window's thread.
void runScreenTriggerDialog(const WindowServices& window, ScreenTriggerModel& model);
