#pragma once
// A target window's log (recorder/log.h) read back while the target may
// still be writing it.

#include <string>
#include <vector>

#include "recorder/log.h"

namespace e2e {

// The events of the log file at `path` from the `first`-th line (0-based),
// oldest first: whole lines only, since the target may be writing the last
// one. A line that is no event is kept as an event of that kind, for a test
// to show.
std::vector<recorder::Event> readLog(const std::wstring& path, size_t first = 0);

}  // namespace e2e
