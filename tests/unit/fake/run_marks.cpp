// The fake's app/run_marks.h: the marks on the screen are remembered, and
// every set shown.

#include <string>

#include "app/run_marks.h"
#include "fake/fake_system.h"

// The fake keeps no per-window state; everything it shows lives in the world.
struct RunMarksWindows::Parts {};

RunMarksWindows::RunMarksWindows() : parts_(std::make_unique<Parts>()) {}

RunMarksWindows::~RunMarksWindows() = default;

void RunMarksWindows::show(const RunMarks& marks) {
    fake::System& state = fake::world();
    fake::record("showRunMarks origin " + (marks.clientOrigin ? fake::str(*marks.clientOrigin) : std::string("none")) +
                 ", " + std::to_string(marks.gridPoints.size()) + " grid points");
    // The latest set replaces the current marks, and every set is also appended to runMarksShown,
    // so a test can check both what is on screen now and each set shown.
    state.runMarks = marks;
    state.runMarksShown.push_back(marks);
}

void RunMarksWindows::hide() {
    fake::record("hideRunMarks");
    // Only the current marks are cleared; the history of shown sets stays.
    fake::world().runMarks.reset();
}
