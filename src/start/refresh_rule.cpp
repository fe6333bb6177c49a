#include "start/refresh_rule.h"

#include <algorithm>

#include "start/pixel_colour.h"

using namespace refresh_rule;

bool looksDiffer(std::span<const uint32_t> a, std::span<const uint32_t> b) {
    if (a.size() != b.size()) return true;
    const size_t needed = std::max(kLeastChangedPixels, (a.size() * kChangedPerMille + 999) / 1000);
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (colourDeviation(a[i], b[i]) > kLeastChange && ++changed >= needed) return true;
    }
    return false;
}

bool looksBlank(std::span<const uint32_t> look) {
    return std::all_of(look.begin(), look.end(),
                       [&](uint32_t pixel) { return colourDeviation(pixel, look.front()) <= kFlatSpread; });
}

RefreshRule::Verdict RefreshRule::read(int64_t time, std::span<const uint32_t> pixels, bool counts) {
    if (time >= settings_.deadline) return Verdict::deadline;
    if (refreshes_ > 0) return afterRefresh(time, pixels, counts);
    // The latest look before the moment is the page closed.
    if (counts && !pixels.empty()) closed_.assign(pixels.begin(), pixels.end());
    return time >= settings_.moment && !closed_.empty() ? Verdict::refresh : Verdict::waiting;
}

void RefreshRule::refreshed(int64_t time) {
    ++refreshes_;
    lastRefresh_ = time;
    lastChange_ = time;
    // Whatever was held before shows the page as it was before the refresh.
    candidate_.clear();
    seen_ = Seen::nothing;
}

RefreshRule::Verdict RefreshRule::afterRefresh(int64_t time, std::span<const uint32_t> pixels, bool counts) {
    if (!counts || pixels.empty() || pixels.size() != closed_.size()) {
        // What shows there now is not the page's: a look must hold anew.
        candidate_.clear();
        seen_ = Seen::nothing;
    } else {
        if (candidate_.empty() || looksDiffer(pixels, candidate_)) {
            candidate_.assign(pixels.begin(), pixels.end());
            candidateSince_ = time;
            lastChange_ = time;
            candidateClosed_ = !looksDiffer(candidate_, closed_);
            candidateBlank_ = !candidateClosed_ && looksBlank(candidate_);
        }
        const bool held = time - candidateSince_ >= settings_.stable;
        const bool closed = candidateClosed_, blank = candidateBlank_;
        if (held && !closed && !blank) return Verdict::open;
        seen_ = !held ? (closed ? Seen::nothing : Seen::changing) : closed ? Seen::closed : Seen::blank;
        if (held && closed) return refreshAgainAt(time);
    }
    // A page that has shown nothing new for a whole interval (a blank that
    // stays, a refresh that did nothing) is refreshed again too.
    if (time - lastChange_ >= settings_.interval) return refreshAgainAt(time);
    return Verdict::watching;
}

bool RefreshRule::showsNewLook(std::span<const uint32_t> pixels) const {
    return candidate_.empty() || looksDiffer(pixels, candidate_);
}

std::optional<int64_t> RefreshRule::opensAt() const {
    if (refreshes_ == 0 || candidate_.empty() || candidateClosed_ || candidateBlank_) return std::nullopt;
    return candidateSince_ + settings_.stable;
}

// Never sooner than the interval after the last refresh, and never with an
// interval of 0.
RefreshRule::Verdict RefreshRule::refreshAgainAt(int64_t time) const {
    const bool due = settings_.interval > 0 && time - lastRefresh_ >= settings_.interval;
    return due ? Verdict::refresh : Verdict::watching;
}
