#pragma once
// A dialog's controls at 100 % (96 DPI), in one table the dialog builds
// itself from and scales for its DPI.

#include <cstdint>
#include <span>

#include "app/control_kind.h"

struct DialogControlLayout {
    int32_t id;  // the control's identifier in the dialog
    ControlKind kind;
    int32_t x, y, width, height;  // relative to the client area
    const char* text;             // UTF-8
};

struct DialogLayout {
    const char* title;  // UTF-8
    int32_t clientWidth, clientHeight;
    std::span<const DialogControlLayout> controls;
};
