#pragma once
// Reading the screen's pixels.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/win_types.h"

namespace platform {

// Reads a small area of the screen again and again, as fast as the system
// shows it: the screen's device context stays open and the pixels land in a
// picture of the reader's own. Belongs to the thread that made it.
class ScreenReader {
public:
    ScreenReader(int32_t width, int32_t height);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The pixels of the area whose top-left pixel is `topLeft` (screen
    // coordinates), row by row, 0x00RRGGBB each; empty when they could not be
    // read. Valid until the next read.
    std::span<const uint32_t> read(POINT topLeft);

private:
    struct Parts;
    int32_t width_, height_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform
