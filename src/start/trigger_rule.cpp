#include "start/trigger_rule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/mul_div.h"

using namespace trigger_rule;

namespace {

int32_t channel(uint32_t pixel, int shift) { return static_cast<int32_t>((pixel >> shift) & 0xFF); }

// The largest difference of one colour channel between two pixels.
int32_t deviation(uint32_t a, uint32_t b) {
    int32_t largest = 0;
    for (const int shift : {0, 8, 16}) largest = std::max(largest, std::abs(channel(a, shift) - channel(b, shift)));
    return largest;
}

}  // namespace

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

TriggerRule::Verdict TriggerRule::read(int64_t time, std::span<const uint32_t> pixels, bool counts) {
    if (!counts || pixels.empty() || pixels.size() != baseline_.size()) {
        // A baseline taken from here would be the hover's, the covering window's
        // or another place's: take it anew once such reads have stopped.
        phase_ = Phase::settling;
        settleStarted_ = false;
        inARow_ = 0;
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
    if (phase_ == Phase::learning && time - phaseSince_ >= kBaselineSpan) phase_ = Phase::watching;

    changed_ = countChanged(pixels);
    if (!mostChanged(changed_, pixels.size())) {
        inARow_ = 0;
        // A change of the slot itself while the baseline is being taken must
        // not be learnt as noise: only a read that did not show one is.
        if (phase_ == Phase::learning) learnNoise(pixels);
        return Verdict::unchanged;
    }
    return ++inARow_ >= kReadsInARow ? Verdict::fired : Verdict::changing;
}

bool TriggerRule::showsChange(std::span<const uint32_t> pixels) const {
    if (phase_ != Phase::learning && phase_ != Phase::watching) return false;
    if (pixels.empty() || pixels.size() != baseline_.size()) return false;
    return mostChanged(countChanged(pixels), pixels.size());
}

// At least kChangedPercent of the pixels, in whole numbers.
bool TriggerRule::mostChanged(size_t changed, size_t of) const { return changed * 100 >= of * kChangedPercent; }

void TriggerRule::beginBaseline(int64_t time, std::span<const uint32_t> pixels) {
    std::copy(pixels.begin(), pixels.end(), baseline_.begin());
    std::fill(noise_.begin(), noise_.end(), 0);
    phase_ = Phase::learning;
    phaseSince_ = time;
    inARow_ = 0;
    changed_ = 0;
}

size_t TriggerRule::countChanged(std::span<const uint32_t> pixels) const {
    size_t changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int32_t threshold = std::max(kLeastChange, kNoiseFactor * noise_[i]);
        if (deviation(pixels[i], baseline_[i]) > threshold) ++changed;
    }
    return changed;
}

void TriggerRule::learnNoise(std::span<const uint32_t> pixels) {
    for (size_t i = 0; i < pixels.size(); ++i) noise_[i] = std::max(noise_[i], deviation(pixels[i], baseline_[i]));
}

uint32_t meanColour(std::span<const uint32_t> pixels) {
    if (pixels.empty()) return 0;
    uint32_t mean = 0;
    for (const int shift : {0, 8, 16}) {
        uint64_t sum = 0;
        for (const uint32_t pixel : pixels) sum += static_cast<uint32_t>(channel(pixel, shift));
        mean |= static_cast<uint32_t>((sum + pixels.size() / 2) / pixels.size()) << shift;
    }
    return mean;
}

std::string colourText(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    return text;
}
