#pragma once
// The click recorder's log: one line an event, written by the recorder and
// read back by the harness. A line is
//   [child ]KIND X Y[ STAMP]
// KIND is down or up for the left button, rdown or rup for the right one;
// X Y are client coordinates of the window that got it, the child control's
// for a line starting "child "; KIND paint is the slot's change of colour
// (recorder/commands.h), always stamped; STAMP, when the recorder was asked for it,
// is the performance counter when the event was handled. A key message, logged
// when the recorder was asked for them, is
//   KEY VK
// KEY is keydown or keyup, VK the virtual-key code.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace recorder {

struct Event {
    bool child = false;  // on the child control
    std::string kind;    // down, up, rdown, rup; keydown, keyup; paint
    long x = 0, y = 0;   // for a key: x is its virtual-key code
    std::optional<long long> stamp;

    bool isKey() const { return kind == "keydown" || kind == "keyup"; }

    // As the tests compare events: "down 10 20", "child up 3 4", "keydown 27"; no stamp.
    std::string text() const {
        if (isKey()) return kind + " " + std::to_string(x);
        return (child ? "child " : "") + kind + " " + std::to_string(x) + " " + std::to_string(y);
    }
};

// Writes the event's line, its newline included, into `line`; returns its
// length (that of std::snprintf).
inline int formatLine(char* line, size_t size, const Event& event) {
    if (event.isKey()) return std::snprintf(line, size, "%s %ld\n", event.kind.c_str(), event.x);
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
    const int fields =
        std::sscanf(rest, "%7s %ld %ld%n %lld%n", kind, &event.x, &event.y, &consumed, &stamp, &consumed);
    event.kind = kind;
    if (!event.child && event.isKey()) {
        int keyEnd = 0;
        if (std::sscanf(rest, "%7s %ld%n", kind, &event.x, &keyEnd) != 2 || rest[keyEnd] != '\0') return std::nullopt;
        event.y = 0;
        return event;
    }
    if (fields < 3 || rest[consumed] != '\0') return std::nullopt;
    if (fields == 4) event.stamp = stamp;
    return event;
}

}  // namespace recorder
