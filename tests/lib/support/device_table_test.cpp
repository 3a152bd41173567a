#include "lib/support/device_table.hpp"

#include <gmock/gmock.h>

namespace zolt::support {
namespace {

using ::testing::ElementsAre;

constexpr std::string_view table_text = "1 TEXT 2 3 NO NO NO NO NO 1 2 NO NO 0 0\r\n"
                                        "# MACROS\r\n"
                                        "2 HEADING 2 3 NO NO NO NO NO 1 2 NO NO 0 0\r\n"
                                        "110 ONLYPAIRS 20 0 NO NO NO NO NO 20 10 NO NO 0 2\r\n"
                                        "5 0\r\n"
                                        "5 7\r\n"
                                        "#\r\n"
                                        "#ZEBS\r\n"
                                        "code name\r\n"
                                        "233 BIG 208 385 YES NO NO NO YES 2 1 NO YES 2 0\r\n"
                                        "12 200 24  3 2 0\r\n"
                                        "  4 5\r\n"
                                        "6 ignored\r\n"
                                        "112 LAST 24 1 NO NO NO NO NO 24 12 NO NO 0 0\r\n"
                                        "#\r\n#END\r\n\r\n#\r\n";

TEST(device_table, every_kind_of_list_is_read_and_the_next_record_is_still_found) {
    const device_table table(table_text);
    ASSERT_EQ(table.records().size(), 3u);

    const auto& big = *table.find_by_code(233);
    EXPECT_EQ(std::tuple(big.pin_count, big.node_count, big.states_allowed, big.can_simulate),
              std::tuple(208, 385, true, true));
    EXPECT_THAT(big.vcc_pins, ElementsAre(12, 200));
    EXPECT_THAT(big.gnd_pins, ElementsAre(24));
    EXPECT_THAT(big.pin_map, ElementsAre(pin_map_entry{3, 2, 0}, pin_map_entry{4, 5, 6}));

    const auto& simple = *table.find_by_name("OnlyPairs");
    EXPECT_THAT(simple.vcc_pins, ElementsAre(20));
    EXPECT_EQ(simple.pair_lookup(5), 7);
    EXPECT_EQ(simple.pair_lookup(7), 0);

    EXPECT_EQ(table.find_in_section("ZEBS", "LAST"), table.find_by_code(112));
    EXPECT_EQ(table.find_in_section("MACROS", "LAST"), nullptr);
    EXPECT_EQ(table.find_in_section("ZEBS", "last"), nullptr);
}

TEST(device_table, is_whole_only_as_far_as_its_end_section) {
    EXPECT_TRUE(device_table(table_text).whole());
    const auto end = table_text.find("#END");
    for (std::size_t cut = 0; cut <= end; ++cut)
        EXPECT_FALSE(device_table(table_text.substr(0, cut)).whole()) << cut;
}

TEST(device_table, is_not_whole_where_a_line_of_a_section_is_no_record_with_all_its_numbers) {
    const auto edited = [](std::string_view line, std::string_view replacement) {
        std::string text(table_text);
        return text.replace(text.find(line), line.size(), replacement);
    };
    const std::string_view last = "112 LAST 24 1 NO NO NO NO NO 24 12 NO NO 0 0";
    for (const auto& damaged : {
             edited(last, "112 LAST 24 1 NO NO NO NO NO 24 12 NO"),           // fields lost
             edited(last, "112 LAST 24 1 NO NO NO NO NO 24 12 NO NO 9999 0"), // its list runs into the next section
             edited(last, "112 LAST 24 1 NO NO NO NO NO 24 12 NO NO X 0"),    // a count that is no number
             edited("5 7\r\n", "5 7\r\n5 7\r\n"),                             // a number line that no record counts
             edited("code name\r\n", "code name\r\nsome words\r\n"),
         })
        EXPECT_FALSE(device_table(damaged).whole()) << damaged;
    // Blank lines, and whatever stands outside the sections, are no damage.
    EXPECT_TRUE(device_table(edited(last, std::string("\r\n  \r\n") + std::string(last))).whole());
    EXPECT_TRUE(device_table(edited("#\r\n#ZEBS", "#\r\nnot a record\r\n#ZEBS")).whole());
}

TEST(device_table, a_chip_word_finds_its_device_without_the_marks_of_process_power_and_speed) {
    const device_table table("#ZEBS\nheading\n"
                             "150 ZEB24G 24 40 NO NO NO NO NO 24 12 NO NO 0 0\n"
                             "151 ZEB24GZX 24 40 NO NO NO NO NO 24 12 NO NO 0 0\n"
                             "152 ZOLT610 24 40 NO NO NO NO NO 24 12 NO NO 0 0\n#\n");
    const struct {
        std::string_view word, device;
    } cases[] = {
        {"ZEB24G", "ZEB24G"},     {"ZEBCE24GH-25", "ZEB24G"},
        {"ZEBC24GQ", "ZEB24G"},   {"ZEBE24G", ""},
        {"ZEB2E4G", "ZEB24G"},    {"ZEBEC24G", ""},
        {"ZEB24GZ-", "ZEB24G"},   {"ZEB24GHZ", ""},
        {"ZEB24GZX", "ZEB24GZX"}, {"ZEB24G-15Q", "ZEB24G"},
        {"ZOLT610H", "ZOLT610"},  {"zeb24g", ""},
        {"-ZEB24G", ""},          {"ZEB", ""},
    };
    for (const auto& each : cases) {
        const auto* found = table.find_chip(each.word);
        EXPECT_EQ(found ? found->name : "", each.device) << each.word;
    }
}

} // namespace
} // namespace zolt::support
