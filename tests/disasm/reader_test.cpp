// Damaged and unusual JEDEC files, and -jdm.

#include "tests/disasm/disassembler.hpp"
#include "tests/disasm/every_device.hpp"
#include "tests/support/fuse_map/random_design.hpp"

#include <random>

namespace zolt::test {
namespace {

using device::part;
using testing::HasSubstr;

const placed_design blank{.device = part::zolt510};

// Replaces the first occurrence. If old_part is absent, replace throws, so a case cannot pass with
// an unchanged text.
std::string replaced(std::string text, const std::string& old_part, const std::string& new_part) {
    return text.replace(text.find(old_part), old_part.size(), new_part);
}

TEST(Reader, ChecksEveryField) {
    const std::string forty(40, '0');
    // The device has 44 pins and 6504 fuses. A vector thus needs 44 characters, which is four and
    // the forty zeros, and L6503 starts at the last fuse, so its second digit has no place.
    const std::pair<std::string, std::string> cases[] = {
        {"APD 25*G1*X0*T 100*R12AB34cd*S0000 " + forty + "*QV0*N*U*P 2 1*", ""},
        {"APD*", "E6011"},
        {"D5*F1*G0*G0*QP44*QF1*QV1*QV2*", "W6010 W6010 W6010 W6010 W6010 W6010 W6022"},
        {"Z*l0 1*QX4**", "W6009 W6009 W6009 W6009"},
        {"G2*X01*T*R1234*S01*C123*P 45*P 1 1*QV*L*V 1*",
         "E6012 E6012 E6012 E6012 E6012 E6012 E6012 E6012 E6012 E6012 E6018"},
        {"L0 02*", "E6004"},
        {"E012*", "E6004"},
        {"L6503 01*", "E6007 E6007"},
        {"V1 0027" + forty + "*", "W6017 W6017"},
        {"V1 000Q" + forty + "*", "E6016"},
        {"V1 0000\n" + forty + "*", "E6044"},
        {"V1 000" + forty + "*", "E6018"},
        {"NOTE PINS A:45 B:1*NOTE NODES C:34 D:1 E:99999999999999999999*", "W5042 W5042 W5042"},
    };
    const disassembler folder;
    for (const auto& [fields, expected] : cases) {
        // The source of the case before must go, or it would hide that this run wrote none.
        std::remove("d.zb2");
        folder.write("d.jed", jedec_text(blank, fields));
        const auto result = folder({"d"});
        EXPECT_EQ(findings(result), expected) << fields;
        // Warnings leave the status at 0 and the source is written. One error is enough to prevent
        // both.
        const bool failed = expected.find('E') != std::string::npos;
        EXPECT_EQ(result.status, failed ? 1 : 0) << fields;
        EXPECT_EQ(folder.has("d.zb2"), !failed) << fields;
    }
}

TEST(Reader, ChecksTheFrameAndBothChecksums) {
    const auto good = jedec_text(blank);
    const auto before_etx = good.substr(0, good.find('\x03'));
    // The first row of the map, fuses 0 to 43, up to the start of the next list.
    const auto first_list = stretch(good, "L000000", "L000044");
    // The fuse checksum is W6015 and that of the whole transmission W6019. A change in the device
    // text breaks the second alone, while a changed fuse breaks both. Moving the first list behind
    // the others breaks neither, since the order of the lists is free. The literals are split
    // after \x03 because the digits that follow would be read as part of the escape.
    const std::pair<std::string, std::string> cases[] = {
        {std::regex_replace(good, std::regex("\r"), "") + '\x1a', ""},
        {"ZOLT510", "F6033"},
        {"\x02ZOLT510", "F6002"},
        {"\x02ZOLT510\x03", "F6006"},
        {"\x02ZOLT510*QP44*\x03"
         "0000",
         "F6006"},
        {replaced(good, "ZOLT510", "ZOLT630"), "F6034"},
        {replaced(good, "ZOLT510", "ZOLTPRO read from zolt510-15"), "F6034"},
        {replaced(good, "ZOLT510", "zolt510-15 in place of ZOLT865"), "W6019"},
        {before_etx, "F6039"},
        {before_etx + "\x03\r\n", "F6003"},
        {before_etx + "\x03"
                      "12",
         "W6020 W6019"},
        {before_etx + "X0\x03"
                      "0000",
         "E6012 W6019"},
        {replaced(good, "QF6504", "QF6405"), "E6013"},
        {replaced(good, "QP44", "QP68"), "F6014"},
        {replaced(good, "L000000 0", "L000000 1"), "W6015 W6019"},
        {replaced(good, "*\r\nC", "*\r\nN"), "W6015 W6019"},
        {replaced(good, first_list, ""), "W6031 W6019"},
        {replaced(replaced(good, first_list, ""), "*\r\nC", "*\r\n" + first_list + "C"), ""},
    };
    const disassembler folder;
    for (const auto& [text, expected] : cases) {
        folder.write("d.jed", text);
        const auto result = folder({"d"});
        EXPECT_EQ(findings(result), expected) << result.out;
        EXPECT_EQ(result.status, expected.find_first_of("EF") == std::string::npos ? 0 : 1) << result.out;
    }
}

// In each case the C field, which is that of the untouched map, must still be right.
TEST(Reader, FusesLandOnlyWhereTheFileSays) {
    const disassembler folder;
    const auto findings_of = [&](const std::string& text) {
        folder.write("d.jed", text);
        return findings(folder({"d", "-jdm"}));
    };
    // A list without digits sets nothing, and digits past the last fuse must not land anywhere
    // else.
    EXPECT_EQ(findings_of(jedec_text(blank, "L0*L6504 1111*")), "W6007");
    EXPECT_EQ(findings_of(replaced(jedec_text(blank, "F1*"), "F0", "X0")), "W6019");

    // The 32 fuses beyond the 7724 are those that the E field sets.
    jedec::fuse_image ones(32 + 7724, true);
    ones.set(5, false);
    const auto whole = jedec_text({.device = part::zolt511}, ones);
    // All the lists give way to a default of 1 and the single fuse 5, which must describe the same
    // map.
    const auto sparse = replaced(whole, stretch(whole, "F0*", "\nC"), "F1*L5 0*");
    EXPECT_EQ(findings_of(sparse), "W6031 W6019");
    // Nine hex digits with a leading 0 still set all 32 fuses, and the blanks do not count. The 7
    // in the next case leaves one fuse clear, so the fuse checksum no longer fits.
    EXPECT_EQ(findings_of(replaced(sparse, "L5", "EH 0FF FFFF FF*L5")), "W6031 W6019");
    EXPECT_EQ(findings_of(replaced(sparse, "L5", "EH7FFFFFFF*L5")), "W6031 W6015 W6019");
}

TEST(Reader, ATermOnAnInputWithoutASignalIsAnError) {
    placed_design design{.device = part::zolt835};
    design.cells[18].sum = {{pin(41)}};
    design.outputs[12] = {.node = 18};
    // The design is encoded first and damaged afterwards. Opening every select fuse of the second
    // block leaves its inputs without a signal, while the checksums, made from the damaged fuses,
    // stay right and add no findings.
    auto fuses = encode(design);
    const chip_layout chip(design.device);
    for (const auto& row : chip.blocks[1].matrix)
        for (const int fuse : row.select)
            fuses.set(fuse, true);
    const disassembler folder;
    folder.write("d.jed", jedec_text(design, fuses));
    folder.write("d.zb2", "earlier");
    const auto result = folder({"d"});
    EXPECT_EQ(findings(result), "E6030");
    EXPECT_THAT(result.out, HasSubstr("of block B"));
    // The earlier source must not be replaced by one that lacks a term.
    EXPECT_EQ(folder.read("d.zb2"), "earlier");
}

TEST(Rewrite, MendsBothChecksumsAndTheVectorNumbersAndNothingElse) {
    const auto design = random_design(part::zolt846, 1);
    const std::string data(100, 'X');
    const auto good = jedec_text(design, "V0001 " + data + "*\nV0002 " + data + "*\n");
    auto edited = replaced(replaced(good, "V0001", "V17"), "V0002", "V000003");
    // The six characters are the line break, the C and its four digits.
    edited = replaced(edited, edited.substr(edited.rfind("\nC"), 6), "\nC0000");
    // A blank after the end mark, a checksum that is no number and text behind it. That last text
    // must be kept.
    edited = edited.substr(0, edited.find('\x03')) + "\x03 \r\nXXXX\r\nrest";

    const disassembler folder;
    folder.write("d.jed", std::regex_replace(edited, std::regex("\r"), ""));
    EXPECT_EQ(findings(folder({"d", "-jdm"})), "W6020 W6015 W6019");
    EXPECT_EQ(folder.read("d.jdm"), good + "rest");
    // A second pass over the mended file must find nothing and change nothing.
    EXPECT_EQ(findings(folder({"d.jdm", "-jdm", "again.jdm"})), "");
    EXPECT_EQ(folder.read("again.jdm"), good + "rest");

    // Takes out the whole C field, its line break and closing star included. The rewrite does not
    // add one, so reading e.jdm still gives W6015, but the transmission checksum has been mended.
    folder.write("e.jed", replaced(good, "\r\nC" + good.substr(good.rfind("\nC") + 2, 5), ""));
    EXPECT_EQ(folder({"e", "-jdm"}).status, 0);
    EXPECT_EQ(findings(folder({"e.jdm"})), "W6015");
}

TEST(Rewrite, DoesNotVouchForAMapWithErrors) {
    const disassembler folder;
    // With fresh checksums the faulty map would look intact to the next reader, so no file is
    // written.
    folder.write("d.jed", jedec_text(blank, "L0 1x1*"));
    EXPECT_EQ(folder({"d", "-jdm"}).status, 1);
    EXPECT_FALSE(folder.has("d.jdm"));
}

using Robustness = device_test;
INSTANTIATE_TEST_SUITE_P(, Robustness, every_device(), device_label);

TEST_P(Robustness, RandomFusesAndDamagedFilesEndWithASummary) {
    const disassembler folder;
    // The seed is the device's number, so a failure can be repeated.
    std::mt19937 random(number_of(GetParam()));
    const auto design = random_design(GetParam(), 5);
    // Either outcome is accepted, but the run must reach its closing message, and the message must
    // agree with the status.
    const auto expect_summary = [&](const std::string& text, const support::arguments& words) {
        folder.write("d.jed", text);
        const auto result = folder(words);
        EXPECT_THAT(result.out, HasSubstr(result.status == 0 ? "processed successfully" : "processing terminated"));
    };
    // A set fuse is open. 0 and 100 give uniform maps, because random() % 100 is never below 0 and
    // always below 100.
    for (const unsigned percent_open : {0, 50, 97, 100}) {
        auto fuses = encode(design);
        for (std::size_t fuse = 0; fuse < fuses.size(); ++fuse)
            fuses.set(fuse, random() % 100 < percent_open);
        expect_summary(jedec_text(design, fuses), {"d"});
    }
    const auto good = jedec_text(design);
    // The first five trials damage the first 100 characters, where the header is, and the others
    // any place. Three characters are replaced each time by one of 15: the 14 in the literal and
    // its closing zero byte.
    for (int trial = 0; trial < 10; ++trial) {
        auto text = good;
        for (int i = 0; i < 3; ++i)
            text[random() % (trial < 5 ? 100 : text.size())] = "*\x02\x03 9LEUVPCQ\n\xff"[random() % 15];
        expect_summary(text, {"d", trial % 2 == 0 ? "-jdm" : "-z"});
    }
}

} // namespace
} // namespace zolt::test
