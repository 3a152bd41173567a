// What the minimiser takes a device to build, for every ZOLT device of the device table. The clock pins are checked
// against the descriptions themselves, read here without the generator.

#include "lib/files/input.hpp"
#include "lib/support/device_table.hpp"
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"
#include "zoltmin/stage/device.hpp"

#include <gmock/gmock.h>

#include <sstream>

namespace zolt::minimiser {
namespace {

using testing::ElementsAreArray;

/// The `clocks` lines of a description, following `like`.
std::vector<int> described_clocks(const std::string& name) {
    const auto text = files::read_file(test::source_directory() + "/data/devices/" + name + ".dev").value();
    std::vector<int> pins;
    for (const auto line : files::split_lines(text)) {
        // Without a `#`, `find` returns `npos` and `substr` keeps the whole line.
        const auto words = support::split_words(line.substr(0, line.find('#')));
        if (!words.empty() && words[0] == "like") {
            // Inherited pins go in where the `like` line stands, so their order relative to the
            // device's own pins is that of the text. The order matters, since a clock's number is
            // its position in the list. The recursion ends at a description without such a line.
            const auto inherited = described_clocks(std::string(words[1]));
            pins.insert(pins.end(), inherited.begin(), inherited.end());
        }
        // Starts at 1 to skip the keyword. The test for an empty list comes before `words[0]` is
        // read, so blank and comment lines pass through.
        for (std::size_t i = 1; !words.empty() && words[0] == "clocks" && i < words.size(); ++i)
            pins.push_back(support::parse_number(words[i]).value());
    }
    return pins;
}

// `console` has to be declared before `log`, because members are initialised in that order and the
// reporter is given the stream when it is built.
struct DeviceTraits : testing::Test {
    device_traits identify(const std::string& name) { return identify_device(name, log); }

    std::ostringstream console;
    support::reporter log{{"ZOLTMIN", "ZOLTMIN.MSG", support::data_search::everywhere}, console};
};

// Neighbours within a series can differ, which is why several of each are listed. ZOLT615 inverts
// clocks and stops at 12 product terms, where ZOLT610 and ZOLT621 do not invert and reach 16;
// ZOLT865 alone among the rows has global upper clocks.
TEST_F(DeviceTraits, FollowTheSeriesAndTheDeviceItself) {
    const struct {
        std::string name;
        bool has_xor, inverts_clocks, has_clock_modes, upper_clocks_global;
        int max_product_terms;
    } cases[] = {
        {"ZOLT510", false, false, false, false, 12}, {"ZOLT531", false, false, false, false, 12},
        {"ZOLT610", false, false, false, false, 16}, {"ZOLT615", false, true, false, false, 12},
        {"ZOLT621", false, false, false, false, 16}, {"ZOLT755", true, true, true, false, 20},
        {"ZOLT835", true, true, true, false, 20},    {"ZOLT846", true, true, true, false, 20},
        {"ZOLT865", true, true, true, true, 20},
    };
    for (const auto& each : cases) {
        const auto traits = identify(each.name);
        EXPECT_EQ(traits.has_xor, each.has_xor) << each.name;
        EXPECT_EQ(traits.inverts_clocks, each.inverts_clocks) << each.name;
        EXPECT_EQ(traits.has_clock_modes, each.has_clock_modes) << each.name;
        EXPECT_EQ(traits.upper_clocks_global, each.upper_clocks_global) << each.name;
        EXPECT_EQ(traits.max_product_terms, each.max_product_terms) << each.name;
    }
    // Clock numbers count from zero, so pin 74 is the second clock pin of ZOLT865. On ZOLT835 the
    // same pin is no clock, and the answer is an empty optional rather than a number.
    EXPECT_EQ(identify("ZOLT865").clock_pin_number(74), 1);
    EXPECT_EQ(identify("ZOLT835").clock_pin_number(74), std::nullopt);
}

// A device whose clock pins the minimiser did not know would have every register of a clock pin taken as undecided.
TEST_F(DeviceTraits, ClockPinsAreThoseOfTheDescription) {
    const auto table = support::device_table::load().value();
    int devices = 0;
    for (const auto& record : table.records()) {
        // The table also serves other device families, whose records are passed over.
        if (!record.name.starts_with("ZOLT"))
            continue;
        ++devices;
        const auto traits = identify(record.name);
        const auto clocks = described_clocks(record.name);
        // Must be an assertion that stops the test, since `clocks.back()` below is undefined for
        // an empty vector.
        ASSERT_FALSE(clocks.empty()) << record.name;
        // Compares order as well as content: the same pins in another sequence would give
        // registers different clock numbers.
        EXPECT_THAT(traits.clock_pins, ElementsAreArray(clocks)) << record.name;
        EXPECT_EQ(traits.clock_pin_number(clocks.back()), std::ssize(clocks) - 1) << record.name;
    }
    // Without this, a table that yielded no matching record would let the loop pass with nothing
    // checked.
    EXPECT_GT(devices, 0);
}

} // namespace
} // namespace zolt::minimiser
