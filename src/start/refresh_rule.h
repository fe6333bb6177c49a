#pragma once
// When a refresh start refreshes the page, and when it takes the page for
// open: the decisions apart from the screen and the clock, plain values in
// and a verdict out, so that every case can be tried in a table.
//
// It looks at the first grid point's cell (the spacing around it), where a
// slot shows itself by its text and edges as much as by its colour. Its look
// just before the moment, with the page still closed, is the closed look.
// At the moment it asks for a refresh, and then reads the cell again and
// again:
// - a look has held once the cell has shown it, and nothing plainly else,
//   for the stable time: a page still being drawn, a spinner or an
//   animation never holds;
// - a held look that differs plainly from the closed look and is not blank
//   (one flat colour, as a page being loaded shows it) is the page open:
//   start the run;
// - a held look that is the closed look again (the page came back still
//   closed), or a cell where nothing has changed for a whole interval,
//   asks for another refresh once the interval since the last has passed;
//   an interval of 0 refreshes once;
// - at the deadline with no open look: no run.
// Reads that say nothing about the page (the pointer in the cell, a window
// over the point) count for nothing, and a look must hold anew after them.
// The closed look comes from the reads before the moment that counted; with
// none, the first refresh waits until the cell can be seen.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace refresh_rule {
// A pixel has changed when one of its colour channels moved further than
// this, of 255: as the screen trigger's rule, above anti-aliasing's noise.
inline constexpr int32_t kLeastChange = 40;
// Two looks differ plainly when at least this share of the cell's pixels,
// and at least kLeastChangedPixels, have changed: a word of a slot's text
// is more, a blinking caret less.
inline constexpr int32_t kChangedPerMille = 10;
inline constexpr size_t kLeastChangedPixels = 3;
// A blank cell: every pixel within this of the first, on every channel.
inline constexpr int32_t kFlatSpread = 16;
}  // namespace refresh_rule

// Whether two looks of the cell, 0x00RRGGBB each, differ plainly. Looks of
// different sizes always do.
bool looksDiffer(std::span<const uint32_t> a, std::span<const uint32_t> b);
// Whether a look is one flat colour; an empty one is.
bool looksBlank(std::span<const uint32_t> look);

class RefreshRule {
public:
    struct Settings {
        int64_t moment;    // the first refresh's time
        int64_t interval;  // the least time between refreshes; 0: refresh once
        int64_t deadline;  // no run at or after this time
        int64_t stable;    // how long a look must hold to be taken for the page's
    };

    enum class Verdict {
        waiting,   // before the moment, or the cell cannot be seen yet for the first refresh
        refresh,   // refresh the page now, then say so (refreshed)
        watching,  // after a refresh: nothing to do but read again
        open,      // the page shows the slot open: start the run
        deadline,  // the deadline has come with no open look: no run
    };

    // What the cell shows now, for the dialog's line.
    enum class Seen {
        nothing,   // no look has held since the last refresh
        closed,    // the closed look holds
        blank,     // a blank holds: the page is loading
        changing,  // a look other than the closed one is showing, not held yet
    };

    explicit RefreshRule(Settings settings) : settings_(settings) {}

    // One read of the cell at `time` (100 ns units, never going back).
    // `counts`: false for a read that says nothing about the page.
    Verdict read(int64_t time, std::span<const uint32_t> pixels, bool counts);
    // The refresh asked for went at `time`.
    void refreshed(int64_t time);

    // Whether `pixels` would be a look other than the one shown so far: a
    // read worth asking anew whether it counts. Nothing changes in the rule.
    bool showsNewLook(std::span<const uint32_t> pixels) const;
    // When the look shown now will have held, if it is one that would then
    // be taken for the page open (neither closed nor blank); nothing
    // otherwise, or once it has held.
    std::optional<int64_t> opensAt() const;

    int32_t refreshes() const { return refreshes_; }
    Seen seen() const { return seen_; }
    const Settings& settings() const { return settings_; }

private:
    Verdict afterRefresh(int64_t time, std::span<const uint32_t> pixels, bool counts);
    Verdict refreshAgainAt(int64_t time) const;

    Settings settings_;
    std::vector<uint32_t> closed_;     // the closed look; empty until a read before the moment counted
    std::vector<uint32_t> candidate_;  // the look shown since candidateSince_
    int64_t candidateSince_ = 0;
    bool candidateClosed_ = false;  // it is the closed look
    bool candidateBlank_ = false;   // it is one flat colour, and not the closed look
    int64_t lastChange_ = 0;        // when the cell last showed a new look, or the last refresh went
    int64_t lastRefresh_ = 0;
    int32_t refreshes_ = 0;
    Seen seen_ = Seen::nothing;
};
