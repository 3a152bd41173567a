// Comparing plain PLA files.
#include "tests/zoltmin/stage/stage_fixture.hpp"

namespace zolt::test {
namespace {

using ::testing::HasSubstr;

class verify : public stage_fixture {
protected:
    // The names go to the program without their `.pla` ending. Each call overwrites both files, so
    // one test can compare many pairs, and "first" and "second" in the messages follow the order
    // of the arguments.
    run_result compare(const std::string& first, const std::string& second) const {
        folder.write("a.pla", first);
        folder.write("b.pla", second);
        return zoltmin("-verify a b");
    }
};

TEST_F(verify, another_cover_agrees_and_any_flipped_bit_does_not) {
    const std::string sizes = ".i 3\n.o 2\n";
    // Output 0 is on when at least two inputs are 1, and output 1 when all three are. No two lines
    // share a minterm, so a flipped bit cannot be hidden by another line; among the primes, 111 is
    // covered three times.
    const std::string minterms = "011 10\n101 10\n110 10\n111 11\n";
    const std::string primes = "11- 10\n1-1 10\n-11 10\n111 01\n";
    EXPECT_EQ(compare(sizes + minterms, sizes + primes).status, 0);

    for (std::size_t i = 0; i < minterms.size(); ++i) {
        auto flipped = minterms;
        // Blanks and line ends are passed over, which leaves the five digits of each line, inputs
        // and outputs alike.
        if (!support::is_digit(flipped[i]))
            continue;
        // The codes of '0' and '1' differ in the lowest bit alone, so this turns either into the
        // other.
        flipped[i] ^= 1;
        const auto run = compare(sizes + primes, sizes + flipped);
        EXPECT_EQ(run.status, 1) << flipped;
        EXPECT_THAT(run.out, HasSubstr("do NOT describe"));
    }
}

// The cube that fails is shown as its line stands in the file, with the set that it belongs to: an off-set cube read
// from a 1 under .phase 0 would otherwise look like an on-set cube that the other file lacks.
TEST_F(verify, a_cube_that_is_not_covered_is_shown_as_its_file_has_it) {
    const std::string two = ".i 2\n.o 1\n";
    const struct {
        std::string first;
        std::string second;
        // The message together with the cube's line and its line end, so the spelling counts too:
        // `--  1` must keep both blanks. The .phase 0 case expects two messages from one run, as
        // neither file covers the other's cube.
        std::string says;
    } cases[] = {
        {two + "1- 1\n0- -\n", two + "--  1\n",
         "M11260  The first file does not cover this on-set cube of the second:\n--  1\n"},
        {two + ".type r\n1- 0\n", two + ".type r\n11 0\n",
         "M11270  The second file does not cover this off-set cube of the first:\n1- 0\n"},
        {two + ".type fr\n1- 1\n01 3\n", two + ".type fr\n1- 1\n",
         "M11270  The second file does not cover this off-set cube of the first:\n01 3\n"},
        {two + ".phase 0\n1- 1\n", two + ".phase 0\n0- 1\n",
         "M11260  The first file does not cover this off-set cube of the second:\n0- 1\n"
         "|> ERROR M11270  The second file does not cover this off-set cube of the first:\n1- 1\n"},
        {".i 2\n.o 2\n.type fr\n11 1|0\n", ".i 2\n.o 2\n.type fr\n11 1~\n",
         "M11270  The second file does not cover this off-set cube of the first:\n11 1|0\n"},
        {".mv 2 1 2\n1 10\n", "0 11\n.mv 2 1 2\n1 01\n", // .mv lays the columns out anew, the cube before it lost
         "M11260  The first file does not cover this on-set cube of the second:\n1 01\n"},
    };
    for (const auto& each : cases) {
        const auto run = compare(each.first, each.second);
        EXPECT_EQ(run.status, 1) << each.first << run.out;
        EXPECT_THAT(run.out, HasSubstr(each.says)) << run.out;
    }
}

// With a log the message goes there, and the cube must follow it there too; standard output keeps the cubes.
TEST_F(verify, a_log_shows_each_cube_under_its_message) {
    // The second file has no line for 01, so the off-set cube `01 0` of the first is left
    // uncovered.
    folder.write("a.pla", ".i 2\n.o 1\n.type fr\n1- 1\n01 0\n");
    folder.write("b.pla", ".i 2\n.o 1\n.type fr\n1- 1\n");
    const auto run = zoltmin("-verify a b -log v.log");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(folder.read("v.log"),
                HasSubstr("M11270  The second file does not cover this off-set cube of the first:\n"
                          "01 0\nThe two files do NOT"));
    // An exact comparison: the text of the message must not appear on standard output as well.
    EXPECT_EQ(run.out, "01 0\n");
}

TEST_F(verify, every_keyword_is_honoured) {
    const std::string two = ".i 2\n.o 1\n";
    // The negative sizes declare two variables whose values are names, here the states. Swapping
    // two lines makes the names turn up in another order, and the files must still compare as
    // equal.
    const std::string states = ".mv 4 1 -2 -2 1\n.kiss\n";
    // In the first case `00 1` stands after .end and must be ignored, since the second file does
    // not cover it. That second file has no .i or .o and takes its sizes from the first. Where the
    // second text is empty, the expected message concerns the first file.
    const struct {
        std::string first;
        std::string second;
        int status;
        const char* says = "same logic";
    } cases[] = {
        {"junk\n" + two + "# .phase 0\n.ilb a b\n.ob x\n.other 1\n.p 1\n1 2|4\n.end\n00 1\n", "1- 1\n?1 1\n", 0},
        {two + "1- 1\n0- -\n", two + "-- 1\n", 1,
         "M11260  The first file does not cover this on-set cube of the second:\n-- 1\n"},
        {two + "1- 1\n", two + "11 1\n", 1, "M11270"},
        {two + ".type r\n1- 0\n", two + ".type r\n11 0\n10 3\n", 0},
        {two + ".type r\n1- 0\n", two + ".type r\n11 0\n", 1, "M11270"},
        {two + ".phase 0\n1- 1\n", two + ".phase 0\n0- 1\n", 1, "M11260"},
        {two + ".phase 0\n1- 1\n", two + ".type rc\n1- 0\n", 0},
        {two + ".type fr\n1- 1\n0- 0\n", two + ".type f\n1- 1\n", 0},
        {".mv 3 1 3 1\n.label var=1 x y z\n1 110 1\n", ".mv 3 1 3 1\n1 100 1\n1 010 1\n", 0},
        {states + "1 idle run 1\n0 run idle 0\n", states + "0 run idle 0\n1 idle run 1\n", 0},
        {states + "1 idle run 1\n0 run idle 1\n", states + "1 idle run 1\n0 run run 1\n", 1, "M11260"},
        {two + ".ilb a b\n.pair 1 (a b)\n.symbolic a b ; s t ;\n11 1\n", ".symbolic-output 0 ; s ;\n11 1\n", 0},
        {two + "1\n1 1\n1x 1\n", two + "11 1\n", 2, "M1012  Line 5"},
        {two + "1\n1 1\n", two + "11 1\n", 2, "M1010"},
        {two, two + "11 1\n", 1, "M680"},
        {".mv 2 1 2\n1 11\n", ".mv 2 1 3\n1 111\n", 2, "M11210"},
        {two + "11 1\n", ".i 3\n", 1, "M11215"},
        {two + "11 1\n", ".i 2\n.o 2\n", 1, "M11217"},
        {".mv 2 0 -1 1\nx 1\ny 1\n", "", 1, "M1011"},
        {".o 1\n", "", 1, ".o cannot appear before .i"},
        {".i 2\n.mv 2 1 2\n", "", 1, "cannot mix .i and .mv"},
        {".ilb a\n", "", 1, "PLA size must be declared before .ilb or .ob"},
        {two + ".type x\n", "", 1, "unknown type in .type command"},
        {two + ".phase 2\n", "", 1, "only 0 or 1 allowed in phase description"},
        {two + ".ilb a b\n.pair 1 (a c)\n", "", 1, "syntax error in .pair"},
        {two + ".label var=7 a\n", "", 1, "Error reading labels"},
    };
    for (const auto& each : cases) {
        const auto run = compare(each.first, each.second);
        EXPECT_EQ(run.status, each.status) << each.first << run.out;
        EXPECT_THAT(run.out, HasSubstr(each.says)) << each.first;
    }
    // No file of that name has been written in this test, and the second name is left out too.
    EXPECT_THAT(zoltmin("-verify missing").out, HasSubstr("M501"));
}

} // namespace
} // namespace zolt::test
