#include "start/trigger_rule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/mul_div.h"
#include "start/pixel_colour.h"

using namespace trigger_rule;

int32_t watchedSquareSide(int32_t dpi) {
    // 4 px either side of the point at 96 DPI; the half is scaled, so the side stays odd.
    const int32_t half = mulDiv(4, dpi > 0 ? dpi : 96, 96);
    return 2 * std::max(half, 1) + 1;
}

RECT watchedSquare(POINT point, int32_t dpi) {
    const int32_t half = watchedSquareSide(dpi) / 2;
    return {point.x - half, point.y - half, point.x + half + 1, point.y + half + 1};
}

RECT pointerCell(POINT point, int32_t xSpacing, int32_t ySpacing) {
    // In 64 bits: a spacing may be anything a field reads, down to INT32_MIN.
    const auto side = [](int32_t spacing) { return std::max<int64_t>(std::llabs(int64_t{spacing}), kLeastCell); };
    const int64_t width = side(xSpacing), height = side(ySpacing);
    const int64_t left = point.x - width / 2, top = point.y - height / 2;
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(left), clamp(top), clamp(left + width), clamp(top + height)};
}

bool contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

TriggerRule::TriggerRule(size_t pixelCount) : baseline_(pixelCount, 0), noise_(pixelCount, 0) {}

TriggerRule::Verdict TriggerRule::read(int64_t time, std::span<const uint32_t> pixels, bool counts, int64_t readTook) {
    if (!counts || pixels.empty() || pixels.size() != baseline_.size()) {
        // A baseline taken from here would be the hover's, the covering window's
        // or another place's: take it anew once such reads have stopped.
        phase_ = Phase::settling;
        settleStarted_ = false;
        changingSince_.reset();
        changed_ = 0;
        return Verdict::notCounted;
    }
    switch (phase_) {
        case Phase::starting:
            beginBaseline(time, pixels);
            return Verdict::unchanged;
        case Phase::settling:
            if (!settleStarted_) {
                settleStarted_ = true;
                phaseSince_ = time;
            }
            if (time - phaseSince_ >= kSettleSpan) beginBaseline(time, pixels);
            return Verdict::unchanged;
        case Phase::learning:
        case Phase::watching:
            break;
    }
    if (phase_ == Phase::learning && time - phaseSince_ >= kBaselineSpan) {
        if (!canSeeAChange()) {
            // It moved too much meanwhile: on this baseline the slot could
            // never fire. Another, from this read on.
            if (!unsettledSince_) unsettledSince_ = phaseSince_;
            beginBaseline(time, pixels);
            return Verdict::unchanged;
        }
        unsettledSince_.reset();
        phase_ = Phase::watching;
    }

    changed_ = countChanged(pixels);
    if (!share(changed_, pixels.size(), kChangedPercent)) {
        changingSince_.reset();
        // A change of the slot itself while the baseline is being taken must
        // not be learnt as noise: only a read that did not show one is.
        if (phase_ == Phase::learning) learnNoise(pixels);
        return Verdict::unchanged;
    }
    // Seen again a moment later, the change is the slot's, not a flicker. A
    // second read costs a frame where reads wait for the compositor: there a
    // change seen plainly is taken at once, a frame sooner.
    if (readTook > kSlowRead && share(changed_, pixels.size(), kPlainPercent)) return Verdict::fired;
    if (!changingSince_) {
        changingSince_ = time;
        return Verdict::changing;
    }
    return time - *changingSince_ >= kConfirmSpan ? Verdict::fired : Verdict::changing;
}

bool TriggerRule::showsChange(std::span<const uint32_t> pixels) const {
    if (phase_ != Phase::learning && phase_ != Phase::watching) return false;
    if (pixels.empty() || pixels.size() != baseline_.size()) return false;
    return share(countChanged(pixels), pixels.size(), kChangedPercent);
}

// At least `percent` of the pixels, in whole numbers.
bool TriggerRule::share(size_t changed, size_t of, int32_t percent) {
    return changed * 100 >= of * static_cast<size_t>(percent);
}

void TriggerRule::beginBaseline(int64_t time, std::span<const uint32_t> pixels) {
    std::copy(pixels.begin(), pixels.end(), baseline_.begin());
    std::fill(noise_.begin(), noise_.end(), 0);
    phase_ = Phase::learning;
    phaseSince_ = time;
    changingSince_.reset();
    changed_ = 0;
}

size_t TriggerRule::countChanged(std::span<const uint32_t> pixels) const {
    size_t changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int32_t threshold = std::max(kLeastChange, kNoiseFactor * noise_[i]);
        if (colourDeviation(pixels[i], baseline_[i]) > threshold) ++changed;
    }
    return changed;
}

void TriggerRule::learnNoise(std::span<const uint32_t> pixels) {
    for (size_t i = 0; i < pixels.size(); ++i)
        noise_[i] = std::max(noise_[i], colourDeviation(pixels[i], baseline_[i]));
}

// A pixel whose threshold is as far as any of its channels could move from
// the baseline can never count as changed.
bool TriggerRule::canSeeAChange() const {
    size_t seeing = 0;
    for (size_t i = 0; i < baseline_.size(); ++i) {
        int32_t reach = 0;
        for (const int shift : {0, 8, 16}) {
            const int32_t c = colourChannel(baseline_[i], shift);
            reach = std::max({reach, c, 255 - c});
        }
        if (std::max(kLeastChange, kNoiseFactor * noise_[i]) < reach) ++seeing;
    }
    return share(seeing, baseline_.size(), kChangedPercent);
}

uint32_t meanColour(std::span<const uint32_t> pixels) {
    if (pixels.empty()) return 0;
    uint32_t mean = 0;
    for (const int shift : {0, 8, 16}) {
        uint64_t sum = 0;
        for (const uint32_t pixel : pixels) sum += static_cast<uint32_t>(colourChannel(pixel, shift));
        mean |= static_cast<uint32_t>((sum + pixels.size() / 2) / pixels.size()) << shift;
    }
    return mean;
}

std::string colourText(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    return text;
}
