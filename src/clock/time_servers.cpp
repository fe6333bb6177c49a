#include "clock/time_servers.h"

#include <algorithm>

#include "core/typed_text.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The pieces of `text` between `separator`s; an empty text is one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

// A decimal number of 1 to `most` digits, the first not 0 unless it is the
// only one; nothing otherwise.
std::optional<uint32_t> decimal(std::string_view text, size_t most) {
    if (text.empty() || text.size() > most || (text[0] == '0' && text.size() > 1)) return std::nullopt;
    uint32_t value = 0;
    for (const char c : text) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

bool isIpv4(std::string_view text) {
    const std::vector<std::string_view> octets = split(text, '.');
    return octets.size() == 4 && std::all_of(octets.begin(), octets.end(), [](std::string_view octet) {
               const std::optional<uint32_t> value = decimal(octet, 3);
               return value && *value <= 255;
           });
}

bool isLabel(std::string_view label) {
    return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
           std::all_of(label.begin(), label.end(), [](char c) { return isLetter(c) || isDigit(c) || c == '-'; });
}

// A top-level label of digits alone would make "10.1.1" or "123" a name,
// which resolvers read as an IPv4 address in one of its old short forms.
bool isHostName(std::string_view text) {
    if (text.size() > 253) return false;
    const std::vector<std::string_view> labels = split(text, '.');
    const std::string_view last = labels.back();
    return std::all_of(labels.begin(), labels.end(), isLabel) && !std::all_of(last.begin(), last.end(), isDigit);
}

// How many 16-bit groups a colon-separated run of IPv6 groups holds; a
// dotted IPv4 address as its last piece, where `ipv4Tail` allows one, holds
// two. Nothing if a piece is neither.
std::optional<size_t> ipv6Groups(std::string_view run, bool ipv4Tail) {
    if (run.empty()) return 0;
    const std::vector<std::string_view> pieces = split(run, ':');
    size_t groups = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (ipv4Tail && i + 1 == pieces.size() && piece.find('.') != std::string_view::npos) {
            if (!isIpv4(piece)) return std::nullopt;
            groups += 2;
        } else if (!piece.empty() && piece.size() <= 4 && std::all_of(piece.begin(), piece.end(), isHexDigit)) {
            groups += 1;
        } else {
            return std::nullopt;
        }
    }
    return groups;
}

// Eight groups, or fewer with one "::" standing for the zero groups left
// out (at least one). No zone ("%eth0"): a server is not link-local.
bool isIpv6(std::string_view text) {
    const size_t gap = text.find("::");
    if (gap == std::string_view::npos) return ipv6Groups(text, true) == size_t{8};
    if (text.find("::", gap + 1) != std::string_view::npos) return false;
    const std::optional<size_t> before = ipv6Groups(text.substr(0, gap), false);
    const std::optional<size_t> after = ipv6Groups(text.substr(gap + 2), true);
    return before && after && *before + *after <= 7;
}

// An entry, its characters already taken for ASCII, as host and port.
std::optional<TimeServer> serverOf(std::string_view entry) {
    std::string_view host, rest;
    if (!entry.empty() && entry.front() == '[') {
        const size_t close = entry.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = entry.substr(1, close - 1);
        rest = entry.substr(close + 1);
        if (!isIpv6(host)) return std::nullopt;
    } else {
        // Up to the first colon: an unbracketed IPv6 address leaves a
        // "port" of hex and colons, which is no port.
        const size_t colon = entry.find(':');
        host = entry.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : entry.substr(colon);
        if (!isIpv4(host) && !isHostName(host)) return std::nullopt;
    }
    uint32_t port = kNtpPort;
    if (!rest.empty()) {
        const std::optional<uint32_t> typed = rest.front() == ':' ? decimal(rest.substr(1), 5) : std::nullopt;
        if (!typed || *typed == 0 || *typed > 65535) return std::nullopt;
        port = *typed;
    }
    return TimeServer{std::string(host), static_cast<uint16_t>(port), {}};
}

// The entry's characters as ASCII; nothing if one has no ASCII form.
std::optional<std::string> asAscii(std::string_view typed) {
    std::string ascii;
    for (size_t at = 0; at < typed.size();) {
        const CodePoint c = codePointAt(typed, at);
        const char a = asciiOf(c.point);
        if (a == 0) return std::nullopt;
        ascii += a;
        at += c.length;
    }
    return ascii;
}

bool sameServer(const TimeServer& a, const TimeServer& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.port == b.port && a.host.size() == b.host.size() &&
           std::equal(a.host.begin(), a.host.end(), b.host.begin(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// The entries as typed: the runs of bytes between blanks. A byte that is not
// UTF-8 is no blank, and stays in its entry, which it makes malformed.
std::vector<std::string_view> entriesOf(std::string_view utf8) {
    std::vector<std::string_view> entries;
    size_t start = 0;
    for (size_t at = 0; at < utf8.size();) {
        const CodePoint c = codePointAt(utf8, at);
        if (isBlank(c.point)) {
            if (at > start) entries.push_back(utf8.substr(start, at - start));
            start = at + c.length;
        }
        at += c.length;
    }
    if (utf8.size() > start) entries.push_back(utf8.substr(start));
    return entries;
}

}  // namespace

ServerField parseTimeServers(std::string_view utf8) {
    const std::vector<std::string_view> entries = entriesOf(utf8);
    if (entries.empty()) return {{}, ServerFieldError{ServerFieldError::Kind::empty, {}}};
    std::vector<TimeServer> servers;
    for (const std::string_view typed : entries) {
        const std::optional<std::string> ascii = asAscii(typed);
        std::optional<TimeServer> server = ascii ? serverOf(*ascii) : std::nullopt;
        if (!server) return {{}, ServerFieldError{ServerFieldError::Kind::malformed, std::string(typed)}};
        server->typed = typed;
        const auto named = [&](const TimeServer& earlier) { return sameServer(earlier, *server); };
        if (std::none_of(servers.begin(), servers.end(), named)) servers.push_back(std::move(*server));
    }
    if (servers.size() > kMostTimeServers) {
        return {{}, ServerFieldError{ServerFieldError::Kind::tooMany, {}, servers.size()}};
    }
    return {std::move(servers), std::nullopt};
}
