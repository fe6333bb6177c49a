#pragma once
// What a capture records and a click run uses: the one record the commands share.

#include <cstdint>
#include <optional>

#include "core/int_list.h"
#include "platform/win_types.h"
#include "platform/windows_rights.h"

struct GridState {
    bool captured = false;        // a capture has been made: there is a target and a grid
    bool captureWaiting = false;  // a capture waits for the user to place the pointer
    HWND targetWindow = nullptr;  // another application's; only remembered
    // Who the target was at the capture: once it has gone, the system may
    // give its handle to a new window, which must not be taken for it.
    std::optional<platform::WindowIdentity> targetIdentity;
    POINT origin{0, 0};  // pointer offset from the target's client origin
    int32_t columnCount = 0;
    int32_t rowCount = 0;
    IntList xList;  // X offsets of the columns, relative to the target's client origin
    IntList yList;  // Y offsets of the rows
};

extern GridState gridState;

void initGridState();
// Whether a start that waits (for a time, or for the screen) can be set:
// once a capture has made a grid, and not while a capture waits, which would
// otherwise be held until that start is over.
inline bool waitingStartAvailable() { return gridState.captured && !gridState.captureWaiting; }
void releaseGridState();
