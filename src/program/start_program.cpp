#include "program/start_program.h"

#include "app/grid_state.h"
#include "core/end_routines.h"
#include "program/program.h"

int startProgram() {
    initGridState();
    registerEndRoutine(releaseGridState);
    Program program;
    return program.run();  // the quit status: 0 once the window has closed
}
