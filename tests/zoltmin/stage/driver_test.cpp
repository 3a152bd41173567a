// The command line, the files, and what a run leaves alone.
#include "tests/support/equation_text.hpp"
#include "tests/zoltmin/stage/stage_fixture.hpp"
#include "zoltmin/stage/command_line.hpp"

#include <filesystem>

namespace zolt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using tree::token;

// Runs the minimiser on tree files in a test folder and checks its exit status, its messages and
// what the folder holds afterwards. Most tests follow one path: put a design or raw text in place,
// run with options, then compare the tree and the folder listing. A status of 1 goes with an input
// left as it was, 2 with a finished run that gave a warning, and 0 with a plain success. The
// shared design can be reduced, so an unchanged tree shows that minimising did not reach the file.
// The first test is the exception: it parses the words directly and needs no files.
class driver : public stage_fixture {
protected:
    const tree::design redundant = flat_design("ZOLT510", {"X = A + A * B"});
};

TEST_F(driver, file_names_come_from_the_mode_and_the_options) {
    // By default input and output are the same file, and there is no log. `-log` followed by
    // another option takes the default log name, and `Dir/` keeps the default file name. A later
    // `-tre` without a name does not undo `a`, and `-otre` wins over `-tre` although it comes
    // first. A name without an extension gains one, but `b.x` stays. `-verify` without names uses
    // the `-opla` file on both sides.
    const struct {
        lines words;
        lines files; ///< input, second input, output, log
    } cases[] = {
        {{}, {"VORTEN2.TRE", "", "VORTEN2.TRE", ""}},
        {{"-TRE", "Dir/", "-log", "-d"}, {"Dir/VORTEN2.TRE", "", "Dir/VORTEN2.TRE", "vorten2.log"}},
        {{"-otre", "b.x", "-tre", "a", "-tre", "-log", "run"}, {"a.TRE", "", "b.x", "run.log"}},
        {{"-pla", "p", "-tre2pla"}, {"VORTEN2.TRE", "", "p.pla", ""}},
        {{"-pla2tre", "-opla", "p", "-tre", "t"}, {"vorten2.pla", "vorten2.aux", "t.TRE", ""}},
        {{"-verify", "a", "b"}, {"a.pla", "b.pla", "", ""}},
        {{"-opla", "x", "-verify"}, {"x.pla", "x.pla", "", ""}},
    };
    for (const auto& each : cases) {
        const auto line = minimiser::parse_command_line(each.words);
        const auto& options = line.options;
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        EXPECT_EQ((lines{options.input, options.second_input, options.output, options.log}), each.files);
        EXPECT_TRUE(line.complaints.empty());
    }
}

TEST_F(driver, a_bad_command_line_changes_nothing) {
    put(redundant);
    // The link gives the input a second name, so `-log link` would overwrite the tree unless the
    // check follows links. `-log vorten2.tre` covers a name that differs from the input in letter
    // case only.
    std::filesystem::create_symlink("VORTEN2.TRE", "link.log");
    // Several complaints can come from one line: in `-p -th 12`, `-p` finds no number, and the 12
    // is then reported as a stray word too. The last case asks for a log and for help; only the
    // usage appears, and no log is created.
    const std::pair<const char*, lines> cases[] = {
        {"-p 8", {"M122", "File: TEST.ZBS"}},
        {"-p -th 12", {"M108  -p takes a number, not \"-th\"", "M116  \"12\"", "M122"}},
        {"-th 12 -p", {"M118"}},
        {"-debug x", {"M108"}},
        {"-d -t -a -al", {"M130", "M135"}},
        {"Design.tre", {"M116  \"Design.tre\""}},
        {"-log vorten2.tre", {"M103"}},
        {"-log link", {"M103"}},
        {"-verify a VORTEN2.TRE -log link", {"M103"}},
        {"-tre2pla -opla ./VORTEN2.TRE", {"M104"}},
        {"-tre2blif", {"M111", "ZOLTTBLF"}},
        {"-tre2pla", {"M10003", "ZOLTTPLA"}},
        {"-mo", {"M10003"}},
        {"-itre missing", {"M501"}},
        {"-otre no/such/folder", {"M507"}},
        {"-bad -log x -HELP", {"Usage"}},
    };
    for (const auto& [options, expected] : cases) {
        const auto run = zoltmin(options);
        EXPECT_EQ(run.status, 1) << options;
        for (const auto& text : expected)
            EXPECT_THAT(run.out, HasSubstr(text));
        EXPECT_EQ(result(), redundant);
        EXPECT_THAT(folder.listing(), ElementsAre("VORTEN2.TRE", "link.log"));
    }
}

TEST_F(driver, trees_that_are_not_ready_are_refused) {
    // Works on a copy, so each case starts from the same sound design. The change that does
    // nothing yields the plain text, which is then cut after 200 characters to get an incomplete
    // tree.
    const auto changed = [&](auto change) {
        auto design = redundant;
        change(design);
        return tree::design_text(design, tree::bpp_style);
    };
    const std::pair<std::string, const char*> cases[] = {
        {"ERROR\n", "M1401"},
        {changed([](auto&) {}).substr(0, 200), "M1101"},
        {changed([](tree::design& d) { d.header.flags.mark_pending(tree::stage::bpp); }), "M10001"},
        {changed([](tree::design& d) { d.header.flags.mark_pending(tree::stage::expand); }), "M10002"},
        {changed([](tree::design& d) { d.top().device_code = 9999; }), "M1795"},
        {tree::design_text(flat_design("ZEB20R", {"X = A"}), tree::bpp_style), "M1792"},
    };
    for (const auto& [text, message] : cases) {
        folder.write("VORTEN2.TRE", text);
        const auto run = zoltmin("");
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.out, HasSubstr(message));
        // Compares raw text, because some of these inputs are deliberately no readable design.
        EXPECT_EQ(folder.read("VORTEN2.TRE"), text);
    }
}

TEST_F(driver, the_tree_is_rewritten_under_its_own_spelling_and_the_messages_go_to_the_log) {
    folder.write("vorten2.tre", tree::design_text(redundant, tree::bpp_style));
    const auto run = folder.run("zoltmin", {"-log", "-p", "12", "-th", "8"});
    EXPECT_EQ(run.status, 2);
    // With a log in use nothing may reach the console, so the warning has to be looked for in the
    // log file.
    EXPECT_EQ(run.output(), "");
    EXPECT_THAT(folder.listing(), ElementsAre("vorten2.log", "vorten2.tre"));
    EXPECT_THAT(folder.read("vorten2.log"),
                ::testing::AllOf(StartsWith("VORTEN 2.1 R9 ZOLTMIN   - "), HasSubstr("M123")));
    EXPECT_THAT(folder.read("vorten2.tre"), StartsWith("TEST.ZBS        ZNNNNN\n"));
    // The records end with X and A alone: A + A * B has been reduced to A, and B is gone from the
    // equation.
    EXPECT_THAT(folder.read("vorten2.tre"), ::testing::EndsWith("3 65\n3  24\n4  1  X\n4  1  A\n-5 -5\n-9 -9\n"));
}

TEST_F(driver, a_full_disk_leaves_the_input_and_no_temporary) {
    put(redundant);
    // The limit is meant to be hit while the new tree is being written. Input and output share a
    // name here, so the old content survives only if it is not overwritten before the new text is
    // complete.
    const auto run = folder.run("zoltmin", {}, {.file_size_limit = 100});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.says("M507")) << run.output();
    EXPECT_EQ(result(), redundant);
    EXPECT_THAT(folder.listing(), ElementsAre("VORTEN2.TRE"));
}

TEST_F(driver, everything_but_the_equations_comes_through) {
    // Only the plain sum `X = A + A` shrinks, to `X = A`, and it moves to the front. The `.T1`
    // equation keeps its redundant sum, and the `.CMBF` one passes through too. The second pair
    // has a declaration but no equations, so its list stays empty.
    for (const auto& [source, expected] : {std::pair<lines, lines>{{"X.T1 := A + A", "X = A + A", "X.CMBF = B"},
                                                                   {"X = A", "X.T1 := A + A", "X.CMBF = B"}},
                                           {{"PIN 3 X"}, {}}}) {
        auto given = flat_design("ZOLT510", source);
        auto& top = given.top();
        top.positions[4] = {"P", true, token::registered, token::three_state, "X"};
        top.groups.push_back({"G", {tree::identifier("X")}});
        top.macrefs.push_back({"M", "M1", {tree::identifier("X")}});
        top.signature = "CAFE";
        top.collector = "ON";
        top.sections.push_back({.kind = token::simulation, .items = {make_node(token::setf, tree::identifier("X"))}});
        tree::block macro{{.name = "M", .type_name = "LOGIC", .positions = {{"X"}, {"B"}}}, true};
        macro.sections.push_back({.items = {parse_equation("X = B + B")}});
        // Inserting at the front can move the blocks, so `top` must not be used beyond this point;
        // the checks below call `given.top()` again. The macro's own `X = B + B` has to come out
        // unreduced.
        given.blocks.insert(given.blocks.begin(), macro);
        put(given);
        ASSERT_EQ(zoltmin("").status, 0);

        auto got = result();
        EXPECT_EQ(equations_of(got), expected);
        // Stops the test if a section was lost or added, before the first one is replaced below.
        // That replacement removes the expected difference in the equations, so comparing all
        // blocks then covers everything else.
        ASSERT_EQ(got.top().sections.size(), given.top().sections.size());
        if (!expected.empty())
            got.top().sections.front() = given.top().sections.front();
        EXPECT_EQ(got.blocks, given.blocks);
    }
}

TEST_F(driver, the_simulation_goes_through_as_it_was_read) {
    put(flat_design("ZOLT510", {"X = A"}));
    auto tree = folder.read("VORTEN2.TRE");
    // Searches from the back to find the closing marker, so the added sections land just before
    // it.
    const auto end = tree.rfind("-9 -9");
    // Blanks and tabs before a text stay, and after one that is no name, and the gap between the numbers becomes one
    // blank. Every section is copied, not only the first. A text beyond the format's length is refused with the tree,
    // which stays.
    const auto with_text = [&](const std::string& comment) {
        // Inserts into a copy: `tree` stays as read and `end` remains valid for the second, longer
        // text.
        return std::string(tree).insert(end, "4 71\n4  48\n5  1  X\n\n5 18 \n6  1\tA\n4 46  " + comment +
                                                 "\n-6  -6\n4 71\n4 47\n5 1 A\n-6 -6\n");
    };
    // 79 characters are the longest text accepted here; the same text with one more is refused
    // below.
    const std::string comment(79, 'c');
    folder.write("VORTEN2.TRE", with_text(comment));
    ASSERT_EQ(zoltmin("").status, 0);
    EXPECT_THAT(folder.read("VORTEN2.TRE"), ::testing::EndsWith("4 71\n4 48\n5 1  X\n5 18 \n6 1\tA\n4 46  " + comment +
                                                                "\n-6 -6\n4 71\n4 47\n5 1 A\n-6 -6\n-9 -9\n"));
    folder.write("VORTEN2.TRE", with_text(comment + 'c'));
    EXPECT_EQ(zoltmin("").status, 1);
    EXPECT_EQ(folder.read("VORTEN2.TRE"), with_text(comment + 'c'));
}

TEST_F(driver, mo_rewrites_a_finished_tree_without_minimising) {
    auto finished = flat_design("ZOLT510", {"X = A * (B + C) + A"});
    // `-mo` insists on this mark: the test of bad command lines shows it refused with M10003 for a
    // tree that lacks it.
    finished.header.flags.mark_done(tree::stage::minimize);
    put(finished);
    ASSERT_EQ(zoltmin("-mo").status, 0);
    // Multiplied out, the sum has the products A * B, A * C and A. Minimising would have left A
    // alone, so a count of 3 shows that the step was skipped.
    EXPECT_EQ(tree_evaluator(result()).product_terms("X"), 3);
    EXPECT_THAT(folder.listing(), ElementsAre("VORTEN2.TRE"));
}

TEST_F(driver, names_that_are_not_declared_are_refused_and_the_tree_stays) {
    auto given = redundant;
    // The design relies on this list to declare its signals; once it is empty, A, B and X are
    // unknown names.
    given.top().floating_pins.clear();
    put(given);
    const auto before = folder.read("VORTEN2.TRE");
    const auto run = zoltmin("");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.says("M1101")) << run.output();
    EXPECT_EQ(folder.read("VORTEN2.TRE"), before);
}

TEST_F(driver, the_deepest_sum_is_borne) {
    // Makes 20,000 products in a single sum. A walk that went one call deeper for each `+` would
    // need a stack of that depth. Each pair A * B + /A * B reduces to B, and so does the whole.
    const auto text = "X = " + joined(lines(10'000, "A * B + /A * B"), " + ");
    put(flat_design("ZOLT510", {text}));
    ASSERT_EQ(folder.run("zoltmin").status, 0);
    EXPECT_THAT(equations_of(result()), ElementsAre("X = B"));
}

TEST_F(driver, debug_levels_show_the_problems) {
    // A * B is covered by the other two products, so the on-set falls from 3 terms to 2. The
    // off-set is /A * S + /B * /S, hence R=2. The second run prints both sets before minimising, 3
    // + 2 rows, which is the `.p 5`.
    const lines source{"Q := A * S + B * /S + A * B"};
    EXPECT_THAT(minimise("ZOLT510", source, "-debug").out, HasSubstr("###### Q.REG (F=3, R=2) --> (F=2, R=2)\n"));
    EXPECT_THAT(minimise("ZOLT510", source, "-debug 3").out,
                HasSubstr(".type fr\n.i 3\n.o 1\n.ilb A S B\n.ob Q.REG\n#.phase 1\n.p 5\n"));
}

} // namespace
} // namespace zolt::test
