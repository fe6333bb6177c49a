#pragma once
// Controls and their texts, made and read the same way in every window.

#include <cstdint>
#include <string>

#include "app/control_kind.h"
#include "platform/win_types.h"

// A visible child control of `parent` of the kind's class and style, with
// `id` (which need not fit WM_COMMAND's 16 bits: tell controls apart by
// handle there), the text `textUtf8` and the client rectangle `box`;
// nullptr when the system would not make it.
HWND createControl(HWND parent, int32_t id, ControlKind kind, const std::string& textUtf8, const RECT& box);

// The window's whole text as the user sees it.
std::wstring windowText(HWND window);
// Sets the text only when it differs: setting a label's text repaints it,
// and ten times a second that would flicker.
void setWindowTextIfChanged(HWND window, const std::wstring& text);
