// The fuzz targets link the time field's code, whose other helpers (the next
// occurrence of a time, the clock lines) ask the system for local times. The
// parsers and writers the targets call never do; these stand-ins stop the run
// loudly if that ever changes, instead of answering with a time nobody chose.

#include <cstdio>
#include <cstdlib>

#include "platform/clocks_timers.h"

namespace {

[[noreturn]] void notProvided(const char* function) {
    std::fprintf(stderr, "a fuzz target called platform::%s, which its build does not provide\n", function);
    std::abort();
}

}  // namespace

namespace platform {

LocalTime localTimeOf(int64_t) { notProvided("localTimeOf"); }
std::optional<int64_t> systemTimeOf(const LocalTime&) { notProvided("systemTimeOf"); }

}  // namespace platform
