/*
 * Gives a window of another process a WM_DPICHANGED whose rectangle pointer is valid in that
 * process. RemoteBlock opens the process, commits a block of its memory and releases it when
 * destroyed; sendDpiChanged copies the suggested rectangle there and sends the message carrying
 * the block's address. Because the block is a local, it stays allocated until sendMessage has
 * returned or thrown.
 */
#include "support/dpi_change.h"

#include <stdexcept>
#include <string>

#include "platform/win32/scoped_win.h"
#include "support/desktop.h"

namespace e2e {

namespace {

// Memory in another process, freed when done with.
class RemoteBlock {
public:
    RemoteBlock(DWORD processId, size_t size)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId)) {
        if (!process_) throw std::runtime_error("cannot open process " + std::to_string(processId));
        address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (address_ == nullptr) {
            throw std::runtime_error("cannot allocate memory in process " + std::to_string(processId));
        }
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    // Runs only after the constructor has succeeded; if allocation throws, process_ still closes
    // its handle as a member.
    ~RemoteBlock() { VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE); }

    void* address() const { return address_; }
    void write(const void* data, size_t size) const {
        SIZE_T written = 0;
        if (!WriteProcessMemory(process_.get(), address_, data, size, &written) || written != size) {
            throw std::runtime_error("cannot write to the other process's memory");
        }
    }

private:
    ScopedHandle process_;
    void* address_ = nullptr;
};

}  // namespace

void sendDpiChanged(HWND window, int dpi, const RECT& suggested) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const RemoteBlock rect(processId, sizeof(RECT));
    rect.write(&suggested, sizeof(suggested));
    // The same DPI fills both halves of wParam, as the x and y values: 144 gives 0x00900090.
    const auto axes = static_cast<WORD>(dpi);
    sendMessage(window, WM_DPICHANGED, MAKEWPARAM(axes, axes), reinterpret_cast<LPARAM>(rect.address()));
}

}  // namespace e2e
