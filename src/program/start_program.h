#pragma once

// The program's entry: sets up the grid state, opens the window with the two
// commands on its buttons and the timed start and About box on its keys and
// system menu, runs the message loop, and returns the exit status
// once the window has closed.
int startProgram();
