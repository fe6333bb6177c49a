/*
 * Converts a build path to UTF-16 and rewrites it for Windows.
 */
#include "support/text.h"

#include "platform/win32/text_win32.h"

namespace e2e {

std::wstring windowsPath(const std::string& path) {
    std::wstring result = widen(path);
    // Example: /tmp/a becomes Z:\tmp\a; an empty path stays empty.
    if (!result.empty() && result.front() == L'/') result.insert(0, L"Z:");
    for (wchar_t& c : result) {
        if (c == L'/') c = L'\\';
    }
    return result;
}

}  // namespace e2e
