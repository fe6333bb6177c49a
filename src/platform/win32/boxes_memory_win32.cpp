#include "platform/boxes_memory.h"

#include "platform/win32/text_win32.h"

namespace platform {

namespace {

UINT boxStyle(BoxKind kind) {
    switch (kind) {
        case BoxKind::information:
            return MB_OK | MB_TASKMODAL;
        case BoxKind::warning:
            return MB_OK | MB_TASKMODAL | MB_ICONWARNING;
        case BoxKind::error:
            break;
    }
    return MB_OK | MB_ICONERROR;
}

}  // namespace

void messageBox(const std::string& text, const std::string& caption, BoxKind kind) {
    const UINT style = boxStyle(kind);
    // A task-modal box keeps the program's windows disabled until it has gone,
    // so the system hands the activation to some other application as it
    // closes. Give it back to the window the user was working in. (After the
    // error box the process ends; nothing to give back.)
    const HWND active = (style & MB_TASKMODAL) != 0 ? GetActiveWindow() : nullptr;
    MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), style);
    if (active != nullptr && IsWindow(active)) SetForegroundWindow(active);
}

void discardPendingQuit() {
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void* allocate(uint64_t bytes) { return HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(bytes)); }

void release(void* block) { HeapFree(GetProcessHeap(), 0, block); }

void exitProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
