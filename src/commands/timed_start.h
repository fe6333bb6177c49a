#pragma once

#include "commands/command_context.h"

// "定时点击": after a capture, the dialog that sets a clock time; at that time
// the grid click run starts exactly as if 点击 had been pressed then. Before
// the first capture there is nothing to click: a box says so.
void startTimedRun(CommandContext& context);
