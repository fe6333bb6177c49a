/*
 * Reads a whole log file and parses its complete lines into events, after skipping a given number
 * of leading lines.
 */
#include "support/target_log.h"

#include <optional>

#include "support/files.h"

namespace e2e {

std::vector<recorder::Event> readLog(const std::wstring& path, size_t first) {
    std::vector<recorder::Event> events;
    const std::string content = readWhole(path);
    size_t start = 0;
    for (size_t skipped = 0; skipped < first && start < content.size(); ++skipped) {
        const size_t end = content.find('\n', start);
        // A file with fewer than `first` complete lines yields no events.
        if (end == std::string::npos) return events;
        start = end + 1;
    }
    // Text after the last newline is never taken, since it may still be being written.
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = content.substr(start, end - start);
        events.push_back(recorder::parseLine(line).value_or(recorder::Event{false, line, 0, 0, std::nullopt}));
    }
    return events;
}

}  // namespace e2e
