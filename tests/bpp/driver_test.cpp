/*
 * Runs zoltbpp by its command line in a scratch folder and judges it by its exit status, its
 * console text and the files it leaves. The fixture first compiles one small design into In.tre
 * and keeps its text in input, so that a test can tell whether a run touched the tree it read. The
 * last test instead compares the copied parts of a tree before and after a run, through processed,
 * which has a folder of its own.
 */
#include "lib/files/input.hpp"
#include "tests/bpp/processed.hpp"

namespace zolt::bpp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class driver : public ::testing::Test {
protected:
    driver() {
        folder.write("t.zbs",
                     "CHIP T ZOLT610 PIN ? A PIN ? Q[0..1] GROUP G A GROUP OUTS Q[1..0] EQUATIONS /Q[#b1..0] = A");
        folder.run("zoltpar", {"t.zbs", "-tre", "In.tre"});
        input = folder.read("In.tre");
    }

    test::workspace folder;
    std::string input;
};

TEST_F(driver, the_result_goes_to_the_default_tree_unless_it_is_named) {
    // In.tre is asked for in another spelling and must still be found. Without -tre the result
    // goes to VORTEN2.TRE and the input keeps its text.
    const auto run = folder.run("zoltbpp", {"in.TRE"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("Equation for /Q[#b1..0]\n"));
    EXPECT_THAT(run.out, HasSubstr("File Processed Successfully.  File: t.zbs."));
    EXPECT_EQ(folder.read("In.tre"), input);
    EXPECT_THAT(folder.read("VORTEN2.TRE"), StartsWith("t.zbs        NNNNNX\n"));
    const auto groups = tree::read_design("VORTEN2.TRE").top().groups;
    // G names only the input A and is gone from the result, while OUTS keeps its members in the
    // declared order, Q[1] before Q[0].
    EXPECT_THAT(groups, ElementsAre(tree::group{"OUTS", {tree::identifier("Q[1]"), tree::identifier("Q[0]")}}));

    // IN.TRE is the input again, so this run replaces its own source. The bare log name gets the
    // ending .LOG.
    EXPECT_EQ(folder.run("zoltbpp", {"-pair", "in.tre", "-tre", "IN.TRE", "-log", "run"}).out, "");
    EXPECT_EQ(folder.read("In.tre"), folder.read("VORTEN2.TRE"));
    EXPECT_THAT(folder.read("run.LOG"), StartsWith("VORTEN 2.1 R9 ZOLTBPP"));
}

TEST_F(driver, a_log_never_takes_the_place_of_a_tree) {
    EXPECT_TRUE(folder.run("zoltbpp", {"In.tre", "-log", "./In.tre"}).says("P103"));
    EXPECT_EQ(folder.read("In.tre"), input);
    EXPECT_THAT(folder.read("VORTEN2.LOG"), HasSubstr("Successfully"));
    // Tree and log ask for the same name here: the tree gets it, and must equal the result in
    // VORTEN2.TRE.
    EXPECT_TRUE(folder.run("zoltbpp", {"In.tre", "-tre", "out.tre", "-log", "out.tre"}).says("P102"));
    EXPECT_EQ(folder.read("out.tre"), folder.read("VORTEN2.TRE"));
}

TEST_F(driver, every_failure_gives_status_1_and_changes_no_file) {
    folder.write("VORTEN2.TRE", "earlier");
    folder.write("failed.tre", "ERROR\n");
    folder.write("cut.tre", input.substr(0, input.rfind("-5 -5")));
    folder.write("sum-as-target.tre",
                 input.substr(0, input.rfind("-5 -5")) + "3 24\n4 16\n5 1 A\n5 1 A\n4 74\n-5 -5\n-9 -9\n");
    // no-model gets message files and nothing else, so its case ends in 4502, where a folder that
    // does not exist ends in Z3.
    for (const char* name : {"bpp.msg", "parse.msg", "ZOLTFITR.MSG"})
        folder.write(std::string("no-model/dat/") + name, *files::read_file(test::build_directory() + "/dat/" + name));
    // Taken once all inputs are in place, so that a file which a failing run leaves behind shows
    // up as a difference.
    const auto files_before = folder.listing();

    struct {
        std::vector<std::string> words;
        const char* says;
        test::run_options how = {};
    } cases[] = {
        {{"-help"}, "Usage"},
        {{"In.tre", "-PAIR", "-xyz"}, "P1060"},
        {{"In.tre", "stray"}, "P1060"},
        {{"missing.tre"}, "P1002"},
        {{"failed.tre"}, "P1052"},
        {{"cut.tre"}, "P10005"},
        {{"sum-as-target.tre"}, "P10005"}, // the reader refuses it, as every program does
        {{"In.tre"}, "P1001", {.file_size_limit = 100}},
        {{"In.tre"}, "Z3", {.environment = {{"VORTEN", "nowhere"}}}},
        {{"In.tre"}, "4502", {.environment = {{"VORTEN", "no-model"}}}},
    };
    for (const auto& c : cases) {
        const auto run = folder.run("zoltbpp", c.words, c.how);
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_THAT(run.output(), HasSubstr(c.says));
        EXPECT_EQ(folder.read("VORTEN2.TRE"), "earlier");
        EXPECT_EQ(folder.listing(), files_before);
    }
}

TEST(copies, of_the_header_and_a_state_section_are_spaced_as_the_compiler_spaced_them) {
    const processed result("TITLE t\nAUTHOR   \tthree blanks and a tab\n"
                           "CHIP T ZOLT610 PIN ? CLK PIN ? A PIN ? Q[0..1] REG\n"
                           "STATE MOORE_MACHINE CLKF = CLK S0 = /Q[0] S0 := A -> S0 +-> S1 S1 := VCC -> S0");
    // The header is copied line by line, with the blanks that begin a text.
    const auto header = [](const std::string& tree) {
        // The search starts at the first line break, so the first line of the tree is not
        // compared.
        const auto start = tree.find('\n');
        return tree.substr(start, tree.find("\n-2 -2\n") - start);
    };
    EXPECT_EQ(header(result.after), header(result.before));
    EXPECT_THAT(result.after, HasSubstr("\n1 223 \n1 85  t\n1 88    \tthree blanks and a tab\n1 86 \n"));
    // Only a line without text has two blanks, and it ends in none.
    EXPECT_THAT(result.after, HasSubstr("\n2 81\n2  92\n2  50\n3 1 CLK\n2  24\n3 2 S0\n3  18\n4 1 Q[0]\n"
                                        "2  10\n3 2 S0\n3  28\n4  27\n5 1 A\n5 2 S0\n4 2 S1\n"
                                        "2  10\n3 2 S1\n3  27\n4  74\n4 2 S0\n-4 -4\n"));
}

} // namespace
} // namespace zolt::bpp
