// The line format the harness's target windows log in and the harness reads
// back: every line a target writes reads as the event it wrote, the click
// recorder's lines as before the test page's kinds came, and a line cut
// short or run on (a target writing while it is read, say) reads as no
// event rather than a wrong one.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recorder/log.h"

namespace {

using recorder::Event;

std::string lineOf(const Event& event) {
    char line[128];
    const int length = recorder::formatLine(line, sizeof(line), event);
    return std::string(line, static_cast<size_t>(length));
}

struct Written {
    const char* why;
    Event event;
    const char* line;  // with its newline
};

const Written kWritten[] = {
    {"the recorder's click, unstamped", {false, "down", 10, 20, std::nullopt}, "down 10 20\n"},
    {"on the child control", {true, "rup", 3, 4, std::nullopt}, "child rup 3 4\n"},
    {"stamped", {false, "up", 10, 20, 123456789012LL}, "up 10 20 123456789012\n"},
    {"left of or above the window", {false, "down", -5, -7, 1LL}, "down -5 -7 1\n"},
    {"the recorder's key, unstamped", {false, "keydown", 27, 0, std::nullopt}, "keydown 27\n"},
    {"the page's key, stamped", {false, "keyup", 116, 0, 42LL}, "keyup 116 42\n"},
    {"a system key, longer than the recorder's kinds", {false, "syskeydown", 121, 0, 7LL}, "syskeydown 121 7\n"},
    {"the slot's paint", {false, "paint", 50, 60, 99LL}, "paint 50 60 99\n"},
    {"the page's reload by its button", {false, "refresh", 400, 15, 5LL}, "refresh 400 15 5\n"},
    {"the page's look", {false, "closed", 60, 40, 6LL}, "closed 60 40 6\n"},
};

TEST(TargetLogTest, EveryEventWrittenReadsBackAsItself) {
    for (const Written& written : kWritten) {
        SCOPED_TRACE(written.why);
        const std::string line = lineOf(written.event);
        EXPECT_EQ(line, written.line);
        const std::optional<Event> read = recorder::parseLine(line.substr(0, line.size() - 1));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->child, written.event.child);
        EXPECT_EQ(read->kind, written.event.kind);
        EXPECT_EQ(read->x, written.event.x);
        EXPECT_EQ(read->y, written.event.y);
        EXPECT_EQ(read->stamp, written.event.stamp);
    }
}

TEST(TargetLogTest, TheTextsTheTestsCompareLeaveTheStampOut) {
    EXPECT_EQ((Event{true, "up", 3, 4, 77LL}).text(), "child up 3 4");
    EXPECT_EQ((Event{false, "keydown", 116, 0, 77LL}).text(), "keydown 116");
    EXPECT_EQ((Event{false, "open", 60, 40, 77LL}).text(), "open 60 40");
}

TEST(TargetLogTest, WhatIsNoWholeLineIsNoEvent) {
    const struct {
        const char* why;
        const char* line;
    } kNotEvents[] = {
        {"empty", ""},
        {"a kind alone", "down"},
        {"a point cut short", "down 10"},
        {"a key without its code", "keydown"},
        {"a key run on", "keydown 27 42 9"},
        {"a stamp run on", "up 1 2 3 4"},
        {"a trailing blank", "up 1 2 "},
        {"a number cut into a word", "down 10 2x"},
        {"a kind longer than any", "abcdefghijklmnopq 1 2 3"},
    };
    for (const auto& line : kNotEvents) {
        EXPECT_EQ(recorder::parseLine(line.line), std::nullopt) << line.why << ": \"" << line.line << "\"";
    }
}

}  // namespace
