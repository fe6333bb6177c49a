/*
 * Sends one absolute move, scaled across the whole virtual desktop, to the position the pointer
 * already reads, so later injections find that input path set up.
 */
#include "pointer/warm_up.h"

#include "platform/pointer_input.h"
#include "pointer/absolute_position.h"
#include "pointer/geometry.h"

void warmPointerInput() {
    const platform::Desktop desktop = platform::virtualDesktop();
    const POINT here = cursorPosition();
    const platform::MouseInput move{normalizedCoordinate(here.x, desktop.left, desktop.width),
                                    normalizedCoordinate(here.y, desktop.top, desktop.height),
                                    MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK};
    platform::sendMouseInput(&move, 1);
}
