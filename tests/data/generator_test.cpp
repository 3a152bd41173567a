/*
 * Checks the reader of device descriptions, the text of the device table file and the severities
 * in the shipped message file. The first test hands small descriptions, keyed by device name,
 * straight to the reader and expects an exception with a given text. The other two read data files
 * from disk and check properties that the programs count on, so they also fail when such a file is
 * absent or damaged.
 */
#include "data/generator/outputs.hpp"
#include "lib/files/input.hpp"
#include "lib/msgsys/message_file.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::generator {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

const std::string small_device = "code 150\npins 6\nvcc 6\ngnd 3\ninputs 1 2\nio 4..5 # outputs\n";

TEST(Descriptions, AFaultIsReportedWithItsPlace) {
    const auto zolt510 = files::read_file(test::source_directory() + "/data/devices/ZOLT510.dev").value();
    // The expected text is a part of the message, so a case may leave out the file and line.
    // "clocks 1" gives pin 1 a second role and "pins 7" leaves pin 7 without one, and both break
    // the same rule.
    const struct {
        std::map<std::string, std::string> texts;
        std::string expected;
    } cases[] = {
        {{{"ZEB6A", small_device + "colour red"}}, "ZEB6A.dev:7: unknown word 'colour'"},
        {{{"ZEB6A", small_device + "nodes 1 2"}}, "one value too many"},
        {{{"ZEB6A", small_device + "cell 4 2"}}, "a value is missing"},
        {{{"ZEB6A", small_device + "clocks 1"}}, "every pin of the package once"},
        {{{"ZEB6A", small_device + "pins 7"}}, "every pin of the package once"},
        {{{"ZEB6A", small_device + "code 221"}}, "belongs to the ZOLT family"},
        {{{"ZEB6A", small_device + "code 74"}}, "the code must lie between"},
        {{{"ZEB6A", small_device + "code 200"}}, "the code must lie between"},
        {{{"ZEB6A", small_device + "pin-registers D 2 4"}}, "at a pin that is no output"},
        {{{"ZEB6A", small_device + "nodes 2\ncell 4 2 3"}}, "that the device lacks"},
        {{{"ZEB6A", "code 150\nfeatures simulation"}}, "needs a vcc and a gnd pin"},
        {{{"KVR6A", small_device + "features simulation"}, {"ZEB6A", "like KVR6A\ncode 151"}}, "has the same name"},
        {{{"zeb6a", small_device}}, "upper case"},
        {{{"ZOLT999", small_device}}, "needs a code and an architecture"},
        {{{"ZOLT510", zolt510}, {"ZOLT999", "like ZOLT510"}}, "ZOLT999.dev: a ZOLT device needs a code and an"},
        {{{"ZEB6A", "like ZEB6A"}}, "refers to itself"},
        {{{"ZEB6A", small_device}, {"ZEB6B", "like ZEB6A"}}, "ZEB6B.dev: another device has this code"},
        {{{"ZEB6Q", small_device}}, "would shorten this name"},
        {{{"ZOLT510", "block B 2..17"}}, "expected block A with 16 pins"},
        {{{"ZOLT510", zolt510 + "block-bases 0"}}, "does not fit the architecture"},
    };
    // The call is wrapped in a lambda so that the matcher can catch the exception and look at its
    // text.
    for (const auto& each : cases)
        EXPECT_THAT([&] { read_descriptions(each.texts); }, ThrowsMessage<source_error>(HasSubstr(each.expected)));
}

TEST(DeviceTableFile, KeepsMessageNumbersEqualToLineNumbers) {
    // The first text is one line short of the 182 that precede the tables. The second has enough
    // lines, but one begins with '#', the mark that also opens a table such as #ZEBS.
    EXPECT_THROW(device_table_file(std::string(181, '\n'), {}), source_error);
    EXPECT_THROW(device_table_file('#' + std::string(182, '\n'), {}), source_error);

    const auto shipped = support::require_data_file(support::device_table_file);
    const auto lines = files::split_lines(shipped);
    EXPECT_EQ(lines.at(182), "#ZEBS");
    for (std::size_t i = 182; i < lines.size(); ++i)
        EXPECT_LE(lines[i].size(), 79U) << lines[i];
}

TEST(BinaryMessageFile, ShippedSeveritiesAreThoseThatTheProgramsRelyOn) {
    using enum msgsys::severity;
    const auto bytes = files::read_file(support::data_file_path(msgsys::message_file_name)).value();
    // The parser returns a variant, and std::get throws if it holds anything but an index, which
    // fails the test before any number is looked up.
    const auto index = std::get<msgsys::message_index>(msgsys::parse_message_file(bytes));
    // These are the levels stored in the file. A run may still report a number at another level,
    // as the driver tests see 5047 both as an error and as fatal.
    const std::pair<msgsys::severity, std::vector<int>> expected[] = {
        {fatal, {4502, 4530, 5028, 6001, 6002, 6003, 6006, 6014, 6033, 6034, 6039}},
        {error, {4501, 5047, 5048, 6000, 6004, 6007, 6011, 6012, 6013, 6016, 6018, 6028, 6030}},
        {warning, {5002, 5042, 6009, 6010, 6015, 6017, 6019, 6020, 6021, 6022, 6031, 6032}},
        {plain, {6023, 6024, 6025}},
        {info, {6035, 6036, 6037, 6038}},
    };
    for (const auto& [level, numbers] : expected)
        for (const int number : numbers)
            EXPECT_EQ(index.at(number)->level, level) << number;
}

} // namespace
} // namespace zolt::generator
