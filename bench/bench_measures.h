#pragma once
// What the benchmark's sections share: the performance counter, statistics,
// the clicks that landed exactly, and Esc held as the program holds it.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "recorder/log.h"
#include "support/click_recorder.h"

using Event = recorder::Event;

inline double counterToMicroseconds(long long ticks) {
    static const double perMicrosecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1e6;
    }();
    return static_cast<double>(ticks) / perMicrosecond;
}

inline long long counterNow() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// How many of one run's clicks appear exactly, in order, as a press then a release.
inline size_t exactClicks(const std::vector<Event>& events, const std::vector<POINT>& points) {
    const std::vector<std::string> expected = e2e::clickEvents(points);
    size_t exact = 0;
    for (size_t i = 0; i < points.size() && 2 * i + 1 < events.size(); ++i) {
        if (events[2 * i].text() == expected[2 * i] && events[2 * i + 1].text() == expected[2 * i + 1]) ++exact;
    }
    return exact;
}

// Esc as this thread's hotkey for the length of a run, as the program holds it
// on its window.
struct EscapeHotkey {
    EscapeHotkey() : registered(platform::registerEscapeHotkey(nullptr)) {}
    ~EscapeHotkey() {
        if (!registered) return;
        platform::unregisterEscapeHotkey(nullptr);
        platform::discardHotkeyMessages();
    }
    EscapeHotkey(const EscapeHotkey&) = delete;
    EscapeHotkey& operator=(const EscapeHotkey&) = delete;
    const bool registered;
};
