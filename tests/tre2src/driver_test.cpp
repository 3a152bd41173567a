// The command line, and what a failed run leaves behind.
#include "lib/tree/reader.hpp"
#include "lib/tree/writer.hpp"
#include "tests/lib/tree/sample_tree.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <gmock/gmock.h>

namespace zolt::tre2src {
namespace {

using words = std::vector<std::string>;

const std::string small_tree = tree::chip_tree_with("");

// Changes the first occurrence. When `from` is absent, find() gives npos and replace() throws
// std::out_of_range, so no case runs on an unaltered tree by mistake.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(driver, names_its_files_from_the_command_line) {
    // Each pair is a command line and the files it must leave besides the tree. The last -zbs
    // counts but the first -log does, -ZBS is no option, a -log without a value means TREZB2.LOG,
    // and the tree name that comes after other words is ignored.
    const std::pair<words, words> cases[] = {
        {{}, {"out.zbs"}},
        {{"-zbs", "a", "missing.tre", "-zbs", "b", "-ZBS", "c"}, {"b"}},
        {{"vorten2.tre", "-zbs", "-1eqn", "-log"}, {"-1eqn", "TREZB2.LOG"}},
        {{"-log", "a", "-log", "b"}, {"a", "out.zbs"}},
        // A word taken as a value is not also an option.
        {{"-log", "-zbs", "a.zbs"}, {"-zbs", "out.zbs"}},
        {{"-zbs", "-log", "x.log"}, {"-log"}},
    };
    for (auto [command, files] : cases) {
        test::workspace folder;
        folder.write("VORTEN2.TRE", small_tree);
        EXPECT_EQ(folder.run("zolttpl2", command).status, 0);
        files.push_back("VORTEN2.TRE");
        EXPECT_THAT(folder.listing(), testing::UnorderedElementsAreArray(files));
    }
}

TEST(driver, a_failed_run_leaves_the_tree_and_an_existing_source_alone) {
    struct failure {
        words command;
        std::string tree;
        std::string says;
        test::run_options options;
    };
    // The title alone is longer than the limit of 1000 bytes in the last case, so the source
    // cannot be written in full. The limit binds only the child; the test's own files are written
    // without it.
    const auto long_title = replaced(small_tree, "A title", std::string(2000, 'x'));
    const failure cases[] = {
        {{"missing.tre"}, small_tree, "T9009"},
        {{"t.tre"}, "ERROR\n", "T9011"},
        {{"t.tre"}, small_tree.substr(0, small_tree.size() - 6), "T9011"},
        {{"t.tre"}, replaced(small_tree, "1 88 \n", ""), "T9007"},
        {{"t.tre"}, replaced(small_tree, "2 222", "2 9999"), "device 9999"},
        {{"t.tre"}, tree::tree_with("3 65|3 24|4 1 A|4 9999|-5 -5|"), "token 9999"},
        {{"t.tre"}, tree::tree_with("3 65|3 24|4 1 A|4 19|5 1 B|-5 -5|"), "line 19"},
        {{"t.tre", "-zbs", "a", "-zbs"}, small_tree, "T9009"},
        {{"T.TRE", "-zbs", "./t.tre"}, small_tree, "T9009"},
        {{"t.tre", "-log", "./t.tre"}, small_tree, "T9009"},
        {{"t.tre", "-log", "./out.zbs"}, small_tree, "T9009"},
        {{"t.tre"}, long_title, "T9009", {.file_size_limit = 1000}},
    };
    for (const auto& run : cases) {
        test::workspace folder;
        folder.write("t.tre", run.tree);
        folder.write("out.zbs", "mine");
        const auto result = folder.run("zolttpl2", run.command, run.options);
        SCOPED_TRACE(result.out);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.says(run.says) && result.says("File Processing Terminated"));
        // An exact listing also rules out a half-written file, a log or the `a` of an earlier
        // -zbs.
        EXPECT_EQ(folder.listing(), (words{"out.zbs", "t.tre"}));
        EXPECT_EQ(folder.read("out.zbs"), "mine");
        EXPECT_EQ(folder.read("t.tre"), run.tree);
    }
}

TEST(driver, reports_a_missing_device_table) {
    test::workspace folder;
    folder.write("VORTEN2.TRE", small_tree);
    // The folder stands in for the installation and has messages but no device table. `no table`
    // is this file's own text for 9014, so seeing it shows which message was chosen.
    folder.write("dat/TREZB2.MSG", "9004 converting %s to %s\n9014 no table\n");
    const auto result = folder.run("zolttpl2", {}, {.environment = {{"VORTEN", folder.path()}}});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.says("no table")) << result.out;
}

TEST(driver, bears_a_sum_of_20000_terms) {
    constexpr std::size_t terms = 20'000;
    auto whole = tree::parse_design(small_tree);
    const auto sum = tree::chain(tree::token::or_op, std::vector(terms, tree::identifier("B")));
    whole.top().sections.push_back({.items = {tree::make_node(tree::token::equals, tree::identifier("A"), sum)}});

    test::workspace folder;
    // The relative name reaches the folder because the workspace made it the current directory.
    tree::write_design(whole, "VORTEN2.TRE", tree::compiler_style);
    ASSERT_EQ(folder.run("zolttpl2").status, 0);
    // 20,000 operands need 19,999 plus signs, so none may be lost, and the rest of the small tree
    // adds none.
    EXPECT_EQ(std::ranges::count(folder.read("out.zbs"), '+'), terms - 1);
}

} // namespace
} // namespace zolt::tre2src
