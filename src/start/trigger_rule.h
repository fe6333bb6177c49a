#pragma once
// When the screen trigger fires: the rule that tells a slot that has changed
// (turned from grey to green, or appeared) from what merely moves on the
// screen (a hover highlight, a blinking caret, a small animation, a window
// passing over it), and the squares it looks at. Plain values in, a verdict
// out, so that every case can be tried in a table.
//
// The rule watches a small square centred on the first grid point. The
// square's first look (its baseline) is taken over the first 200 ms, and how
// much each pixel moves meanwhile is its noise. A pixel has changed when one
// of its colour channels is further from the baseline than 40, or three times
// its noise if that is more; the slot has changed when 60 % of the square's
// pixels have, seen again at least 0.1 ms later. A caret, anti-aliased text
// or a small animation moves far fewer pixels than that.
//
// Where a read of the screen waits for the compositor's next frame (Windows
// with desktop composition, about 1/60 s a read), seeing the change again
// would cost a whole frame; there a read that shows it plainly, 90 % of the
// square changed, is enough.
//
// A square that moved so much while its baseline was taken that too few of
// its pixels could ever count as changed is no baseline: the slot could never
// fire on it. It is taken again, until the square settles.
//
// Some reads say nothing about the slot: while the pointer is in the first
// point's cell (the slot may light up under it), while another window lies
// over the point, or when the target has moved. They do not count, and once
// they have stopped for 300 ms (for a hover effect to fade) the baseline is
// taken anew.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/time_units.h"
#include "platform/win_types.h"

namespace trigger_rule {
inline constexpr int64_t kBaselineSpan = 200 * kTimeUnitsPerMs;
inline constexpr int64_t kSettleSpan = 300 * kTimeUnitsPerMs;
inline constexpr int32_t kLeastChange = 40;  // of 255, on one channel
inline constexpr int32_t kNoiseFactor = 3;
inline constexpr int32_t kChangedPercent = 60;
inline constexpr int32_t kPlainPercent = 90;
// A change seen again this long after it was first seen is confirmed.
inline constexpr int64_t kConfirmSpan = kTimeUnitsPerMs / 10;
// A read that takes longer than this waits for the screen's next frame.
inline constexpr int64_t kSlowRead = 2 * kTimeUnitsPerMs;
// Taken again for this long, the square is said to keep changing.
inline constexpr int64_t kUnsettledSpan = 1000 * kTimeUnitsPerMs;
inline constexpr int32_t kLeastCell = 32;  // the pointer's cell is at least this wide and tall
}  // namespace trigger_rule

// The side of the watched square for a monitor of `dpi`: about 9 px at
// 100 %, scaled, and odd so that the point is its centre pixel.
int32_t watchedSquareSide(int32_t dpi);
// The watched square around `point` (screen coordinates), right and bottom
// edges excluded.
RECT watchedSquare(POINT point, int32_t dpi);
// The first point's cell: a rectangle centred on it, as wide as the X
// spacing and as tall as the Y spacing, at least kLeastCell each way.
RECT pointerCell(POINT point, int32_t xSpacing, int32_t ySpacing);
bool contains(const RECT& rect, POINT point);

class TriggerRule {
public:
    enum class Verdict {
        unchanged,   // as the baseline, or the baseline is being taken
        changing,    // changed, not yet seen for long enough: read again soon
        fired,       // changed, and confirmed: start the run
        notCounted,  // a read that says nothing about the slot
    };

    // For squares of `pixelCount` pixels (0x00RRGGBB each).
    explicit TriggerRule(size_t pixelCount);

    // One read of the square at `time` (100 ns units, never going back).
    // `counts` is false for a read that says nothing about the slot.
    // `readTook`: how long the read itself took, which tells whether reading
    // again costs a frame.
    Verdict read(int64_t time, std::span<const uint32_t> pixels, bool counts, int64_t readTook = 0);

    // Whether `pixels` would count as the slot changed, read now: for a look
    // that must know it before it can tell whether the read counts. Nothing
    // changes in the rule.
    bool showsChange(std::span<const uint32_t> pixels) const;

    // How many of the last counted read's pixels had changed.
    size_t changedPixels() const { return changed_; }
    // The square has moved too much to be taken as a baseline for a while
    // (kUnsettledSpan) before `time`.
    bool unsettled(int64_t time) const {
        return unsettledSince_ && time - *unsettledSince_ >= trigger_rule::kUnsettledSpan;
    }

private:
    enum class Phase {
        starting,  // the next counted read is the baseline
        settling,  // reads that did not count have stopped: waiting for the square to settle
        learning,  // taking the baseline's noise
        watching,
    };

    void beginBaseline(int64_t time, std::span<const uint32_t> pixels);
    size_t countChanged(std::span<const uint32_t> pixels) const;
    static bool share(size_t changed, size_t of, int32_t percent);
    void learnNoise(std::span<const uint32_t> pixels);
    // Whether enough of the baseline's pixels could still count as changed
    // for the slot to fire.
    bool canSeeAChange() const;

    Phase phase_ = Phase::starting;
    bool settleStarted_ = false;  // while settling: a counted read has come since the last that did not count
    int64_t phaseSince_ = 0;
    std::vector<uint32_t> baseline_;
    std::vector<int32_t> noise_;             // each pixel's largest channel deviation while learning
    std::optional<int64_t> changingSince_;   // when the change now being confirmed was first seen
    std::optional<int64_t> unsettledSince_;  // when the first baseline that could see no change was taken
    size_t changed_ = 0;
};

// The square's colour as the dialog shows it: each channel's mean, rounded.
uint32_t meanColour(std::span<const uint32_t> pixels);
// "#C8C8C8"
std::string colourText(uint32_t colour);
