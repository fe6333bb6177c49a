// The Windows entry point.

#include "core/end_routines.h"
#include "platform/win_types.h"
#include "program/start_program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const int status = startProgram();
    runEndRoutines();
    return status;
}
