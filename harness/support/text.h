#pragma once
// Paths from the build handed to Windows programs. The texts' conversions
// between UTF-8 and UTF-16 are the platform's (platform/win32/text_win32.h).

#include <string>

namespace e2e {

// A path as Windows programs take it: a Unix path from the build becomes the
// drive Wine maps to the root (Z:), and every slash a backslash.
std::wstring windowsPath(const std::string& path);

}  // namespace e2e
