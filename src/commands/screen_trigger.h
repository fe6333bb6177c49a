#pragma once

#include "commands/command_context.h"

// "变色点击": after a capture, the dialog that watches the first grid point on
// the screen; the moment its slot changes, the grid click run starts exactly
// as if 点击 had been pressed then. Before the first capture there is nothing
// to watch: a box says so. While a capture waits, nothing happens.
void startScreenTriggeredRun(CommandContext& context);
