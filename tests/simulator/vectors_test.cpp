// The copy of the fuse map, and the test vectors in it.
#include "tests/simulator/project.hpp"

#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <gmock/gmock.h>

#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace zolt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using strings = std::vector<std::string>;

/// Simulates with a fuse map for that many pins, and gives the chosen pins of each vector and note; all when none is.
strings vectors_of(int pins, const std::string& source, const std::vector<int>& chosen, const strings& arguments = {},
                   const std::string& placement = {}) {
    project here;
    here.compile(source);
    // A minimal map: start of text, an empty heading, the pin count, the checksum of no fuses and
    // end of text. The pin count has to match the device, or the copy is withheld with 2090.
    here.write("d.jed", "\2*\nQP" + std::to_string(pins) + "*\nC0000*\n\3");
    here.write("d.plc", placement);
    here.simulate(arguments);
    strings vectors;
    const auto copy = here.read("d.JDC");
    for (const auto line : files::split_lines(copy)) {
        if (!line.starts_with('V') && !line.starts_with('N'))
            continue;
        // Takes off the six characters of a start such as "V0001 " and the closing '*': 51
        // characters leave 44 pins.
        const auto all = line.substr(6, line.size() - 7);
        EXPECT_EQ(std::ssize(all), pins);
        vectors.emplace_back(chosen.empty() ? all : "");
        for (const int pin : chosen)
            vectors.back() += all[pin - 1];
    }
    return vectors;
}

// A field ends at '*', not at a line end, so the second line of the note is no C field. QV0009,
// X1, the old vectors and the first of the two U fields must go, while G, E and the last U follow
// the fuses. C0064 is the sum of the fuses as bytes, lowest bit first: 0F + 55 + 00.
TEST(jedec_copy, keeps_every_fuse_and_replaces_the_old_test) {
    project here;
    here.compile(counter_design + "SETF RST  CLOCKF  CHECK Q0  SETF /RST");
    here.write("D.JED", "heading\n\2made by a fitter*\nQV0009*\nQP44* QF24*\nN a note that wraps onto a line which\n"
                        "Could be a checksum*\nL0 1111\n0000*\nX1*\nV0001 old*\nL8 10101010*\nC0064*\nV0002 old*\n"
                        "L16 00000000*\nU0101*\nE10*\nG1*\nU1111*\3FFFF");
    EXPECT_TRUE(here.simulate().says("test vectors is in d.JDC"));

    // The start brings pins 1 to 10; then come 24 fixed places, the clock at pin 35 and nine more,
    // 44 in all.
    const auto vector = [](const std::string& start, char clock) {
        return start + "XNXXXXXXXXXNNXXXXXXXXXXN" + clock + "XXXXXXXXN*\r\n";
    };
    const auto body = "\2made by a fitter*\r\nQV0003*\r\nQP44* QF24*\r\nN a note that wraps onto a line which\r\n"
                      "Could be a checksum*\r\nL0 1111\r\n0000*\r\nL8 10101010*\r\nL16 00000000*\r\nG1*\r\nE10*\r\n"
                      "U1111*\r\nX0*\r\n" +
                      vector("V0001 NLLXXXXXX1", 'X') + vector("V0002 NLLXXXXXX1", 'C') +
                      vector("V0003 NLLXXXXXX0", '0') + "C0064*\r\n\3";
    // The closing checksum adds up the characters from start of text to end of text, both
    // included, so the heading stays out of it.
    const auto copy = "heading\r\n" + body + support::format("%04X\r\n", std::accumulate(body.begin(), body.end(), 0));
    EXPECT_EQ(here.read("d.JDC"), copy);

    // A copy used as the map must give itself again: its vectors are replaced, not added to.
    here.write("again.jed", copy);
    here.simulate({"-jed", "again"});
    EXPECT_EQ(here.read("d.JDC"), copy);
}

TEST(jedec_copy, gives_nobody_more_than_the_map_does) {
    constexpr gid_t other_group = 54321; // which only the superuser can give a file
    // With the mask at 022, a map of 0664 gives 0644. An earlier copy can only narrow the result:
    // 0666 is cut to 0600, and 0600 stays so under a map of 0644. Where the map has another group,
    // the copy's group gets nothing, so 0644 gives 0604.
    const struct {
        mode_t map, earlier_copy, copy; // no earlier copy where 0
        bool other_group = false;       // of the map, whose group the copy does not have
    } cases[] = {
        {0600, 0, 0600}, {0640, 0, 0640}, {0600, 0666, 0600},    {0644, 0600, 0600},
        {0664, 0, 0644}, {0444, 0, 0644}, {0640, 0, 0600, true}, {0644, 0, 0604, true},
    };
    // The expected modes hold for this mask only. It belongs to the whole process, so the caller's
    // mask is put back after the loop.
    const mode_t mask = ::umask(022);
    for (const auto& each : cases) {
        SCOPED_TRACE(support::format("map %04o, earlier copy %04o", each.map, each.earlier_copy));
        if (each.other_group && ::geteuid() != 0)
            continue;
        project here;
        here.compile(counter_design + "SETF RST");
        here.write("d.jed", "\2*QP44*C0000*\3");
        ::chmod("d.jed", each.map);
        if (each.other_group) {
            ASSERT_EQ(::chown("d.jed", static_cast<uid_t>(-1), other_group), 0);
        }
        if (each.earlier_copy != 0) {
            here.write("d.JDC", "of an earlier run");
            ::chmod("d.JDC", each.earlier_copy);
        }
        EXPECT_TRUE(here.simulate().says("test vectors is in d.JDC"));
        struct stat copy {};
        ASSERT_EQ(::stat("d.JDC", &copy), 0);
        // 07777 strips the file type from st_mode, and octal text lets a mismatch read like the
        // table.
        EXPECT_EQ(support::format("%04o", copy.st_mode & 07777), support::format("%04o", each.copy));
    }
    ::umask(mask);
}

TEST(jedec_copy, is_withheld_with_its_reason) {
    const std::string floating = "CHIP C ZOLT510  PIN ? A  PIN 2 Y  EQUATIONS  Y = A  SIMULATION  SETF A";
    const std::string routed = "CHIP C ZOLT755  PIN 8 A  PIN 2 Y  EQUATIONS  Y = A  SIMULATION  SETF A";
    const auto counter = counter_design + "SETF RST";
    const struct {
        std::string source, map, messages;
        strings arguments = {};
    } cases[] = {
        {counter, "\2QP44*\nC0000*\n\3", "2070", {"-jed", "other"}},
        {counter, "\2QP44*\nC0000*\n\3", "2080", {"-jdc", "no/such/folder"}},
        {counter, "\2*QP68*\nC0000*\n\3", "2090"},
        {counter, "\2*QP44*\nL0 01*\n\3", "2090"},
        {counter, "\2*QP44*\nC0000*\n", "2090"},
        {floating, "\2*QP44*\nC0000*\n\3", "2200"},
        {routed, "\2*QP144*\nC0000*\n\3", "2290"},
        {counter + " SETF Q0", "\2*QP44*\nC0000*\n\3", "3165"},
    };
    for (const auto& each : cases) {
        project here;
        here.compile(each.source);
        here.write("d.jed", each.map);
        // The old copy is planted so that the last check proves its removal. The 2080 case names
        // another place for its copy, so nothing is planted there.
        if (each.messages != "2080")
            here.write("d.JDC", "of an earlier run");
        EXPECT_FALSE(here.simulate(each.arguments).says("test vectors is in"));
        EXPECT_EQ(here.all_messages(), each.messages);
        EXPECT_FALSE(here.has("d.JDC")) << each.messages;
    }
}

// Five clocks exceed both limits; the copy is still written, with QV at the limit instead of the
// number of steps.
TEST(vectors, end_at_the_limit) {
    project here;
    here.compile(counter_design + "FOR I := 1 TO 5 DO BEGIN CLOCKF END");
    here.write("d.jed", "\2QP44*\nC0000*\n\3");
    for (const std::string limit : {"0", "2"}) {
        here.simulate({"-vectors", limit, "-x1"});
        EXPECT_EQ(here.all_messages(), "2050");
        EXPECT_THAT(here.read("d.JDC"), HasSubstr("\2QV000" + limit + "*\r\nQP44*\r\nX1*\r\n"));
    }
}

// The first clock raises EN and turns IO from input to output, which takes two vectors: CH1L still
// has the tester's 1 on IO, 0HLL shows the output. Turning back takes one, CLZX.
TEST(vectors, follow_a_pin_that_turns_round) {
    const std::string design = R"(CHIP C ZOLT510  PIN 35 CLK  PIN 2 EN  PIN 3 IO  PIN 4 Y
        EQUATIONS  EN := /EN  IO = GND  IO.TRST = EN  Y = IO  SIMULATION  SETF /CLK  SETF IO  CLOCKF  CLOCKF)";
    EXPECT_THAT(vectors_of(44, design, {35, 2, 3, 4}), ElementsAre("0LZX", "0L1H", "CH1L", "0HLL", "CLZX"));

    const std::string enabled_when_low = R"(CHIP C KVR28G  PIN 2 A  PIN 19 OFF  PIN 10 IO  EQUATIONS  IO = A
        SIMULATION  SETF A /OFF  SETF OFF  SETF /IO)";
    EXPECT_THAT(vectors_of(28, enabled_when_low, {19, 10}), ElementsAre("0H", "1Z", "10"));
}

// Eight statements give seven vectors: SETF /A and SETF B change different inputs while Y stays
// low, and share 101L. The rise of A before them keeps its own 110L, as merging it with the fall
// would lose the pulse.
TEST(vectors, are_merged_until_something_happens) {
    const std::string design = R"(CHIP C ZOLT615  PIN 13 K  PIN 10 A  PIN 11 B  PIN 2 Y  PIN 3 Q
        EQUATIONS  Y = A * B  Q := GND  SIMULATION  SETF /A /B K  SETF A  SETF /A  SETF B  SETF A  CLOCKF /K  SETF /B
        SETF /A)";
    EXPECT_THAT(vectors_of(44, design, {13, 10, 11, 2}, {"-cmpvectors"}),
                ElementsAre("100L", "110L", "101L", "111H", "K11H", "110L", "100L"));
}

TEST(vectors, mark_edges_and_preloads_on_simple_devices) {
    const std::string edges = "CHIP C ZEB24L  PIN 1 CLK  PIN 15 Q  EQUATIONS  Q := /Q  SIMULATION  SETF CLK  SETF CLK  "
                              "SETF /CLK  PRELOAD Q";
    EXPECT_THAT(vectors_of(24, edges, {1, 15}), ElementsAre("UH", "1H", "DH", "P0"));

    // The digit at a preloaded pin is the opposite of the level shown next: 1 then L on the
    // ZEB20R, 0 then H on the ZEB24G. The SETF without names adds the vector that shows it.
    const std::string two = " EQUATIONS  /Q := Q  /R := R  SIMULATION  PRELOAD Q  SETF";
    EXPECT_THAT(vectors_of(20, "CHIP C ZEB20R  PIN 11 /OE  PIN 12 Q  PIN 13 R" + two, {1, 11, 12, 13}),
                ElementsAre("P11X", "XXLH"));
    EXPECT_THAT(vectors_of(24, "CHIP C ZEB24G  PIN 14 Q  PIN 15 R" + two, {1, 14, 15}), ElementsAre("P0X", "XHH"));
}

TEST(vectors, reach_buried_registers) {
    // On 44 pins a vector has room for 42 cells: the 32 macrocells of the pins, and then the odd nodes.
    const std::string design = R"(CHIP C ZOLT610  PIN 10 D  PIN 3 P  NODE 21 LAST  NODE 23 NEXT
        EQUATIONS  P := D  LAST := D  NEXT := D  SIMULATION  PRELOAD P /LAST NEXT  TESTF P LAST NEXT)";
    // B or T and the number of the set take two places. Set 0 has 32 pin cells and the ten odd
    // nodes 3 to 21, so LAST fills its last cell; NEXT, node 23, opens set 1, whose 22 cells leave
    // 20 places N. TESTF writes the level asked for: LAST reads H although it was preloaded 0.
    const auto fill = [](std::size_t count, char c) { return std::string(count, c); };
    EXPECT_THAT(vectors_of(44, design, {}),
                ElementsAre("B0R1" + fill(39, 'R') + "0", "B11" + fill(21, 'R') + fill(20, 'N'),
                            "T0XH" + fill(39, 'X') + "H", "T1H" + fill(21, 'X') + fill(20, 'N')));

    // The placement tells which macrocell a pin is routed from: here the one of node 4, not its first choice.
    const std::string routed = "CHIP C ZOLT835  PIN ? P  EQUATIONS  P := P  SIMULATION  PRELOAD P";
    EXPECT_EQ(vectors_of(84, routed, {1, 2, 3, 4}, {"-plc"}, "PIN 3 P PAIR 4\n").at(0), "B0R1");
}

// The first SETF /D is followed by the note T0LN, the repeated one by none, and SETF D by T0HN.
// Node 3 is the second cell, which is place 4 after the two places of the mark.
TEST(vectors, note_the_nodes_when_they_change) {
    const std::string design = R"(CHIP C ZOLT510  PIN 10 D  NODE 3 N  EQUATIONS  N = D
        SIMULATION  SETF /D  SETF /D  SETF D)";
    EXPECT_THAT(vectors_of(44, design, {1, 2, 4, 44}, {"-qa"}), ElementsAre("NXXN", "T0LN", "NXXN", "NXXN", "T0HN"));
}

} // namespace
} // namespace zolt::test
