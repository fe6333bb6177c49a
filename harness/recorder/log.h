#pragma once
// The log of the harness's target windows, the click recorder and the test
// page: one line an event, written by the target and read back by the
// harness. A line is
//   [child ]KIND X Y[ STAMP]
// For the click recorder, KIND is down or up for the left button, rdown or
// rup for the right one; X Y are client coordinates of the window that got
// it, the child control's for a line starting "child "; KIND paint is the
// slot's change of colour (recorder/commands.h), always stamped. The test
// page's kinds are listed in page/page_looks.h. STAMP, when the target was
// asked for it, is the performance counter when the event was handled. A key
// message is
//   KEY VK[ STAMP]
// KEY is keydown or keyup (syskeydown, syskeyup for WM_SYSKEYDOWN and
// WM_SYSKEYUP), VK the virtual-key code; the recorder logs keys when asked,
// unstamped, the test page always, stamped.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace recorder {

struct Event {
    bool child = false;  // on the child control
    std::string kind;    // down, up, rdown, rup; keydown, keyup, syskeydown, syskeyup; paint; the page's
    long x = 0, y = 0;   // for a key: x is its virtual-key code
    std::optional<long long> stamp;

    bool operator==(const Event&) const = default;

    bool isKey() const { return kind == "keydown" || kind == "keyup" || kind == "syskeydown" || kind == "syskeyup"; }

    // As the tests compare events: "down 10 20", "child up 3 4", "keydown 27"; no stamp.
    std::string text() const {
        if (isKey()) return kind + " " + std::to_string(x);
        return (child ? "child " : "") + kind + " " + std::to_string(x) + " " + std::to_string(y);
    }
};

// Writes the event's line, its newline included, into `line`; returns its
// length (that of std::snprintf).
inline int formatLine(char* line, size_t size, const Event& event) {
    if (event.isKey()) {
        if (event.stamp) return std::snprintf(line, size, "%s %ld %lld\n", event.kind.c_str(), event.x, *event.stamp);
        return std::snprintf(line, size, "%s %ld\n", event.kind.c_str(), event.x);
    }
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
    // Longer than any kind, so that a longer word is not cut into one.
    char kind[17] = {};
    long long stamp = 0;
    int consumed = 0;
    const int fields =
        std::sscanf(rest, "%16s %ld %ld%n %lld%n", kind, &event.x, &event.y, &consumed, &stamp, &consumed);
    event.kind = kind;
    if (event.kind.size() > 15) return std::nullopt;
    if (!event.child && event.isKey()) {
        int keyEnd = 0;
        const int keyFields = std::sscanf(rest, "%16s %ld%n %lld%n", kind, &event.x, &keyEnd, &stamp, &keyEnd);
        if (keyFields < 2 || rest[keyEnd] != '\0') return std::nullopt;
        event.y = 0;
        if (keyFields == 3) event.stamp = stamp;
        return event;
    }
    if (fields < 3 || rest[consumed] != '\0') return std::nullopt;
    if (fields == 4) event.stamp = stamp;
    return event;
}

}  // namespace recorder
