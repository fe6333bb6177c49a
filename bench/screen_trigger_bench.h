#pragma once
// Screen-triggered starts on a click recorder's slot, the program's watch
// beside a loop written as other tools write it, and the false fires that a
// hover, a caret and a passing window might cause.

void screenTriggerBench(int trials);
