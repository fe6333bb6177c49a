// Reading the screen (platform/screen.h's ScreenReader) through GDI, the one way
// that works on every Windows from 7 on and under Wine: a copy of the
// screen's pixels into a DIB section, from a screen device context that
// stays open, since opening it costs more than the copy itself.

#include "platform/screen.h"
#include "platform/win32/scoped_win.h"

namespace platform {

struct ScreenReader::Parts {
    Parts(int32_t width, int32_t height) : picture(width, height) {}
    ScopedGetDC screen{nullptr};
    DibSection picture;
};

ScreenReader::ScreenReader(int32_t width, int32_t height)
    : width_(width), height_(height), parts_(std::make_unique<Parts>(width, height)) {}

ScreenReader::~ScreenReader() = default;

std::span<const uint32_t> ScreenReader::read(POINT topLeft) {
    DibSection& picture = parts_->picture;
    if (parts_->screen == nullptr || !picture.copyFrom(parts_->screen, topLeft.x, topLeft.y)) return {};
    return {picture.pixels(), static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height())};
}

}  // namespace platform
