#pragma once
// Message boxes, memory and the process's end.

#include <cstdint>
#include <string>

namespace platform {

enum class BoxKind {
    information,  // OK button, no icon, task-modal
    warning,      // OK button, warning icon, task-modal
    error,        // OK button, error icon, not task-modal
};
// Texts are UTF-8; the platform converts them where it hands them to Windows.
void messageBox(const std::string& text, const std::string& caption, BoxKind kind);

// A quit request already queued would end a message box's modal loop at once.
void discardPendingQuit();

void* allocate(uint64_t bytes);  // from the process heap; nullptr when it cannot be had
void release(void* block);

[[noreturn]] void exitProcess(int status);  // ExitProcess; no end routines run

}  // namespace platform
