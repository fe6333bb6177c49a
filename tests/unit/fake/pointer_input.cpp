// The fake's platform/pointer_input.h: a pointer that moves only where the
// program (or a script of readings) puts it, and every input batch delivered
// at once, its button presses recorded where they landed.

#include <algorithm>
#include <string>
#include <vector>

#include "core/wrapping.h"
#include "fake/fake_system.h"

namespace platform {

std::optional<POINT> getCursorPos() {
    fake::System& state = fake::world();
    // Reads are numbered from 1, and the count rises even on a failed read, so failingCursorReads
    // names call numbers: with {2}, the second call fails and the third succeeds.
    if (state.failingCursorReads.count(++state.cursorReads) != 0) {
        fake::record("getCursorPos -> failed");
        return std::nullopt;
    }
    // Each successful read takes one scripted reading, which also becomes the pointer, so once the
    // script runs out, later reads repeat the last reading.
    if (!state.cursorReadings.empty()) {
        state.pointer = state.cursorReadings.front();
        state.cursorReadings.pop_front();
    }
    fake::record("getCursorPos -> " + fake::str(state.pointer));
    return state.pointer;
}

size_t recentPointerPositions(POINT now, uint32_t ms, std::span<POINT> out) {
    const fake::System& state = fake::world();
    size_t written = 0;
    // Answers only when the newest path entry is the position given as now.
    if (!state.pointerPath.empty() && state.pointerPath.front().first == now) {
        for (const auto& [at, since] : state.pointerPath) {
            if (written == out.size()) break;
            out[written++] = at;
            // The entry that first falls outside the window is still written and then ends the
            // walk: with ms 100 and entries seen 50, 150 and 300 ms ago, two are written.
            if (state.now - since > int64_t{ms} * fake::kMs) break;
        }
    }
    fake::record("recentPointerPositions " + fake::str(now) + " " + std::to_string(ms) + " -> " +
                 std::to_string(written));
    return written;
}

void setCursorPos(int32_t x, int32_t y) {
    fake::world().pointer = {x, y};
    fake::record("setCursorPos " + fake::str(POINT{x, y}));
}

Desktop virtualDesktop() {
    fake::record("virtualDesktop");
    return fake::world().desktop;
}

std::vector<RECT> monitorRects() {
    fake::record("monitorRects");
    return fake::world().monitors;
}

bool mouseButtonsSwapped() {
    fake::record("mouseButtonsSwapped");
    return fake::world().buttonsSwapped;
}

size_t sendMouseInput(const MouseInput* inputs, size_t count) {
    fake::System& state = fake::world();
    constexpr uint32_t kButtons =
        MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP;
    std::string entry = "sendMouseInput";
    // The whole batch is kept before refusal is judged. From the refuseFromInjection-th batch on
    // (this one counted), only insertedWhenRefused inputs take effect: refusing from 3 with 1
    // inserted makes a third batch of 4 move only for its first input and return 1.
    state.inputBatches.emplace_back(inputs, inputs + count);
    const bool refused = state.refuseFromInjection && state.inputBatches.size() >= *state.refuseFromInjection;
    const size_t inserted = refused ? std::min(count, state.insertedWhenRefused) : count;
    for (size_t i = 0; i < inserted; ++i) {
        const MouseInput& input = inputs[i];
        if ((input.flags & MOUSEEVENTF_MOVE) != 0) {
            // Absolute coordinates are mapped onto the virtual desktop by pixelOf; relative ones
            // are added with wrapping.
            if ((input.flags & MOUSEEVENTF_ABSOLUTE) != 0) {
                state.pointer = {
                    static_cast<int32_t>(fake::pixelOf(input.dx, state.desktop.left, state.desktop.width)),
                    static_cast<int32_t>(fake::pixelOf(input.dy, state.desktop.top, state.desktop.height))};
            } else {
                state.pointer = {wrappingAdd(state.pointer.x, input.dx), wrappingAdd(state.pointer.y, input.dy)};
            }
        }
        // A press is stored at the pointer after this input's own move, with only its button bits
        // and the true time.
        if ((input.flags & kButtons) != 0) state.presses.push_back({state.pointer, input.flags & kButtons, state.now});
        entry += (i == 0 ? " " : "; ") + fake::str(state.pointer) + " " + fake::flagNames(input.flags);
    }
    // A refused remainder is noted in the same record entry.
    if (inserted < count)
        entry += (inserted == 0 ? " " : "; ") + std::string("refused after ") + std::to_string(inserted);
    fake::record(entry);
    // The hook runs after the record is written, so it sees this batch already logged and applied.
    if (state.onSendInput) state.onSendInput();
    return inserted;
}

}  // namespace platform
