#pragma once
// A load of the test page, as a reload starts it: the old look held for a
// while (as a browser holds the old page until the new one can be drawn),
// then the table blank, then half drawn, then its final look. Each step is
// timed from the reload itself, not from the step before, so that a late
// step makes the next no later; a step of no duration is left out. Times
// and durations are performance counter ticks.

#include <optional>
#include <vector>

#include "page/page_looks.h"

namespace page {

class PageLoad {
public:
    struct Step {
        long long at;  // due then, and not before
        Look look;
    };

    // A load begun at `start`, in place of any load under way: `hold` of the
    // look shown now, `blank` of the blank table, `half` of the half-drawn
    // one, then `final` for good.
    void begin(long long start, long long hold, long long blank, long long half, Look final) {
        steps_.clear();
        next_ = 0;
        const long long blankAt = start + hold, halfAt = blankAt + blank, finalAt = halfAt + half;
        if (blank > 0) steps_.push_back({blankAt, Look::blank});
        if (half > 0) steps_.push_back({halfAt, Look::half});
        steps_.push_back({finalAt, final});
    }

    // The next step to draw, while the load goes on.
    std::optional<Step> next() const {
        if (next_ >= steps_.size()) return std::nullopt;
        return steps_[next_];
    }
    // The next step has been drawn. Every step is drawn, even one already
    // overtaken by the next one's time, so that every load shows its looks
    // in order and the log tells how long each was on the screen.
    void drawn() { ++next_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace page
