#pragma once
// One measurement of the standard time made over the network: the servers'
// names resolved, the burst of requests sent and the replies read, as the
// measurement's schedule says, until it is over or given up. The one part
// of clock/ that has sockets (platform/network.h) and reads a clock (the
// precise one the timed start waits on, core/precise_wait.h). It blocks for
// up to about 8 s, and longer while a name resolves: for a thread of its own.
// Between requests it waits in the system, for a reply or for the next
// deadline, even with no socket to wait on.

#include <atomic>
#include <vector>

#include "clock/measurement.h"
#include "clock/server_history.h"
#include "clock/time_servers.h"

// `history`: how the servers were dealt with before, told of every request
// and Kiss-o'-Death as they happen, so that none is lost when the
// measurement is given up. `givenUp`: set by another thread when nobody
// waits for the result any more; the measurement then ends at its next
// look, within 50 ms, once no name is being resolved.
MeasurementResult measureStandardTime(const std::vector<TimeServer>& servers, ServerHistory& history,
                                      const std::atomic<bool>& givenUp);
