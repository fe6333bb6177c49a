#pragma once
// Files a test shares with the programs it starts: a fresh path for one to
// write, and what it has written so far.

#include <string>

namespace e2e {

// A path in the temporary folder that no file holds, unique to this process
// and call: "PREFIX-PID-N.EXT" (`extension` with its dot).
std::wstring freshTempPath(const wchar_t* prefix, const wchar_t* extension);
// Everything the file holds now, as the writer may still be writing; empty
// if it cannot be opened.
std::string readWhole(const std::wstring& path);

}  // namespace e2e
