#pragma once
// Screen-triggered starts on a click recorder's slot: the real program's,
// beside a loop written as other tools write it, the false fires that a
// hover, a caret and a passing window might cause, and a breakdown of the
// program's path from the benchmark's own copy of it.

#include <optional>

// `timedStartToInjection`: the timed starts' median from their moment to
// their first injection in this run, in microseconds, to set the trigger's
// against; nothing when none were timed.
void screenTriggerBench(int trials, std::optional<double> timedStartToInjection);
