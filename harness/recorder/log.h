#pragma once
// The click recorder's log: one line an event, written by the recorder and
// read back by the harness. A line is
//   [child ]KIND X Y[ STAMP]
// KIND is down or up for the left button, rdown or rup for the right one;
// X Y are client coordinates of the window that got it, the child control's
// for a line starting "child "; STAMP, when the recorder was asked for it,
// is the performance counter when the event was handled.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace recorder {

struct Event {
    bool child = false;  // on the child control
    std::string kind;    // down, up, rdown, rup
    long x = 0, y = 0;
    std::optional<long long> stamp;

    // As the tests compare events: "down 10 20", "child up 3 4"; no stamp.
    std::string text() const {
        return (child ? "child " : "") + kind + " " + std::to_string(x) + " " + std::to_string(y);
    }
};

// Writes the event's line, its newline included, into `line`; returns its
// length (that of std::snprintf).
inline int formatLine(char* line, size_t size, const Event& event) {
    if (event.stamp) {
        return std::snprintf(line, size, "%s%s %ld %ld %lld\n", event.child ? "child " : "", event.kind.c_str(),
                             event.x, event.y, *event.stamp);
    }
    return std::snprintf(line, size, "%s%s %ld %ld\n", event.child ? "child " : "", event.kind.c_str(), event.x,
                         event.y);
}

// The event of one line (without its newline); nothing for a line that is not one.
inline std::optional<Event> parseLine(const std::string& line) {
    static const std::string kChild = "child ";
    Event event;
    event.child = line.compare(0, kChild.size(), kChild) == 0;
    const char* rest = line.c_str() + (event.child ? kChild.size() : 0);
    char kind[8] = {};
    long long stamp = 0;
    int consumed = 0;
    const int fields = std::sscanf(rest, "%7s %ld %ld%n %lld%n", kind, &event.x, &event.y, &consumed, &stamp, &consumed);
    if (fields < 3 || rest[consumed] != '\0') return std::nullopt;
    event.kind = kind;
    if (fields == 4) event.stamp = stamp;
    return event;
}

}  // namespace recorder
