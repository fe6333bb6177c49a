// The fake's platform/boxes_memory.h: boxes are recorded, never shown;
// blocks are real and numbered in the call log; exitProcess throws instead of
// ending the test runner.

#include <cstdlib>
#include <cstring>
#include <string>

#include "fake/fake_system.h"

namespace platform {

void messageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    fake::System& state = fake::world();
    const char* kindName = kind == BoxKind::information ? "information"
                           : kind == BoxKind::warning   ? "warning"
                                                        : "error";
    fake::record("messageBox " + caption + " " + kindName + ": " + text);
    state.boxes.push_back({text, caption, kind, state.quitPending, state.pointer, state.escapeDown,
                           state.hotkeyRegistered, state.runMarks});
    if (state.whileBoxShown) state.whileBoxShown();
}

void discardPendingQuit() {
    fake::world().quitPending = false;
    fake::record("discardPendingQuit");
}

void* allocate(uint64_t bytes) {
    fake::System& state = fake::world();
    if (state.refuseAllocations || bytes > state.allocationLimit) {
        fake::record("allocate " + std::to_string(bytes) + " -> refused");
        return nullptr;
    }
    void* block = std::malloc(bytes);
    // Garbage, so that only what the program writes reads as zero.
    std::memset(block, 0xA5, bytes);
    const int number = ++state.blocksAllocated;
    state.liveBlocks[block] = number;
    fake::record("allocate " + std::to_string(bytes) + " -> #" + std::to_string(number));
    return block;
}

void release(void* block) {
    fake::System& state = fake::world();
    const auto found = state.liveBlocks.find(block);
    if (found == state.liveBlocks.end()) {
        fake::record("release unknown block");
    } else {
        fake::record("release #" + std::to_string(found->second));
        state.liveBlocks.erase(found);
    }
    std::free(block);
}

void exitProcess(int status) {
    fake::record("exitProcess " + std::to_string(status));
    throw fake::ProcessExit{status};
}

}  // namespace platform
