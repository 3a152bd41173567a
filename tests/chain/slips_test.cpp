// What the chain does with what it did not make: a hand-edited tree, a console that cannot be written, an input that
// never ends, and the slips of the hand that would put a result over the design source.
#include "lib/files/input.hpp"
#include "lib/support/program.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace zolt::chain {
namespace {

// Each test gets a fresh fixture object, and with it a `folder` that starts out with counter.zbs.
// Tests hand shell lines to `shell` and then judge the files left in the folder as well as the
// exit status.
class chain_in_a_folder : public testing::Test {
protected:
    // A copy of the example goes into the folder, so the tests that name the source as an output
    // put only that copy at risk.
    void SetUp() override {
        folder.write("counter.zbs", files::read_file(test::source_directory() + "/examples/counter.zbs").value());
    }

    // The shell expands $VORTEN, so the run's environment must hold it. Each call starts a new
    // shell: a `cd` inside `commands` ends with it, while files in the folder stay for the next
    // call.
    test::run_result shell(const std::string& commands) const {
        return folder.run("sh", {"-c", "PATH=$VORTEN/bin:$PATH; " + commands});
    }

    // An ASSERT leaves only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test itself. Any status but exit_failure passes.
    void prepare(const std::string& commands) const {
        const auto run = shell(commands);
        ASSERT_NE(run.status, support::exit_failure) << commands << '\n' << run.output();
    }

    test::workspace folder;
};

/// The first line of a tree, which holds the stage flags.
std::string first_line(const std::string& tree) {
    // Without a line break, find gives npos and the whole text comes back.
    return tree.substr(0, tree.find('\n'));
}

TEST_F(chain_in_a_folder, a_console_that_cannot_be_written_leaves_the_status_that_the_files_have) {
    // A machine of two states: GO takes OFF to ON, VCC takes ON back to OFF at once, and Y differs
    // between the two.
    folder.write("machine.zbs",
                 "CHIP M ZOLT610  PIN ? CLK  PIN ? GO  PIN ? Y COMB\n"
                 "STATE  CLKF = CLK  OFF := GO -> ON +-> OFF  ON := VCC -> OFF  ON.OUTF = Y  OFF.OUTF = /Y\n");
    ASSERT_NO_FATAL_FAILURE(prepare("zoltpar machine && zoltbpp"));
    // The second stage works on the tree that the first one left, so `before` is read anew in each
    // turn.
    for (const std::string stage : {"zoltexp", "zoltmin -tre2tre"}) {
        const auto before = folder.read("VORTEN2.TRE");
        // On Linux each write to /dev/full fails as if the disk were full. Only standard output
        // goes there, so the complaint can still be read from standard error.
        const auto run = shell(stage + " >/dev/full");
        EXPECT_NE(before, folder.read("VORTEN2.TRE")) << stage;
        EXPECT_NE(run.status, support::exit_failure) << stage << " replaced the tree and then said it failed";
        EXPECT_TRUE(run.says("standard output")) << stage << '\n' << run.err;
    }
    // Both stages got their result into the file, so the flags end as they do after a whole chain
    // with named trees.
    EXPECT_THAT(first_line(folder.read("VORTEN2.TRE")), testing::EndsWith("NNN"));
}

TEST_F(chain_in_a_folder, an_input_that_never_ends_is_refused_as_unreadable) {
    // A read of /dev/zero always delivers bytes and never reports the end of the file, so a
    // program that reads to the end first cannot finish by itself.
    for (const std::string name : {"zero.TRE", "zero.pla", "zero.zbs", "zero.jed", "zero.wch"})
        shell("ln -s /dev/zero " + name);
    for (const std::string command :
         {"zoltpar zero", "zoltbpp zero.TRE", "zoltexp zero.TRE", "zoltmin -tre2tre -itre zero.TRE -otre out.TRE",
          "zoltmin -pla2tre -ipla zero.pla -otre out.TRE", "zolttpl2 zero.TRE", "zoltsimu -in zero.TRE", "zoltjed zero",
          "zoltbak zero", "zoltpro -i zero.wch"}) {
        const auto run = shell(command);
        EXPECT_EQ(run.status, support::exit_failure) << command << '\n' << run.output();
        // The status alone would not tell a refusal from a program that read until its memory ran
        // out, since that may end in failure too.
        for (const auto* exhausted : {"Out of memory", "OUT OF MEMORY", "ABNORMALLY"})
            EXPECT_FALSE(run.says(exhausted)) << command << '\n' << run.output();
    }
}

TEST_F(chain_in_a_folder, no_log_or_output_takes_the_place_of_the_design_source) {
    const auto source = folder.read("counter.zbs");
    // The folder `w` holds copies of source and tree, to be named by a path. The folder `l` holds
    // nothing but a link to the tree, so the source lies beside the link's target and not beside
    // the link.
    ASSERT_NO_FATAL_FAILURE(
        prepare("zoltpar counter && mkdir w l && cp counter.zbs VORTEN2.TRE w/ && ln -s ../VORTEN2.TRE l/"));
    const char* commands[] = {
        "zoltbpp -log counter.zbs",
        "zoltbpp -tre counter.zbs",
        "zoltbpp w/VORTEN2.TRE -log w/counter.zbs",
        "zoltexp -log counter.zbs",
        "zoltexp -tre counter.zbs",
        "zoltmin -log counter.zbs",
        "zoltmin -otre counter.zbs",
        "zoltmin -tre2pla -opla counter.zbs",
        "zolttpl2 VORTEN2.TRE -zbs counter.zbs",
        "zolttpl2 -log counter.zbs",
        "zolttpl2 w/VORTEN2.TRE -zbs w/counter.zbs",
        "zoltsimu -log counter.zbs",
        // The tree is found beside the file that a link leads to, not only beside the link
        "cd l && zoltmin -log ../counter.zbs -otre out",
        "cd l && zolttpl2 -zbs ../counter.zbs",
    };
    // The commands share one folder that is not reset between them, so what one does to the tree
    // is what the next one finds.
    for (const std::string command : commands) {
        const auto run = shell(command);
        EXPECT_EQ(folder.read("counter.zbs"), source) << command << '\n' << run.output();
        EXPECT_EQ(folder.read("w/counter.zbs"), source) << command << '\n' << run.output();
        // With -log in the command the status is left open, and it is enough that the source
        // survives. Where the source is named as a result file, the program must fail as well.
        if (command.find("-log") == std::string::npos) {
            EXPECT_EQ(run.status, support::exit_failure) << command << '\n' << run.output();
        }
    }
}

TEST_F(chain_in_a_folder, a_source_whose_name_holds_blanks_is_known_by_the_name_that_its_tree_gives_it) {
    const auto source = folder.read("counter.zbs");
    folder.write("my counter.zbs", source);
    ASSERT_NO_FATAL_FAILURE(prepare("zoltpar 'my counter'"));
    // The tree spells the blank as an underscore. A plain comparison of "my counter.zbs" with the
    // name in the tree would find two different files, which is the case that the commands below
    // try.
    ASSERT_THAT(first_line(folder.read("VORTEN2.TRE")), testing::StartsWith("my_counter.zbs "));
    for (const std::string command :
         {"zoltbpp -log 'my counter.zbs'", "zoltexp -log 'my counter.zbs'", "zoltmin -log 'my counter.zbs'",
          "zolttpl2 -zbs 'my counter.zbs'", "zoltsimu -log 'my counter.zbs'"}) {
        const auto run = shell(command);
        EXPECT_EQ(folder.read("my counter.zbs"), source) << command << '\n' << run.output();
    }
}

TEST_F(chain_in_a_folder, a_tree_named_without_an_extension_gets_the_tree_extension) {
    // Each program reads the bare name that the one before it was told to write, so a name that is
    // extended on one side only breaks the chain.
    ASSERT_NO_FATAL_FAILURE(prepare("zoltpar counter -tre stim && zoltbpp stim -tre bpp && zoltexp bpp -tre exp && "
                                    "zoltmin -tre2tre -itre exp -otre min && zolttpl2 min -zbs back.zbs && "
                                    "zoltsimu -in min"));
    for (const std::string name : {"stim", "bpp", "exp", "min"}) {
        EXPECT_TRUE(folder.has(name + ".TRE")) << name;
        // A file under the bare name would mean that some program wrote there without adding the
        // extension.
        EXPECT_FALSE(folder.has(name)) << name;
    }
    // Both input and output are named at each step, so the default tree must not appear at all.
    EXPECT_FALSE(folder.has("VORTEN2.TRE"));
    EXPECT_THAT(first_line(folder.read("min.TRE")), testing::EndsWith("NNN"));
}

TEST_F(chain_in_a_folder, a_hand_edited_tree_that_is_no_tree_is_refused_by_every_reader) {
    ASSERT_NO_FATAL_FAILURE(prepare("zoltpar counter && zoltbpp"));
    const auto tree = folder.read("VORTEN2.TRE");
    // The text sought is five characters long with its line break, which is the count that the
    // replacement below takes out.
    const auto check = tree.find("\n4 47");
    ASSERT_NE(check, std::string::npos);
    // The first blank ends the source name, so the text inserted here comes between the name and
    // the flags.
    auto flags = tree.find(' ');
    // replace and insert change the string they are called on, hence the copies of `tree`. The
    // three edits alter a number, lengthen the first line and add a line after the end.
    const std::string edits[] = {
        std::string(tree).replace(check, 5, "\n4 72"),
        std::string(tree).insert(flags, " NNN"),
        tree + "4 47\n",
    };
    for (const auto& edited : edits) {
        for (const std::string reader : {"zoltmin -tre2tre", "zolttpl2", "zoltexp"}) {
            // Written again for each reader, because one that takes the tree may also replace it.
            folder.write("VORTEN2.TRE", edited);
            const auto run = shell(reader);
            EXPECT_EQ(run.status, support::exit_failure) << reader << " took\n" << edited.substr(0, check + 20);
        }
    }
}

/// `tree` with the first `from` replaced, or nothing when it holds none.
std::optional<std::string> edited(std::string tree, const std::string& from, const std::string& to) {
    // `tree` is taken by value, so the caller's string stays whole for the other cases.
    const auto at = tree.find(from);
    if (at == std::string::npos)
        return std::nullopt;
    return tree.replace(at, from.size(), to);
}

TEST_F(chain_in_a_folder, a_hand_edited_tree_that_changes_the_logic_is_refused_and_left_as_it_is) {
    // Two trees are kept: the one that zoltbpp made, copied aside before the later stages replace
    // it, and the one after zoltmin.
    ASSERT_NO_FATAL_FAILURE(prepare("zoltpar counter && zoltbpp && cp VORTEN2.TRE bpp.TRE && zoltexp && zoltmin"));
    const auto processed = folder.read("bpp.TRE");
    const auto minimised = folder.read("VORTEN2.TRE");
    const std::vector<std::string> every_reader = {"zoltbpp", "zoltexp", "zoltmin -tre2tre", "zolttpl2", "zoltsimu"};
    const std::vector<std::string> before_simulation = {"zoltbpp", "zoltexp", "zoltmin -tre2tre", "zolttpl2"};
    // The texts begin and end with line breaks, so they match whole lines only. The zero character
    // in the last case is added as a char, because a literal converted to std::string would end at
    // it. The struct holds references, so the trees and reader lists must outlive it.
    const struct {
        const std::string& tree;
        const std::vector<std::string>& readers;
        std::string from, to;
    } cases[] = {
        {minimised, every_reader, "\n7  18\n8  1  Q[0]\n", "\n8  1  Q[0]\n"}, // /Q[0] becomes Q[0]
        {processed, before_simulation, "\n6  14\n", "\n"},                    // '*' of three operands
        {minimised, every_reader, "\n7  18\n8  1  Q[0]\n", "\n7  18\n8  1  Q[0]\n8  1  Q[0]\n"}, // '/' of two
        {processed, before_simulation, "\n4  50\n5  1  Q[3]\n", "\n4  50\n5  1  Q[3]\n5  1  Q[3]\n"},
        {minimised, every_reader, "\n5 1 CARRY\n4 48\n", "\n4 1 CARRY\n4 48\n"}, // an operand as a statement
        {processed, before_simulation, "\n4  1  CLK\n", "\n4  1  " + std::string(80, 'C') + "\n"}, // cut to 79
        {minimised, every_reader, "\n6 302\n7 4 3\n7 4 0\n5 1 CARRY\n", "\n5 302\n7 4 3\n7 4 0\n5 1 CARRY\n"},
        {minimised, every_reader, "\n5 1 Q[3]\n5 1 Q[2]\n", "\n5 1 Q[3]\n6 1 Q[2]\n"}, // CHECK Q[3][Q[2]]
        {minimised, every_reader, "\n2 1 CLK\n", "\n2 1 CLK\n2 1 CLK\n"},              // PIN ? CLK twice
        {minimised, every_reader, "\n7 4 0\n5 1 CARRY\n", "\n7 4 0\n6 1 CARRY\n"},     // CARRY as Q's second index
        {minimised, every_reader, "\n7  17\n", "\n7  9999\n"},
        {minimised, every_reader, "\n7  17\n", "\n7  -17\n"},
        {minimised, every_reader, "\n2 234 100\n", "\n2 234 abc\n"},
        {minimised, every_reader, "\n2 234 100\n", "\n2 234 -5\n"},
        {minimised, every_reader, "\n2 234 100\n", "\n2 234 12x\n"},
        {minimised, every_reader, "\n5  1  Q[3]\n", std::string("\n5  1  Q[3") + '\0' + "]\n"},
    };
    for (const auto& each : cases) {
        const auto tree = edited(each.tree, each.from, each.to);
        // A `from` that the tree does not hold must stop the test; otherwise the case would try
        // nothing.
        ASSERT_TRUE(tree) << each.from;
        for (const auto& reader : each.readers) {
            // The unedited tree goes first and must be taken, so that the refusal below can be
            // laid to the edit. The reader may have replaced the file by then, so the edited tree
            // is written afterwards.
            folder.write("VORTEN2.TRE", each.tree);
            const auto as_made = shell(reader);
            ASSERT_NE(as_made.status, support::exit_failure) << reader << '\n' << as_made.output();
            folder.write("VORTEN2.TRE", *tree);
            const auto run = shell(reader);
            // PrintToString shows line breaks and the zero character as escapes.
            EXPECT_EQ(run.status, support::exit_failure)
                << reader << " took " << testing::PrintToString(each.to) << '\n'
                << run.output();
            // Compared inside EXPECT_TRUE, so a failure prints the message and not two whole
            // trees.
            EXPECT_TRUE(folder.read("VORTEN2.TRE") == *tree)
                << reader << " replaced the tree after " << testing::PrintToString(each.to);
        }
    }
}

} // namespace
} // namespace zolt::chain
