#include "lib/msgsys/layout.hpp"
#include "lib/msgsys/msgsys.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

#include <sstream>

namespace zolt::msgsys {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::StartsWith;

enum class message { absent = 6, warning = 7, explained = 300, bad_severity = 301, outside_file = 302 };

/// What the calls below take; the files that they meet may say otherwise.
constexpr support::message_places places[] = {{6, ""}, {7, "??"}, {300, ""}, {301, ""}, {302, ""}};
constexpr std::span<const support::message_places> places_of(message) {
    return places;
}

// Put together by hand, so that the reader is not checked against the writer.
const std::string sample = "\x64\x9B\x0F\xED"
                           "\0\0\2Pin\tis\t\0"
                           "\5\0\4Stop\0Why\0"
                           "\0\0\6X\0"
                           "\7\0\4\0\0\0"
                           "\x2C\1\x0F\0\0\0"
                           "\x2D\1\x1B\0\0\0"
                           "\x2E\1\0\0\1\0"
                           "\4\0"s;

struct MessageSystem : testing::Test {
    MessageSystem() { folder.write("M.MSG", sample); }

    test::workspace folder;
    std::ostringstream console;
    std::ostringstream errors;
    MsgSys messages{console, errors};
};

TEST_F(MessageSystem, CountsBySeverityAndStopsOnlyOnce) {
    messages.open_message_file("M.MSG");
    messages.open_log();
    messages.issue(message::warning, 12, "not used");
    messages.issue_as(severity::error, message::warning, -1, "x");
    messages.issue_as(severity::plain, message::explained);
    EXPECT_THROW(messages.issue(message::explained), fatal_stop);
    messages.issue_as(severity::info, message::explained);
    messages.report_abnormal_termination();

    EXPECT_EQ(console.str(), "|> WARNING z7 - Pin 12 is not used\n|> ERROR z7 - Pin -1 is x\nStop\n"
                             "|> FATAL z300 - Stop\n|> INFO z300 - Stop\n");
    EXPECT_EQ(errors.str(), "Abnormal program termination; status 4, code 1\n");
    EXPECT_EQ(messages.warning_count(), 1);
    EXPECT_EQ(messages.error_count(), 1);
}

TEST_F(MessageSystem, EarlyMessagesOpenTheLogAndTouchNoOtherFile) {
    folder.write("vorten.log", "mine");
    messages.open_message_file("M.MSG");
    messages.open_message_file("M.MSG");
    messages.open_log("run.log");
    messages.open_log("other.log");
    messages.close_log();

    EXPECT_EQ(folder.read("run.log"),
              "|> ERROR S1 - Input message file already open\n|> ERROR S5 - Logfile already opened\n");
    EXPECT_EQ(folder.read("vorten.log"), "mine");
    EXPECT_THAT(folder.listing(), ElementsAre("M.MSG", "run.log", "vorten.log"));
}

TEST_F(MessageSystem, ItsOwnFailuresAreFatalAndReachStandardError) {
    const auto failure = [&](const std::optional<std::string>& file, support::message_taking<""> id) {
        if (file)
            folder.write("F", *file);
        std::ostringstream said;
        MsgSys own(console, said);
        EXPECT_THROW((own.open_message_file("F"), own.issue(id)), fatal_stop);
        return said.str();
    };
    EXPECT_EQ(failure(std::nullopt, message::explained), "|> FATAL S2 - Cannot open input message file F\n");
    EXPECT_EQ(failure("text file", message::explained), "|> FATAL S3 - Input message file F has invalid format\n");
    EXPECT_THAT(failure("\x64\x9B", message::explained), StartsWith("|> FATAL S8"));
    EXPECT_THAT(failure("\x64\x9B\x0F\xED\1\0"s, message::explained), StartsWith("|> FATAL S8"));
    EXPECT_THAT(failure("\x64\x9B\x0F\xED\0\0"s, message::explained), StartsWith("|> FATAL S11"));
    EXPECT_EQ(failure(sample, message::absent), "|> FATAL S11 - Invalid message number: 6\n");
    EXPECT_EQ(failure(sample, message::outside_file), "|> FATAL S9 - Read error for message # 302\n");
    EXPECT_THAT(failure(sample, message::bad_severity), StartsWith("|> FATAL S14"));

    EXPECT_THROW(messages.open_log("no/such.log"), fatal_stop);
    EXPECT_THAT(errors.str(), StartsWith("|> FATAL S6"));
    EXPECT_EQ(console.str(), "");
}

TEST(MessageLayout, WrapsBesideTheHeader) {
    const std::string header = "|> WARNING z6015 - ";
    const std::string new_line = "\n" + std::string(header.size(), ' ');
    const std::string fits(55, 'x');
    const std::string huge(400, 'y');
    const struct {
        std::string text;
        std::vector<support::message_argument> values;
        std::string expected;
    } cases[] = {
        {fits + " a", {}, fits + new_line + "a"},
        {fits + "x", {}, new_line + fits + "x"},
        {huge + "\t", {huge}, new_line + huge + new_line + huge},
        {"one two~~three ~~four", {}, "one two" + new_line + "three" + new_line + "four"},
        {"a \t b \t c", {1}, "a 1 b"},
        {"a\tb", {" p\n\tq\xe4r ", 2}, "a p qr b"},
    };
    for (const auto& [text, values, expected] : cases)
        EXPECT_EQ(lay_out(header, text, values), header + expected + "\n");
}

} // namespace
} // namespace zolt::msgsys
