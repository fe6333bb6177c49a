// The time server field on any bytes at all. The same text gives the same
// answer every time, and blanks around it change nothing. An accepted list
// holds 1 to 8 servers, each with a host and a port of 1 to 65535, none
// named twice, each typed as a piece of the text; written again, its entries
// joined by spaces, or each server as host and port, it reads as the same
// list. An error names an entry that is a piece of the text. A property that
// fails aborts, and libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "clock/time_servers.h"

namespace {

std::string_view input;

void printBytes(const char* label, std::string_view bytes) {
    std::fprintf(stderr, "%s (%zu bytes):", label, bytes.size());
    for (const char c : bytes) std::fprintf(stderr, " %02X", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
}

[[noreturn]] void fail(const char* property) {
    std::fprintf(stderr, "time servers: %s\n", property);
    printBytes("text", input);
    std::abort();
}

bool sameServers(const ServerField& a, const ServerField& b, bool typedToo) {
    if (a.servers.size() != b.servers.size()) return false;
    for (size_t i = 0; i < a.servers.size(); ++i) {
        const TimeServer &x = a.servers[i], &y = b.servers[i];
        if (x.host != y.host || x.port != y.port || (typedToo && x.typed != y.typed)) return false;
    }
    return true;
}

bool sameField(const ServerField& a, const ServerField& b) {
    if (a.error.has_value() != b.error.has_value()) return false;
    if (a.error) {
        return a.error->kind == b.error->kind && a.error->entry == b.error->entry && a.error->count == b.error->count;
    }
    return sameServers(a, b, true);
}

// `derived`, made from the input, reads as `expected`.
void expectField(std::string_view derived, const ServerField& expected, const char* property) {
    if (sameField(parseTimeServers(derived), expected)) return;
    printBytes("read from", derived);
    fail(property);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void checkServers(const ServerField& field) {
    if (field.servers.empty() || field.servers.size() > kMostTimeServers) fail("an accepted list of 0 or over 8");
    std::string typedJoined, hostsJoined;
    for (size_t i = 0; i < field.servers.size(); ++i) {
        const TimeServer& server = field.servers[i];
        if (server.host.empty()) fail("a server without a host");
        for (const char c : server.host) {
            if (c <= ' ' || c > '~') fail("a host that is not printable ASCII");
        }
        if (server.port == 0) fail("port 0");
        if (server.typed.empty() || input.find(server.typed) == std::string_view::npos) {
            fail("an entry as typed that is not in the text");
        }
        for (size_t k = 0; k < i; ++k) {
            const TimeServer& earlier = field.servers[k];
            if (earlier.port == server.port && sameNameIgnoringCase(earlier.host, server.host)) {
                fail("the same server twice");
            }
        }
        typedJoined += (i == 0 ? "" : " ") + server.typed;
        const bool ipv6 = server.host.find(':') != std::string::npos;
        hostsJoined += (i == 0 ? "" : "\xE3\x80\x80") + (ipv6 ? "[" + server.host + "]" : server.host) + ":" +
                       std::to_string(server.port);
    }
    expectField(typedJoined, field, "the entries as typed, joined by spaces, read as another list");
    const ServerField rewritten = parseTimeServers(hostsJoined);
    if (rewritten.error || !sameServers(rewritten, field, false)) {
        printBytes("read from", hostsJoined);
        fail("the servers written as host and port read as others");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
    const ServerField field = parseTimeServers(input);

    expectField(std::string(input), field, "a second reading of the same bytes differs");
    expectField(" \t" + std::string(input) + "\xE3\x80\x80 ", field, "blanks around the text changed what it reads as");

    if (!field.error) {
        checkServers(field);
        return 0;
    }
    if (!field.servers.empty()) fail("servers given beside an error");
    switch (field.error->kind) {
        case ServerFieldError::Kind::empty:
            for (const char c : input) {
                // Only blanks: ASCII ones, and the ideographic space's bytes.
                const auto byte = static_cast<unsigned char>(c);
                if (c != ' ' && c != '\t' && byte != 0xE3 && byte != 0x80) fail("a text with entries read as empty");
            }
            break;
        case ServerFieldError::Kind::malformed:
            if (field.error->entry.empty() || input.find(field.error->entry) == std::string_view::npos) {
                fail("the malformed entry named is not in the text");
            }
            break;
        case ServerFieldError::Kind::tooMany:
            if (field.error->count <= kMostTimeServers) fail("too many servers, but no more than 8");
            break;
    }
    return 0;
}
