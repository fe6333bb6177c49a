/*
 * Makes unique temporary paths and reads files back whole, keeping no handle between calls.
 */
#include "support/files.h"

#include <windows.h>

#include <atomic>

#include "platform/win32/scoped_win.h"

namespace e2e {

std::wstring freshTempPath(const wchar_t* prefix, const wchar_t* extension) {
    // The counter is atomic and shared by all calls, so no two calls in one process get the same
    // number.
    static std::atomic<unsigned> counter{0};
    wchar_t directory[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, directory);
    std::wstring path = directory;
    path += std::wstring(prefix) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
            extension;
    // Removes any file left by an earlier process that had the same id, so the path starts empty.
    DeleteFileW(path.c_str());
    return path;
}

std::string readWhole(const std::wstring& path) {
    // Full sharing lets the file be read while its writer still holds it open, and even while it
    // is being deleted.
    const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

}  // namespace e2e
