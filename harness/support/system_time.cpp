/*
 * Reads the precise system clock, writes a system time as local clock text, and maps performance
 * counter stamps onto system time.
 */
#include "support/system_time.h"

#include <windows.h>

#include <cstdio>

namespace e2e {

int64_t preciseSystemTime() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // The high half is shifted by 32 bits, so high 1 and low 5 give 4294967301.
    return static_cast<int64_t>((uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
}

std::string localClockText(int64_t systemTime) {
    FILETIME utc{static_cast<DWORD>(systemTime), static_cast<DWORD>(static_cast<uint64_t>(systemTime) >> 32)};
    SYSTEMTIME universal{}, local{};
    FileTimeToSystemTime(&utc, &universal);
    SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
    char text[16];
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u.%03u", local.wHour, local.wMinute, local.wSecond,
                  local.wMilliseconds);
    return text;
}

int64_t systemTimeOfCounter(long long stamp) {
    LARGE_INTEGER frequency{}, counter{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    const int64_t now = preciseSystemTime();
    const long long ticks = counter.QuadPart - stamp;
    // The stamp's age on the counter is subtracted from the system time now. With a 10 MHz
    // counter, a stamp 10,000,000 ticks old lies 10,000,000 units, one second, back.
    return now - static_cast<int64_t>(static_cast<double>(ticks) * 1e7 / static_cast<double>(frequency.QuadPart));
}

}  // namespace e2e
