// The command line, and what a run does to the files around it.
#include "tests/expander/expansion_run.hpp"

#include <filesystem>
#include <gmock/gmock.h>

namespace zolt::expander {
namespace {

using testing::ElementsAre;

class driver : public testing::Test {
protected:
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& name : run.folder.listing())
            files[name] = run.folder.read(name);
        return files;
    }

    /// The files that a run creates or changes. They are then put back as they were.
    lines written_by(const lines& arguments) {
        const auto before = snapshot();
        run.expand(arguments);
        lines changed;
        for (const auto& [name, contents] : snapshot()) {
            if (before.contains(name) && before.at(name) == contents)
                continue;
            changed.push_back(name);
            before.contains(name) ? run.folder.write(name, before.at(name)) : void(std::filesystem::remove(name));
        }
        EXPECT_EQ(snapshot(), before);
        return changed;
    }

    expansion_run run{"CHIP T ZOLT610 PIN ? Q REG STATE S0 = /Q  S1 = Q  S0 := VCC -> S1  S1 := VCC -> S0"};
};

TEST_F(driver, the_arguments_name_the_files) {
    run.folder.write("logs/in.v1.TRE", run.folder.read("VORTEN2.TRE"));
    run.folder.write("VORTEN2.TMP", run.folder.read("VORTEN2.TRE"));
    const struct {
        lines arguments;
        lines written;
        std::vector<int> messages;
    } cases[] = {
        {{}, {"DESIGN.tbl", "VORTEN2.TRE"}},
        {{"VORTEN2.TMP"}, {"DESIGN.tbl", "VORTEN2.TRE"}},
        {{"logs/IN.V1.tre", "-TRE", "out", "-tre", "other"}, {"DESIGN.tbl", "out.TRE"}},
        {{"vorten2", "-tre", "vorten2", "-t", "ignored"}, {"DESIGN.tbl", "VORTEN2.TRE"}},
        {{"-log", "-tre", "logs/"}, {"DESIGN.tbl", "ZOLTEXP.log", "logs/VORTEN2.TRE"}},
        {{"-log", "logs/"}, {"DESIGN.tbl", "VORTEN2.TRE", "logs/ZOLTEXP.log"}},
        {{"-log", "./VORTEN2.TRE", "-tre", "out"}, {"DESIGN.tbl", "out.TRE"}, {4570}},
        {{"-x"}, {}, {4580}},
        {{"VORTEN2", "extra"}, {}, {4580}},
        {{"missing"}, {}, {2000}},
        {{"DESIGN.ZBS"}, {}, {2000}},
        {{"-tre", "missing/out"}, {}, {2400}},
        {{"-tre", "DESIGN.tbl"}, {}, {2440}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.arguments));
        EXPECT_EQ(written_by(each.arguments), each.written);
        EXPECT_EQ(run.messages(), each.messages);
        EXPECT_EQ(run.result.status, each.written.empty() ? 1 : each.messages.empty() ? 0 : 2);
    }
}

TEST_F(driver, a_tree_that_awaits_the_post_processor_is_refused) {
    auto design = run.design();
    design.header.flags.mark_pending(tree::stage::bpp);
    run.write(design);
    EXPECT_THAT(written_by({}), ElementsAre());
    EXPECT_THAT(run.messages(), ElementsAre(10001));
}

TEST_F(driver, a_full_disk_costs_no_file) {
    run.folder.write("DESIGN.tbl", "an older table");
    const auto before = snapshot();
    run.result = run.folder.run("zoltexp", {"-log", "/dev/null"}, {.file_size_limit = 200});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(driver, a_tree_that_cannot_be_put_in_place_leaves_the_state_table_as_it_was) {
    // A device takes what is written only when the results are put in place, after both are staged.
    run.folder.write("DESIGN.tbl", "an older table");
    const auto before = snapshot();
    run.result = run.folder.run("zoltexp", {"-tre", "/dev/full"});
    EXPECT_EQ(run.result.status, 1);
    EXPECT_THAT(run.messages(), ElementsAre(2030));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(driver, a_description_that_is_damaged_or_lacks_the_device_stops_the_run) {
    std::filesystem::copy(test::build_directory() + "/dat", "dat");
    const std::pair<std::string, int> cases[] = {{"1\n510 3 3 0 0\n", 3022}, {"1\n610 3 3 0 0\n44 0", 3023}};
    for (const auto& [description, number] : cases) {
        run.folder.write("dat/ZOLTPDF.PDF", description);
        run.result = run.folder.run("zoltexp", {"-log", "dat/ZOLTPDF.PDF"}, {.environment = {{"VORTEN", "."}}});
        EXPECT_THAT(run.messages(), ElementsAre(4570, number));
    }
}

// An outside fitter reads the expander's tree as well, so the blanks of its block lines are kept: one after the GROUP
// keyword and in the marker that closes the last declaration list, two in the one that closes a GROUP block and in the
// one that closes the last MACREF block.
TEST(expanded_tree, spaces_the_block_lines_as_a_fitter_reads_them) {
    expansion_run run(R"(MACRO HALF LOGIC X Y /S NC
        EQUATIONS S = X :+: Y
        CHIP T ZOLT610 PIN ? Q REG PIN ? A PIN ? B PIN ? C PIN ? D
        GROUP GG A B
        MACREF HALF H1 A B C NC
        MACREF HALF H2 A B D NC
        STATE S0 = /Q  S1 = Q  S0 := VCC -> S1  S1 := VCC -> S0)");
    run.expand();
    ASSERT_EQ(run.result.status, 0) << run.result.output();
    const auto tree = run.folder.read("VORTEN2.TRE");
    const auto block = tree.substr(tree.find("\n1 60"));
    EXPECT_THAT(block, testing::HasSubstr("\n-3 -3\n2 512 \n3 1 GG\n3 1 A\n3 1 B\n-200  -200\n2 703\n"));
    EXPECT_THAT(block, testing::HasSubstr("\n-102 -102\n2 703\n"));
    EXPECT_THAT(block, testing::HasSubstr("\n-102  -102\n3 65\n"));
    EXPECT_THAT(tree.substr(0, tree.find("\n1 60")), testing::HasSubstr("\n-3 -3\n3 65\n")) << "the macro's pin list";

    // Before a SIGNATURE the last MACREF block is closed with one blank, and so is the SIGNATURE.
    expansion_run signed_run(R"(CHIP T ZOLT610 PIN ? Q REG PIN ? A
        MACREF GRAYCTR_8 I X[1..20]
        SIGNATURE 12
        STATE S0 = /Q  S1 = Q  S0 := VCC -> S1  S1 := VCC -> S0)");
    signed_run.expand();
    ASSERT_EQ(signed_run.result.status, 0) << signed_run.result.output();
    EXPECT_THAT(signed_run.folder.read("VORTEN2.TRE"),
                testing::HasSubstr("\n3 1 X[20]\n-102 -102\n2 801\n3 1 12\n-103 -103\n3 65\n"));
}

} // namespace
} // namespace zolt::expander
