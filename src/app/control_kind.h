#pragma once
// The kinds of control the program's windows are built of. Each kind is made
// the same way in every window (app/win32/controls_win32.h).

enum class ControlKind {
    button,         // a push button, its text centred both ways, wrapping when too long
    defaultButton,  // the same, pressed by Enter
    edit,           // one line of text, scrolling sideways, with a sunken edge
    label,          // static text, left-aligned, with no access key
    drawnLabel,     // text that the window draws itself (WM_DRAWITEM)
    checkBox,       // a box the user ticks, its text to its right
    firstRadio,     // the first of a group of buttons of which one is chosen
    radio,          // another of that group: the controls after the first up to the next other kind
};
