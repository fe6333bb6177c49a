#include "support/process.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/win32/text_win32.h"

namespace e2e {

Process::Process(const std::wstring& program, const std::wstring& arguments) {
    std::wstring commandLine = quoteArgument(program);
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // Under Wine a start now and then fails with ERROR_INTERNAL_ERROR, the
    // new process gone before it was running, whatever the program; another
    // start of the same program then goes through. Said on stderr each time.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &info)) {
            break;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
            throw std::runtime_error("cannot start " + narrow(program) + ": error " + std::to_string(error));
        }
        std::fprintf(stderr, "starting %s failed with ERROR_INTERNAL_ERROR; starting it again\n",
                     narrow(program).c_str());
    }
    const ScopedHandle mainThread(info.hThread);  // closed at once: the tests wait on the process
    handle_.reset(info.hProcess);
    id_ = info.dwProcessId;
}

Process::Process(Process&& other) noexcept : handle_(std::move(other.handle_)), id_(std::exchange(other.id_, 0)) {}

Process::~Process() {
    if (handle_) terminate();
}

bool Process::running() const { return WaitForSingleObject(handle_.get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Process::waitForExit(milliseconds limit) const {
    if (WaitForSingleObject(handle_.get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(handle_.get(), &code);
    return code;
}

void Process::terminate() {
    if (!running()) return;
    TerminateProcess(handle_.get(), 1);
    WaitForSingleObject(handle_.get(), 5000);
}

std::wstring quoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

}  // namespace e2e
