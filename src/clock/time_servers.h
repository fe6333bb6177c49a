#pragma once
// The time server field: which servers the standard time is measured from,
// as the user types them, and which entry is wrong when the text names none
// that can be asked.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kDefaultTimeServers = "ntp.aliyun.com ntp.tencent.com ntp.ntsc.ac.cn";
inline constexpr uint16_t kNtpPort = 123;
// More would only lengthen the measurement: three are asked at once.
inline constexpr size_t kMostTimeServers = 8;

struct TimeServer {
    // A host name, an IPv4 address or an IPv6 address without its brackets,
    // in ASCII: full-width characters typed in it are taken for ASCII.
    std::string host;
    uint16_t port;
    // The entry as typed, which the lines about this server show.
    std::string typed;
    bool operator==(const TimeServer&) const = default;
};

struct ServerFieldError {
    enum class Kind {
        empty,      // the field holds nothing but blanks
        malformed,  // `entry` is the first entry that names no server
        tooMany,    // `count` servers, more than kMostTimeServers
    };
    Kind kind;
    std::string entry;  // as typed
    size_t count = 0;
};

struct ServerField {
    std::vector<TimeServer> servers;  // in the order typed; empty on an error
    std::optional<ServerFieldError> error;
};

// The field's text, UTF-8: entries separated by blanks (spaces, tabs,
// ideographic spaces), each `host`, `host:port`, `[IPv6]` or `[IPv6]:port`,
// where host is a name (ASCII letters, digits, hyphens; dot-separated labels
// of 1 to 63 characters that neither start nor end with a hyphen; 253 at
// most; the last label not all digits) or four decimal octets (0 to 255, no
// leading zeros, which some resolvers read as octal), and the port is 1 to
// 65535 without sign or leading zeros (123 when left out). Full-width forms
// count as their ASCII ones (the colon "：" above all), "。" as a dot. A bare
// IPv6 address is malformed: its colons cannot be told from a port's. An
// entry naming a host and port named before is dropped; the names are
// compared ignoring case. A malformed entry is reported before too many.
ServerField parseTimeServers(std::string_view utf8);
