// What each mode makes of a source text.
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::backannot {
namespace {

using line_pair = std::pair<std::string, std::string>;

/// A device with room for the 300 nodes of W.
const std::string chip = "CHIP t ZOLT865\n";

// Each test runs zoltbak on small sources against one placement. The constructor writes that
// placement and the table of shortened names, result_of runs a source through a mode, and
// expect_lines does so for pairs of lines.
class rewriting : public testing::Test {
protected:
    // A is given a node and two pins, and a PIN declaration takes the first pin, 2. D[4], D[5] and
    // P are left out on purpose, for the cases that need something unplaced.
    rewriting() {
        std::string placement =
            "PINOUT of t\nNODE 309 A\nPIN 2 A\nPIN 39 A\nNODE 305 b\nPIN 3 1A\nPIN 4 /SHORTENED_T001\n"
            "PIN 13 D[0]\nPIN 14 D[1]\nPIN 15 D[2]\nPIN 16 /D[3]\nPIN 7 VECTOR002[1]\n"
            "NODE 308 G[0]\nNODE 306 G[1]\n";
        // W[i] sits on node i + 2, so W[0] is on node 2 and W[299] on node 301.
        for (int i = 0; i < 300; ++i)
            placement += "NODE " + std::to_string(i + 2) + " W[" + std::to_string(i) + "]\n";
        // The list ends at UNUSED, so LATE counts as unplaced although a line gives it pin 9.
        folder.write("t.plc", placement + "UNUSED\nPIN_EN\nPIN 9 LATE\n");
        folder.write("t.tnc", "SHORTENED_TOO_LONG     SHORTENED_T001\nVECTOR_TOO_LONG VECTOR002");
    }

    // The source is written anew for each call, while the placement stays, so the cases do not
    // build on each other.
    std::string result_of(const std::string& source, const std::vector<std::string>& mode) {
        folder.write("t.zbs", source);
        std::vector<std::string> words{"t"};
        words.insert(words.end(), mode.begin(), mode.end());
        const auto run = folder.run("zoltbak", words);
        EXPECT_EQ(run.status, 0) << source << run.out;
        // The run's own words decide which file to read: a t.pbk from an earlier case may still
        // lie in the folder, so its existence would prove nothing.
        return folder.read(run.says("t.pbk") ? "t.pbk" : "t.zbs");
    }

    // The CHIP line goes in front of each case and must come back unchanged.
    void expect_lines(const std::vector<std::string>& mode, const std::vector<line_pair>& cases) {
        for (const auto& [before, after] : cases)
            EXPECT_EQ(result_of(chip + before + "\n", mode), chip + after + "\n");
    }

    test::workspace folder;
};

// Numbers that follow one another become a range, in either direction: /D[3..#b0] counts down and
// gives 16..13, while D[0,2,1] gives the list 13,15,14. Node 1 is kept, so NODE 1,2 G[0..1]
// becomes 1,306 although G[0] is placed on 308.
TEST_F(rewriting, annotation_writes_the_placed_numbers) {
    const std::string long_comment = "; " + std::string(200, 'x');
    expect_lines(
        {}, {
                {"PIN ? A ; input", "PIN 2 A ; input"},
                {"\t node\t?\tB   Reg  ;c", "node 305 B Reg  ;c"},
                {"PIN ? A;x", "PIN 2 A ;x"},
                {"PIN ? A REG;see pin 3", "PIN 2 A REG ;see pin 3"},
                {"PIN ? A " + long_comment, "PIN 2 A " + long_comment},
                {"PIN ? A PAIR B", "PIN 2 A PAIR B "},
                {"PIN 2 1A", "PIN 3 1A "},
                {"PIN #h1F A", "PIN 2 A "},
                {"PIN ? /shortened_too_long", "PIN 4 /shortened_too_long "},
                {"PIN ? VECTOR_TOO_LONG[1]", "PIN 7 VECTOR_TOO_LONG[1] "},
                {"PIN ? D[0..3]", "PIN 13..16 D[0..3] "},
                {"PIN [2 .. 4, 9] /D[3..#b0] REG  ipair R[4,5,6,8] ;c", "PIN 16..13 /D[3..0] REG  ipair R[4,5,6,8] ;c"},
                {"PIN ? D[0,2,1]", "PIN 13,15,14 D[0,2,1] "},
                {"NODE 1,2 G[0..1]", "NODE 1,306 G[0..1] "},
                {"PIN ? A NODE ? B REG ; two", "PIN 2 A NODE 305 B REG ; two"},
                {"GROUP G A B PIN ? A GROUP H B", "GROUP G A B PIN 2 A GROUP H B"},
            });
}

// A vector is split after ten elements and between placed and unplaced ones, and its pair is split
// along with it. In D[5,2..4] PAIR R[0..3], D[2..3] are placed and take R[1..2]; D[5] and D[4] are
// not, and take R[0,3].
TEST_F(rewriting, every_line_of_a_split_vector_has_all_attributes) {
    expect_lines({},
                 {
                     {"NODE ? W[0..20] REG OPAIR P[20..0] ; w", "NODE 2..11 W[0..9] REG OPAIR P[20..11] ; w\n"
                                                                "NODE 12..21 W[10..19] REG OPAIR P[10..1] ; w\n"
                                                                "NODE 22 W[20] REG OPAIR P[0] ; w"},
                     {"PIN ? D[5,2..4] PAIR R[0..3]", "PIN 15..16 D[2..3] PAIR R[1..2] \nPIN ? D[5..4] PAIR R[0,3] "},
                     {"PIN 1, ; first\n 2 D[3..4]\n  REG", "; first\nPIN 16 D[3] \n  REG\nPIN ? D[4] \n  REG"},
                     {"STRING R 'reg' S 'PIN 4 B'\nPIN ? D[3..4]\n r\nS",
                      "STRING R 'reg' S 'PIN 4 B'\nPIN 16 D[3] \n r\nPIN ? D[4] \n r\nS"},
                     {"PIN 9 LATE", "PIN ? LATE "},
                 });
    // Thirty lines of ten come out, and the last has elements 290 to 299 on nodes 292 to 301.
    EXPECT_THAT(result_of(chip + "NODE ? W[0..299]\n", {}), testing::EndsWith("\nNODE 292..301 W[290..299] \n"));
}

TEST_F(rewriting, the_other_modes_change_only_the_numbers_that_they_are_for) {
    expect_lines({"-udo"}, {
                               {"PIN 4 a reg", "PIN ? a REG "},
                               {"  pin 2 .. 5 A[0 .. 3]\n  NODE\t#b11 B", "  pin ? A[0..3] \nNODE ? B "},
                               {"PIN 4 A reg;see pin 3", "PIN ? A REG ;see pin 3"},
                               {"PIN 4 A  node 3 B opair a ; c", "PIN ? A node ? B OPAIR A ; c"},
                           });
    // With -udn the pins keep their numbers and only nodes are freed.
    expect_lines({"-udn"}, {{"PIN 1, 2, 3 A[0..2] NODE 7 B", "PIN 1,2,3 A[0..2] NODE ? B "}});

    // Nodes 18 to 33 are turned round, n becoming 51 - n, so 18..20 gives 33, 32, 31. Nodes 5, 17
    // and 34 lie outside that range and stay, as does pin 20.
    EXPECT_EQ(result_of("chip t zolt510 CLK ; pins\nPIN 20 P\nNODE 18..20 A[0..2]\nNODE 5, 17, 34 B[0..2]\nNODE ? C\n"
                        "NODE 18, 19 L[0..1] REG\nNODE 18,19 M[0..1]\n",
                        {"-xlt", "zolt511"}),
              "CHIP  T  ZOLT511  ;ZOLT510 node numbers translated to ZOLT511\n"
              "                  ;node numbers by ZOLTBAK.\n"
              " CLK ; pins\nPIN 20 P \nNODE 33, 32, 31 A[0..2] \nNODE 5,17,34 B[0..2] \nNODE ? C \n"
              "NODE 33, 32 L[0..1] REG \nNODE 33, 32 M[0..1] \n");
    // Each CHIP statement gets its own heading, and the nodes after it are translated as well.
    EXPECT_EQ(result_of("CHIP t ZOLT510\nNODE 20 A\nCHIP u ZOLT510\nNODE 21 B\n", {"-xlt", "ZOLT511"}),
              "CHIP  T  ZOLT511  ;ZOLT510 node numbers translated to ZOLT511\n"
              "                  ;node numbers by ZOLTBAK.\n"
              "NODE 31 A \n"
              "CHIP  U  ZOLT511  ;ZOLT510 node numbers translated to ZOLT511\n"
              "                  ;node numbers by ZOLTBAK.\n"
              "NODE 30 B \n");
}

TEST_F(rewriting, all_else_comes_through_byte_for_byte) {
    // PIN and NODE mean nothing here inside a title, a comment, a string or a longer word. The
    // byte above 127 and the blank line must survive too.
    const std::string others = "TITLE it's PIN 4 A\r\nMACRO m  LOGIC x \r\n;$NODE 3 B\r\nchip\tt ZOLT865  A;\xe4\r\n"
                               "STRING S 'x;\r\nPIN 4 A'\r\n  node 1 GLOBAL;all\n \t\r\nPINS NODES\r\n";
    // Only the last declaration changes, and the text after it keeps its end-of-file character and
    // gains no line end.
    for (const std::string mode : {"-pbk", "-udo", "-udn"})
        EXPECT_EQ(result_of(others + "NODE 3 B\r\nEQUATIONS\x1a", {mode}),
                  others + (mode == "-pbk" ? "NODE 305 B " : "NODE ? B ") + "\r\nEQUATIONS\x1a");

    // NC and the supply names are not signals to place, so they keep their numbers, or their
    // question mark, and even their spacing.
    const std::string unplaceable = "  PIN 7 nc\nPIN 22 VCC;x\nPIN ? VCC2\nPIN 1 GND\n";
    EXPECT_EQ(result_of(chip + unplaceable + "NODE ? W[0..10]\r\n", {}),
              chip + unplaceable + "NODE 2..11 W[0..9] \r\nNODE 12 W[10] \r\n");
    // A t.pbk would mean that one of those names had been counted as a signal without a place.
    EXPECT_FALSE(folder.has("t.pbk"));
}

} // namespace
} // namespace zolt::backannot
