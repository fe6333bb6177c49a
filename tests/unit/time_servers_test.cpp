// The time server field read: the entries it takes, the servers they name,
// each way an entry is malformed, and the lines the dialog shows for errors.

#include "clock/time_servers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ServerFieldError::Kind;

TEST(TimeServersTest, TheDefaultNamesThreeServersOnNtpsPort) {
    const ServerField field = parseTimeServers(kDefaultTimeServers);
    ASSERT_FALSE(field.error.has_value());
    EXPECT_EQ(field.servers, (std::vector<TimeServer>{{"ntp.aliyun.com", 123, "ntp.aliyun.com"},
                                                      {"ntp.tencent.com", 123, "ntp.tencent.com"},
                                                      {"ntp.ntsc.ac.cn", 123, "ntp.ntsc.ac.cn"}}));
}

TEST(TimeServersTest, EntriesNameHostsAddressesAndPorts) {
    struct Case {
        const char* text;
        std::vector<TimeServer> servers;
        const char* why;
    };
    const Case cases[] = {
        {"time.windows.com", {{"time.windows.com", 123, "time.windows.com"}}, "a name"},
        {"localhost", {{"localhost", 123, "localhost"}}, "a name of one label"},
        {"ntp1.aliyun.com:1234", {{"ntp1.aliyun.com", 1234, "ntp1.aliyun.com:1234"}}, "a port"},
        {"a:1 b:65535", {{"a", 1, "a:1"}, {"b", 65535, "b:65535"}}, "the least and the most port"},
        {"203.107.6.88", {{"203.107.6.88", 123, "203.107.6.88"}}, "an IPv4 address"},
        {"0.0.0.0 255.255.255.255:9",
         {{"0.0.0.0", 123, "0.0.0.0"}, {"255.255.255.255", 9, "255.255.255.255:9"}},
         "the least and the most octets"},
        {"[2001:db8::1]", {{"2001:db8::1", 123, "[2001:db8::1]"}}, "IPv6 in brackets"},
        {"[2001:DB8:0:0:8:800:200C:417A]:8123",
         {{"2001:DB8:0:0:8:800:200C:417A", 8123, "[2001:DB8:0:0:8:800:200C:417A]:8123"}},
         "eight groups and a port"},
        {"[::1] [::] [1::]",
         {{"::1", 123, "[::1]"}, {"::", 123, "[::]"}, {"1::", 123, "[1::]"}},
         "'::' at the start, alone, at the end"},
        {"[1:2:3:4:5:6:7::]", {{"1:2:3:4:5:6:7::", 123, "[1:2:3:4:5:6:7::]"}}, "'::' for one group"},
        {"[::ffff:192.0.2.1]", {{"::ffff:192.0.2.1", 123, "[::ffff:192.0.2.1]"}}, "an IPv4 tail"},
        {"[1:2:3:4:5:6:192.0.2.1]",
         {{"1:2:3:4:5:6:192.0.2.1", 123, "[1:2:3:4:5:6:192.0.2.1]"}},
         "six groups and an IPv4 tail"},
        {"xn--fiqs8s.cn", {{"xn--fiqs8s.cn", 123, "xn--fiqs8s.cn"}}, "a Chinese name in its ASCII form"},
        {"a-b.c-d.e9", {{"a-b.c-d.e9", 123, "a-b.c-d.e9"}}, "hyphens inside labels, a last label with a letter"},
        {"  a \t b\u3000c\u3000\u3000 ",
         {{"a", 123, "a"}, {"b", 123, "b"}, {"c", 123, "c"}},
         "spaces, tabs and ideographic spaces, several, around and between"},
        {"ntp.aliyun.com：123", {{"ntp.aliyun.com", 123, "ntp.aliyun.com：123"}}, "the full-width colon"},
        {"ｎｔｐ。ａｌｉｙｕｎ．ｃｏｍ：１２３４",
         {{"ntp.aliyun.com", 1234, "ｎｔｐ。ａｌｉｙｕｎ．ｃｏｍ：１２３４"}},
         "full-width letters, digits and dots, the ideographic full stop"},
        {"［::1］：123", {{"::1", 123, "［::1］：123"}}, "full-width brackets"},
        {"a A:123 a:124",
         {{"a", 123, "a"}, {"a", 124, "a:124"}},
         "the same server again is dropped, another port is not"},
        {"a b c d e f g h a",
         {{"a", 123, "a"},
          {"b", 123, "b"},
          {"c", 123, "c"},
          {"d", 123, "d"},
          {"e", 123, "e"},
          {"f", 123, "f"},
          {"g", 123, "g"},
          {"h", 123, "h"}},
         "eight servers, one named twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ServerField field = parseTimeServers(c.text);
        EXPECT_FALSE(field.error.has_value()) << c.text;
        EXPECT_EQ(field.servers, c.servers) << c.text;
    }
}

TEST(TimeServersTest, TheLimitsOfANameAreItsLabelsAndItsLength) {
    const std::string label63(63, 'a');
    const std::string name253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    ASSERT_EQ(name253.size(), 253u);
    EXPECT_FALSE(parseTimeServers(label63 + ".com").error.has_value()) << "a label of 63";
    EXPECT_FALSE(parseTimeServers(name253).error.has_value()) << "a name of 253";
    for (const std::string& text : {std::string(64, 'a') + ".com", name253 + "b"}) {
        const ServerField field = parseTimeServers(text);
        ASSERT_TRUE(field.error.has_value()) << text.size();
        EXPECT_EQ(field.error->entry, text);
    }
}

// The first entry that names no server, as typed, whatever follows it.
TEST(TimeServersTest, AMalformedEntryIsNamedAsTyped) {
    struct Case {
        const char* text;
        const char* entry;
        const char* why;
    };
    const Case cases[] = {
        {"2001:db8::1", "2001:db8::1", "IPv6 without brackets"},
        {"::1", "::1", "the shortest one"},
        {"ntp.aliyun.com:", "ntp.aliyun.com:", "a colon without a port"},
        {"a:0", "a:0", "port 0"},
        {"a:65536", "a:65536", "a port past 65535"},
        {"a:0123", "a:0123", "a leading zero"},
        {"a:+123", "a:+123", "a sign"},
        {"a:-1", "a:-1", "a minus"},
        {"a:12x", "a:12x", "junk after the port"},
        {"a:123456", "a:123456", "six digits"},
        {"a:1:2", "a:1:2", "two ports"},
        {":123", ":123", "a port without a host"},
        {"-ntp.com", "-ntp.com", "a label that starts with a hyphen"},
        {"ntp-.com", "ntp-.com", "one that ends with one"},
        {"ntp..com", "ntp..com", "an empty label"},
        {".ntp.com", ".ntp.com", "an empty first label"},
        {"ntp.com.", "ntp.com.", "an empty last label"},
        {"ntp_1.com", "ntp_1.com", "an underscore"},
        {"时间.中国", "时间.中国", "a name not in ASCII"},
        {"1.2.3.256", "1.2.3.256", "an octet past 255"},
        {"1.2.3", "1.2.3", "three octets: an old short form, or a name of digits"},
        {"1.2.3.4.5", "1.2.3.4.5", "five octets"},
        {"123", "123", "a number alone"},
        {"010.1.1.1", "010.1.1.1", "a leading zero, octal to some"},
        {"example.123", "example.123", "a last label of digits"},
        {"[1.2.3.4]", "[1.2.3.4]", "IPv4 in brackets"},
        {"[2001:db8::1", "[2001:db8::1", "no closing bracket"},
        {"[]", "[]", "nothing in brackets"},
        {"[::1]123", "[::1]123", "a port without a colon"},
        {"[::1]:", "[::1]:", "a colon without a port"},
        {"[1:2:3:4:5:6:7:8:9]", "[1:2:3:4:5:6:7:8:9]", "nine groups"},
        {"[1:2:3:4:5:6:7]", "[1:2:3:4:5:6:7]", "seven groups without '::'"},
        {"[1:2:3:4::5:6:7:8]", "[1:2:3:4::5:6:7:8]", "'::' standing for no group"},
        {"[1::2::3]", "[1::2::3]", "two '::'"},
        {"[:::1]", "[:::1]", "three colons"},
        {"[:1::2]", "[:1::2]", "a lone colon at the start"},
        {"[1::2:]", "[1::2:]", "a lone colon at the end"},
        {"[12345::1]", "[12345::1]", "five hex digits"},
        {"[g::1]", "[g::1]", "not hex"},
        {"[fe80::1%12]", "[fe80::1%12]", "a zone"},
        {"[1.2.3.4::1]", "[1.2.3.4::1]", "dotted IPv4 before the end"},
        {"[1:2:3:4:5:6:7:1.2.3.4]", "[1:2:3:4:5:6:7:1.2.3.4]", "seven groups and an IPv4 tail"},
        {"[::1.2.3]", "[::1.2.3]", "a short IPv4 tail"},
        {"ntp.aliyun.com bad_name ntp.ntsc.ac.cn", "bad_name", "the second entry"},
        {"bad_1 bad_2", "bad_1", "the first of two"},
        {"ａ＿ｂ", "ａ＿ｂ", "as typed in full width"},
        {"ok \xff\xfe", "\xff\xfe", "bytes that are not UTF-8"},
        {"a\xC0\xBA"
         "123",
         "a\xC0\xBA"
         "123",
         "a colon in two bytes, longer than UTF-8 writes it"},
        {"a \xE3\x80", "\xE3\x80", "an ideographic space cut short is no blank"},
        {"a\xF0\x9F\x95\x90", "a\xF0\x9F\x95\x90", "a character of four bytes"},
        {"a,b", "a,b", "a comma is no separator"},
        {"a\nb", "a\nb", "nor a line break"},
        {"a b c d e f g h i bad_", "bad_", "a malformed entry before too many"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ServerField field = parseTimeServers(c.text);
        ASSERT_TRUE(field.error.has_value()) << c.text;
        EXPECT_EQ(field.error->kind, Kind::malformed);
        EXPECT_EQ(field.error->entry, c.entry);
        EXPECT_TRUE(field.servers.empty());
    }
}

TEST(TimeServersTest, AFieldOfNoServersOrTooManyIsAnError) {
    for (const char* text : {"", " ", "\t\u3000 "}) {
        const ServerField field = parseTimeServers(text);
        ASSERT_TRUE(field.error.has_value()) << '"' << text << '"';
        EXPECT_EQ(field.error->kind, Kind::empty);
    }
    const ServerField nine = parseTimeServers("a b c d e f g h i");
    ASSERT_TRUE(nine.error.has_value());
    EXPECT_EQ(nine.error->kind, Kind::tooMany);
    EXPECT_EQ(nine.error->count, 9u);
    EXPECT_TRUE(nine.servers.empty());
}

}  // namespace
