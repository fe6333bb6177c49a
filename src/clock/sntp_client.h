#pragma once
// One measurement of the standard time made over the network: the servers'
// names resolved, the burst of requests sent and the replies read, as the
// measurement's schedule says, until it is over or given up. It blocks for
// up to about 8 s, and longer while a name resolves: for a thread of its own.

#include <atomic>
#include <vector>

#include "clock/measurement.h"
#include "clock/server_refusals.h"
#include "clock/time_servers.h"

// `refusals`: the servers that refused us before, told of new refusals.
// `givenUp`: set by another thread when nobody waits for the result any
// more; the measurement then ends at its next look, within 50 ms, once no
// name is being resolved.
MeasurementResult measureStandardTime(const std::vector<TimeServer>& servers, ServerRefusals& refusals,
                                      const std::atomic<bool>& givenUp);
