// JEDEC files, and the files that are made from them without a chip.
#include "tests/jtag/board.hpp"
#include "tests/jtag/tiny_part.hpp"

#include "lib/support/text.hpp"

namespace zolt::test {
namespace {

using testing::HasSubstr;

class tiny_map : public testing::Test {
protected:
    tiny_map() {
        pcb.has_port = false;
        pcb.write("zolt1.jdf", tiny_part_data);
        pcb.write("zolt1.bsm", tiny_bsdl);
    }

    // The text up to the first star is the same for each map. ETX is not added here but is left to
    // the caller, since some tests put fields behind it or leave it out. An a.jed from an earlier
    // call is replaced.
    run_result run(const std::string& fields, const std::vector<std::string>& options, char action = 'p') {
        pcb.write("a.jed", "header\n\2for the ZOLT1X*" + fields);
        return pcb.run(support::format("zolt1 %c 5 a.jed / -s 1 -s 2;", action), options);
    }

    board pcb;
};

// F1 alone gives ff3 as the first row and L11 0 turns it into ef3, so fuse 11 is the lowest bit of
// the first digit, column 9. A U value may be broken by a line end and blanks, and E or F fields
// may be left out.
TEST_F(tiny_map, fields_reach_their_cells) {
    // The first digit of a row is its columns 9 to 6, the last column in the lowest bit.
    const std::pair<std::string, std::string> cases[] = {
        {"L0 0101*", "003\n000\n000\n"},
        {"F1* L11 0*", "ef3\n333\ndf3\n"},
        {"L0 0*E1*", "000\n001\n000\n"},
        {"L0 0*EH 6*", "000\n002\n000\n"},
        {"L0 0*UH1F*", "000\n000\n0e3\n"},
        {"L0 0*U1000\r\n 0000*", "000\n000\n400\n"},
        {"F1*L0 1*UAxy@*E*", "ff3\n330\n900\n"},
        // After ETX the transmission checksum, and whatever else holds no fuses.
        {"L0 0101*\3\r\n0002\r\nN copied by hand*", "003\n000\n000\n"},
    };
    for (const auto& [fields, rows] : cases) {
        EXPECT_THAT(run(fields + "\3", {"-c"}), succeeds());
        EXPECT_EQ(pcb.read("a.cjf"), rows) << fields;
    }
}

TEST_F(tiny_map, reads_the_fuses_alike_wherever_the_default_state_stands) {
    const auto rows_of = [&](const std::string& fields) {
        EXPECT_THAT(run(fields + "\3", {"-c"}), succeeds()) << fields;
        return pcb.read("a.cjf");
    };
    // Makes sure that F1 changes these rows at all; otherwise the pairs below could agree without
    // proving anything.
    EXPECT_NE(rows_of("F1*L0 0101*"), rows_of("L0 0101*"));
    // F1 may come last, so it must fill only the fuses that no other field has given, E and U
    // included. Applied on the spot, it would wipe out the L field before it. Without an F field
    // the default is 0.
    const std::pair<std::string, std::string> alike[] = {
        {"L0 0101*F1*", "F1*L0 0101*"},
        {"L0 1*E01*UH0F*F1*", "F1*L0 1*E01*UH0F*"},
        {"L0 1*F0*", "L0 1*"},
        {"F1*L0 1*U*", "F1*L0 1*"}, // a U field without a value gives no user code
        // A text over a line end has a blank there, as zoltjed reads it.
        {"L0 0*UA@\r\n*", "L0 0*UA@ *"},
    };
    for (const auto& [one, other] : alike)
        EXPECT_EQ(rows_of(one), rows_of(other)) << one;
}

TEST_F(tiny_map, genrad_data_has_the_first_cell_in_the_highest_bit) {
    // The ten cells 1000000011 fill their digits from the left, with zeros added at the end: 100
    // 000 001 100 is octal 4014, and 1000 0000 1100 is hexadecimal 80c. Padding in front would
    // give other digits.
    for (const auto& [radix, row] : {std::pair{"b", "B\n1000000011;"}, {"Octal", "O\n4014;"}, {"H", "H\n80c;"}}) {
        EXPECT_THAT(run("L0 0101*L11 1*\3", {"-g", radix}), succeeds());
        EXPECT_THAT(pcb.read("a.grd"),
                    HasSubstr("\nPROGRAM_NAME a.jed;\nDEVICE zolt1 S2 S1;\nARRAY array_1;\nROW 0;\nDATA " +
                              std::string(row) + "\nEND ROW;\nROW 1;"));
    }
}

TEST_F(tiny_map, doubts_only_warn) {
    // Fuse 1 adds 2 and the second E fuse, number 31, adds 128; U does not count.
    const auto clean = run("QF30*QP6*QV1*L1 1*E01*UHFF*G1*C0082*\3", {"-c"});
    EXPECT_FALSE(clean.says("Warning")) << clean.output();
    // The sum is a number, whatever the case of its hexadecimal digits.
    const auto lower_case = run("L1 1*L3 1*C000a*\3", {"-c"});
    // Fuses 1 and 3 add 2 and 8, which is 10, or 000a.
    EXPECT_EQ(lower_case.status, 0) << lower_case.output();
    EXPECT_FALSE(lower_case.says("Warning")) << lower_case.output();
    // A C field that is absent or 0000 leaves the sum unchecked and only warns; a wrong sum is
    // fatal, as the next test shows.
    const std::pair<std::string, std::string> cases[] = {
        {"L1 1*\3", "Fuse checksums do not match\n\t=> Computed (0002)\t=> In JEDEC file (none)"},
        {"L1 1*C0000*\3", "Warning: Fuse checksum computation turned off"},
        {"QF31*L0 0*\3", "Incorrect fuse count:\n\t(30) Device [zolt1x]\n\t(31) JEDEC file [a.jed]"},
        {"QZ1*L0 0*\3", "Unknown Q[Z] field"},
    };
    for (const auto& [fields, warning] : cases)
        EXPECT_THAT(run(fields, {"-c"}), ends_saying(0, warning));

    pcb.write("b.jed", "\2zolt755 by zolt7(tm)*L0 0*E1*\3");
    EXPECT_THAT(pcb.run("zolt755 v 6 b.jed /;", {"-c"}), ends_saying(0, "Part does not support 'E' field"));
    pcb.write("b.jed", "\2zolt755, ZOLT846*L0 0*\3");
    EXPECT_THAT(pcb.run("zolt845 v 6 b.jed /;", {"-c"}),
                ends_saying(0, "Device (zolt846) in JEDEC map does not match"));
}

TEST_F(tiny_map, damage_is_fatal) {
    // Three fuses from 28 on would end at 30, one past the last, and the long number is too big
    // for 64 bits, so it must be refused rather than wrapped into range. Where C0003 is followed
    // by C0002 the second field is reported, not the wrong sum, so sums are compared only after
    // the fields are read.
    const std::pair<std::string, std::string> cases[] = {
        // The L fields hold the fuses that QF counts, wherever they stand and however long they are.
        {"L38 111*\3", "Exceeded fuse array size: an L field at fuse 38, where the zolt1x has fuses 0 to 29 (QF30)\n"
                       "[Next 100 characters in the file]\nL38 111*\3\nError  : Invalid data"},
        {"L28 111*L0 1*\3", "an L field at fuse 28 runs to fuse 30, where the zolt1x has fuses 0 to 29 (QF30)"},
        {"L0 1*L30 1*L1 1*\3", "an L field at fuse 30, where"},
        {"E1*L30 1*C0082*\3", "an L field at fuse 30, where"},
        {"L99999999999999999999 1*\3", "Exceeded fuse array size"},
        {"L0 1*", "Note   : No ETX\nError  : Invalid JEDEC map: [a.jed] ends before ETX, so its end is missing"},
        // ETX ends the fields: a fuse list or a C field after it would be lost.
        {"L0 1*\3L1 1*C0003*\3", "Error  : Invalid JEDEC map: [a.jed] has a fuse list (L field) after ETX"},
        {"L0 1*L1 1*\3\r\nC0003*\3", "Error  : Invalid JEDEC map: [a.jed] has a C field after ETX"},
        {"L0 1*\3F1*\3", "Error  : Invalid JEDEC map: [a.jed] has an F field after ETX"},
        {"L0 1*\3\r\n0002\r\nE1*\3", "Error  : Invalid JEDEC map: [a.jed] has an E field after ETX"},
        {"L0 1*\3UH1F*\3", "Error  : Invalid JEDEC map: [a.jed] has a U field after ETX"},
        {"F1*E1*\3", "Error  : Invalid JEDEC map: [a.jed] has no fuse list (L field)"},
        {"L0*\3", "Number extraction err"},
        {"L0 12*\3", "Looking for '*'"},
        {"L0 11\3", "Looking for '*'"},
        {"F2*\3", "F0/1 only"},
        {"F0*F0*\3", "Specify F field only once"},
        {"L1 1*F0\3", "Note   : F field must end with '*'\n[Next 100 characters in the file]\nF0\3"},
        {"L1 1*C0002*C0002*\3", "Specify C field only once"},
        {"L1 1*C0003*C0002*\3", "Specify C field only once"},
        {"L1 1*CNoCHK*\3", "C field must have four hexadecimal digits"},
        {"L1 1*C002*\3", "C field must have four hexadecimal digits"},
        {"L1 1*C00002*\3", "C field must have four hexadecimal digits"},
        {"L1 1*C*\3", "C field must have four hexadecimal digits"},
        {"L1 1*C0002\3", "C field must end with '*'"},
        {"UhFF*\3", "Invalid JEDEC field qualifier"},
        {"Ua1*\3", "Invalid JEDEC field qualifier"},
        {"L1 1*C0003*\3", "Error  : Fuse checksums do not match\n\t=> Computed (0002)\t=> In JEDEC file (0003)"},
        {"EAx*\3", "Invalid qualifier for E field"},
        {"UZ*\3", "Invalid JEDEC field qualifier"},
        {"U012*\3", "U field must have only binary values"},
        {"EHG*\3", "E field must have only hex values"},
        {"UA\t*\3", "U field has control characters"},
        {"U01\3", "Field must end with '*'"},
        {"P 1 2 3 4 5 7*\3", "Invalid pin number in P field"},
        {"P 1 2*\3", "Invalid P field: incomplete pin sequence"},
        {"P 1 2 3 4 5 5*\3", "Pin 5 redefined in P field\nNote   : Pin 6 not specified in P field"},
    };
    for (const auto& [fields, message] : cases)
        EXPECT_THAT(run(fields, {"-c"}), ends_saying(1, message));
    // Written directly, because run would put the STX in front that this map must lack.
    pcb.write("a.jed", "L0 1*\3");
    EXPECT_THAT(pcb.run("zolt1 p 5 a.jed /;", {"-c"}), ends_saying(1, "Invalid JEDEC map"));
    // Holds for the whole test: none of the refused maps above may leave a condensed file behind.
    EXPECT_FALSE(pcb.has("a.cjf"));
}

TEST_F(tiny_map, a_condensed_map_must_have_exactly_its_digits) {
    EXPECT_THAT(run("\3", {"-us", "A"}), ends_saying(1, "Convert JEDEC files with -c before running with -u option"));
    // Three rows of three digits make nine, blanks not counted. Eight digits meet the end of the
    // file, ten leave one over, and x is reported by its character code, 120.
    for (const auto& [text, message] : {std::pair{"000 000 00", "RdCondEOF"},
                                        {"000 000 000 0", "Invalid (a.cjf)"},
                                        {"000 0x0 000", "Invalid (.cjf) file for (a.cjf):(120)"}}) {
        pcb.write("a.cjf", text);
        EXPECT_THAT(run("\3", {"-us", "A"}), ends_saying(1, message));
    }
}

TEST_F(tiny_map, conversion_moves_the_vectors_to_the_other_pins) {
    // The P field lists the pins backwards, so the fourth symbol, Z, belongs to pin 3; it comes
    // out first for the new part. The new map has QP5 in place of QP6 and no E, U or P field, as
    // its pins are in plain order.
    EXPECT_THAT(run("\nQP6*\nL0 1*E1*U1*\nP 6 5 4 3 2 1*V7 N0 lZC1*\nC0001*\003FFFF", {}, 'c'),
                ends_saying(0, "Convert (zolt1) JEDEC map to (zolt1x)"));
    const std::string body = "\2\r\nNotice: This (zolt1x) JEDEC map was converted from a (zolt1) map\r\n"
                             "for the ZOLT1X*\r\nQP5*\r\nL0 1*\r\nV00007 Z11XN*\r\nC0001*\3";
    // The transmission sum takes in every character from STX to ETX, both included, and replaces
    // the FFFF of the old map. This short text cannot exceed four hexadecimal digits.
    unsigned sum = 0;
    for (const char c : body)
        sum += c;
    EXPECT_EQ(pcb.read("a.out"), "header\r\n" + body + support::format("%04X\r\n", sum));

    // Without its list of compatible parts the part file still serves other work, as the -c run
    // shows.
    pcb.write("zolt1.jdf", replaced(std::string(tiny_part_data), "5 zolt1x 3 1 -11 -12 -13 -200", "0"));
    EXPECT_THAT(run("\3", {}, 'c'), ends_saying(1, "No compatible part for (zolt1)"));
    EXPECT_THAT(run("L0 0*\3", {"-c"}), succeeds());
}

TEST_F(tiny_map, a_vector_must_suit_the_pins) {
    // Each vector breaks one rule, and pins count from 1 in the messages about them. The last
    // message counts from 0: the P at place 4 is the fifth symbol.
    const std::pair<std::string, std::string> cases[] = {
        {"H0LL0N", "Vect (    1): zolt1 pin (1) is an input-only pin"},
        {"0ZLL0N", "pin (2) is a clock-only pin"},
        {"001L0N", "pin (3) is output-only and\n\tcannot be driven"},
        {"00LZ0N", "pin (4) is output-only and\n\tcannot be driven/tristated"},
        {"00LL0X", "pin (6) is not a logic/clock pin"},
        {"00LLRN", "Unknown vector symbol (R)"},
        {"00LL0NN", "Too many symbols"},
        {"00LL0", "Incorrect vector size for zolt1;\n\tshould have 6 elements"},
        {"00XXPN", "VDiff_dflt <V0001>   4 (P:Z)"},
    };
    for (const auto& [symbols, message] : cases)
        EXPECT_THAT(run("L0 0*V1 " + symbols + "*\3", {"-s", "A"}, 't'), ends_saying(1, message));
}

} // namespace
} // namespace zolt::test
