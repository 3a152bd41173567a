#include "lib/jedec/checksum.hpp"
#include "lib/jedec/scanner.hpp"

#include <gmock/gmock.h>

namespace zolt::jedec {
namespace {

std::vector<std::string> whole_fields(const transmission& file) {
    std::vector<std::string> texts;
    for (const auto& each : file.fields)
        texts.emplace_back(each.whole());
    return texts;
}

TEST(scanner, knows_a_field_by_the_star_before_it_and_not_by_its_line) {
    const auto file = scan("a * header\n\2 chip*QP44* N wrapped\nCHIP note*\r\n*\fL0 01\n10*\n\3\r\n 1a2Bc rest");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->header, "a * header\n");
    EXPECT_EQ(file->design.text, " chip");
    EXPECT_THAT(whole_fields(*file), testing::ElementsAre("QP44*", "N wrapped\nCHIP note*", "*", "L0 01\n10*"));
    EXPECT_EQ(file->fields[0].value(), "P44");
    EXPECT_EQ(file->fields[2].letter(), '*');
    EXPECT_TRUE(file->has_etx && file->body.starts_with(stx) && file->body.ends_with(etx));
    EXPECT_EQ(file->checksum, "1a2B");
    EXPECT_EQ(file->trailer, "c rest");
}

TEST(scanner, tells_what_is_missing_from_a_file_cut_short) {
    EXPECT_FALSE(scan("QF10*\3"));
    EXPECT_FALSE(scan("\2")->design.closed);
    EXPECT_FALSE(scan("\3 \2*F0*")->has_etx);
    EXPECT_THAT(whole_fields(*scan("\2*F0*L0 11")), testing::ElementsAre("F0*", "L0 11"));

    const auto file = scan("\2*L0 11\3 7G*");
    EXPECT_FALSE(file->fields.at(0).closed);
    EXPECT_EQ(file->checksum, "7");
}

TEST(scanner, a_huge_number_does_not_wrap_into_range) {
    std::string_view text = " 18446744073709551617 0012x";
    EXPECT_EQ(take_number(text), std::numeric_limits<long>::max());
    EXPECT_EQ(take_number(text), 12);
    EXPECT_EQ(take_number(text), std::nullopt);
    EXPECT_EQ(text, "x");
}

TEST(checksum, sums_fuses_as_bytes_and_leaves_out_the_padding) {
    fuse_image fuses(11, true);
    EXPECT_EQ(fuse_checksum(fuses), 0xFF + 0x07);
    fuses.set(0, false);
    fuses.set(9, false);
    EXPECT_EQ(checksum_text(fuse_checksum(fuses)), "0103");
    EXPECT_EQ(fuse_checksum(fuse_image(8 * 258, true)), 0x00FE);
}

TEST(checksum, a_sealed_file_sums_to_its_own_bytes) {
    EXPECT_EQ(sealed("x\n\2*\3"), "x\r\n\2*\3"
                                  "002F");
    EXPECT_EQ(transmission_checksum("\2\n\r\n\xE9\3"), 2 + 23 + 23 + 0xE9 + 3);
}

} // namespace
} // namespace zolt::jedec
