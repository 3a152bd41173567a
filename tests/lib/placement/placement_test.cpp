#include "lib/placement/reader.hpp"

#include <climits>
#include <gmock/gmock.h>

namespace zolt::placement {
namespace {

using testing::ElementsAre;
using testing::Field;

TEST(placement, reads_the_fields_of_a_line) {
    const std::pair<const char*, std::optional<entry>> cases[] = {
        {"PIN 3 /CLR ;S6=1", entry{.number = 3, .written_number = "3", .name = "CLR", .active_low = true, .s6 = true}},
        {" node\t5 q[2] REG PAIR 2;S9=1 IPAIR 7\r", entry{.kind = site_kind::node,
                                                          .number = 5,
                                                          .written_number = "5",
                                                          .name = "q[2]",
                                                          .s9 = true,
                                                          .pair = 2,
                                                          .ipair = 7}},
        {"PIN 4 A S6=1 ;;S6=0 s9=1 pair 3 PAIR B", entry{.number = 4, .written_number = "4", .name = "A"}},
        {"PIN -1 A", entry{.number = -1, .written_number = "-1", .name = "A"}},
        {"PIN 4", entry{.number = 4, .written_number = "4"}},
        {"PIN ? A", entry{.written_number = "?", .name = "A"}},
        {"PIN", entry{}},
        {"PIN ;S6=1 A", entry{}},
        {"PIN 99999999999 A", entry{.number = INT_MAX, .written_number = "99999999999", .name = "A"}},
        {"NODE -2147483649 A",
         entry{.kind = site_kind::node, .number = INT_MIN, .written_number = "-2147483649", .name = "A"}},
        {"PIN 2 A PAIR 4294967299", entry{.number = 2, .written_number = "2", .name = "A", .pair = INT_MAX}},
        {"PIN 2x A PAIR 3", entry{.written_number = "2x", .name = "A", .pair = 3}},
        {"PINOUT 3 A", std::nullopt},
        {"; PIN 3 A", std::nullopt},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(parse_line(line), expected) << line;
}

TEST(placement, keeps_heading_entries_and_unused_names_apart) {
    const auto file = parse_file("PINOUT of the design\r\nno UNUSED pins yet\r\n"
                                 "PIN 2 A PAIR\r\n  6 S6=1\r\n\r\nPIN 3 B PAIR\r\nNODE 6 C\r\n"
                                 "; the end\r\nPIN 9 LATE\r\n"
                                 "; Unused signals:\r\n; pin_en b\r\nc -> D\r\n\x1a");
    EXPECT_THAT(file.entries,
                ElementsAre(entry{.number = 2, .written_number = "2", .name = "A", .s6 = true, .pair = 6},
                            entry{.number = 3, .written_number = "3", .name = "B"}, Field(&entry::name, "C")));
    EXPECT_THAT(file.unused, ElementsAre("PIN_EN", "B", "C"));
}

TEST(placement, the_word_that_ends_the_entries_may_open_the_unused_names) {
    EXPECT_THAT(parse_file("PIN 2 A\nUNUSED\nX ;-; Y").unused, ElementsAre("X"));
}

} // namespace
} // namespace zolt::placement
