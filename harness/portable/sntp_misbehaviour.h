#pragma once
// The ways the tests' time server can answer badly, and each one's name on
// its command line: one list for the server and for the harness that starts
// it (harness/sntp_server/sntp_server.cpp says what each sends).

#include <optional>
#include <string_view>

enum class SntpMisbehaviour {
    none,
    silent,
    deny,
    rstr,
    rate,
    wrongOrigin,
    shortReply,
    leap3,
    stratum16,
    zeroTransmit,
    zeroReceive,
    otherPort,
};

struct SntpMisbehaviourName {
    SntpMisbehaviour misbehaviour;
    const char* name;
};

inline constexpr SntpMisbehaviourName kSntpMisbehaviourNames[] = {
    {SntpMisbehaviour::silent, "silent"},
    {SntpMisbehaviour::deny, "deny"},
    {SntpMisbehaviour::rstr, "rstr"},
    {SntpMisbehaviour::rate, "rate"},
    {SntpMisbehaviour::wrongOrigin, "wrong-origin"},
    {SntpMisbehaviour::shortReply, "short"},
    {SntpMisbehaviour::leap3, "leap3"},
    {SntpMisbehaviour::stratum16, "stratum16"},
    {SntpMisbehaviour::zeroTransmit, "zero-transmit"},
    {SntpMisbehaviour::zeroReceive, "zero-receive"},
    {SntpMisbehaviour::otherPort, "other-port"},
};

// Its command-line name: "silent", "wrong-origin"; "" for none.
inline const char* sntpMisbehaviourName(SntpMisbehaviour misbehaviour) {
    for (const auto& [value, name] : kSntpMisbehaviourNames) {
        if (value == misbehaviour) return name;
    }
    return "";
}

// The misbehaviour of that name; nothing for a name no misbehaviour has.
inline std::optional<SntpMisbehaviour> sntpMisbehaviourNamed(std::string_view name) {
    for (const auto& [value, text] : kSntpMisbehaviourNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}
