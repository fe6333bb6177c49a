// The fake's platform/screen.h: a screen whose every pixel the test paints
// with a function.

#include <string>

#include "fake/fake_system.h"

namespace platform {

struct ScreenReader::Parts {
    std::vector<uint32_t> pixels;
};

ScreenReader::ScreenReader(int32_t width, int32_t height)
    : width_(width), height_(height), parts_(std::make_unique<Parts>()) {}

ScreenReader::~ScreenReader() = default;

std::span<const uint32_t> ScreenReader::read(POINT topLeft) {
    fake::System& state = fake::world();
    ++state.screenReads;
    state.now += state.screenReadTakes;
    if (state.screenUnreadable) return {};
    parts_->pixels.clear();
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) parts_->pixels.push_back(state.screen({topLeft.x + x, topLeft.y + y}));
    }
    return parts_->pixels;
}

}  // namespace platform
