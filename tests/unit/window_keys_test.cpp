// The main window's keys and Tab cycle, decided from plain values.

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "app/window_keys.h"

namespace {

// Turns a WindowKey into the key code a KeyPress carries, so the table can mix named keys with raw
// codes such as Space and A.
constexpr uint32_t key(WindowKey k) { return static_cast<uint32_t>(k); }

TEST(WindowKeys, EachKeyWithItsModifiersDoesWhatTheWindowPromises) {
    struct Case {
        const char* name;
        KeyPress press;
        KeyAction expected;
    };
    constexpr uint32_t kSpace = 0x20, kLetterA = 0x41;
    // Each KeyPress is a key code followed by the Shift, Ctrl and Alt flags, in that order. Alt
    // alone leaves Tab as it is, Esc closes only with no modifier, and Ctrl+T opens the timed
    // start only with Shift and Alt both off, so AltGr, which arrives as Ctrl+Alt, types into the
    // field.
    const Case cases[] = {
        {"Tab", {key(WindowKey::tab), false, false, false}, KeyAction::focusNext},
        {"Shift+Tab", {key(WindowKey::tab), true, false, false}, KeyAction::focusPrevious},
        {"Ctrl+Tab is left to the control", {key(WindowKey::tab), false, true, false}, KeyAction::pass},
        {"Ctrl+Shift+Tab too", {key(WindowKey::tab), true, true, false}, KeyAction::pass},
        {"Alt does not change Tab", {key(WindowKey::tab), false, false, true}, KeyAction::focusNext},
        {"Esc closes", {key(WindowKey::escape), false, false, false}, KeyAction::close},
        {"Shift+Esc does not", {key(WindowKey::escape), true, false, false}, KeyAction::pass},
        {"Ctrl+Esc does not", {key(WindowKey::escape), false, true, false}, KeyAction::pass},
        {"Alt+Esc does not", {key(WindowKey::escape), false, false, true}, KeyAction::pass},
        {"Enter: no default button", {key(WindowKey::enter), false, false, false}, KeyAction::swallow},
        {"Ctrl+Enter alike", {key(WindowKey::enter), false, true, false}, KeyAction::swallow},
        {"F1: no help", {key(WindowKey::f1), false, false, false}, KeyAction::swallow},
        {"Shift+F1 alike", {key(WindowKey::f1), true, false, false}, KeyAction::swallow},
        {"Ctrl+T opens the timed start", {key(WindowKey::t), false, true, false}, KeyAction::timedStart},
        {"a plain T goes to the field", {key(WindowKey::t), false, false, false}, KeyAction::pass},
        {"Ctrl+Shift+T does not open it", {key(WindowKey::t), true, true, false}, KeyAction::pass},
        {"Ctrl+Alt+T (AltGr) does not either", {key(WindowKey::t), false, true, true}, KeyAction::pass},
        {"Space presses the focused button", {kSpace, false, false, false}, KeyAction::pass},
        {"a letter goes to the field", {kLetterA, true, false, false}, KeyAction::pass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyAction(c.press), c.expected);
    }
}

TEST(WindowKeys, TabWalksTheCycleSkippingWhatCannotTakeTheFocus) {
    using enum Control;
    // An empty `from` stands for the focus being outside the cycle, and an empty `expected` for no
    // control being able to take it.
    struct Case {
        const char* name;
        std::optional<Control> from;
        bool backwards;
        std::set<Control> unfocusable;
        std::optional<Control> expected;
    };
    // As the cases show, the cycle runs 按钮1, 按钮2, then 编辑框1 to 编辑框6, and wraps round at both ends.
    // A control outside it, such as 标签3, or no control at all, starts forwards at the first
    // control that can take the focus. With every other control unfocusable the current one keeps
    // the focus; with all eight unfocusable the result is empty and the focus stays where it is.
    const Case cases[] = {
        {"forwards", 按钮1, false, {}, 按钮2},
        {"from the buttons to the fields", 按钮2, false, {}, 编辑框1},
        {"round from the end to the start", 编辑框6, false, {}, 按钮1},
        {"backwards", 编辑框3, true, {}, 编辑框2},
        {"backwards round from the start to the end", 按钮1, true, {}, 编辑框6},
        {"outside the cycle, Tab starts it", std::nullopt, false, {}, 按钮1},
        {"outside the cycle, Shift+Tab starts at its end", std::nullopt, true, {}, 编辑框6},
        {"a label is outside the cycle", 标签3, false, {}, 按钮1},
        {"a disabled control is skipped", 按钮1, false, {按钮2}, 编辑框1},
        {"and backwards", 编辑框1, true, {按钮2}, 按钮1},
        {"several skipped, round the end", 编辑框5, false, {编辑框6, 按钮1, 按钮2}, 编辑框1},
        {"outside, the first that can", std::nullopt, false, {按钮1}, 按钮2},
        {"the only one left keeps the focus",
         编辑框3,
         false,
         {按钮1, 按钮2, 编辑框1, 编辑框2, 编辑框4, 编辑框5, 编辑框6},
         编辑框3},
        {"none can: the focus stays",
         编辑框3,
         true,
         {按钮1, 按钮2, 编辑框1, 编辑框2, 编辑框3, 编辑框4, 编辑框5, 编辑框6},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // canFocus is a plain predicate, so each case marks disabled controls just by listing them
        // in its set.
        const auto canFocus = [&](Control control) { return c.unfocusable.count(control) == 0; };
        EXPECT_EQ(nextFocus(c.from, c.backwards, canFocus), c.expected);
    }
}

}  // namespace
