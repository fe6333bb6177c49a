#pragma once
// A function of a system DLL that only some Windows versions have, looked up
// rather than imported so that the program still starts on Windows 7.

#include <windows.h>

template <typename Function>
Function lookUp(const wchar_t* dll, const char* name) {
    const HMODULE module = GetModuleHandleW(dll);
    const FARPROC found = module != nullptr ? GetProcAddress(module, name) : nullptr;
    // Through void(*)(), the one function pointer type any other converts from without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}
