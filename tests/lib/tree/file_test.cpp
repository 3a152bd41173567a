#include "lib/files/output.hpp"
#include "lib/tree/reader.hpp"
#include "lib/tree/simulation.hpp"
#include "lib/tree/writer.hpp"
#include "tests/lib/tree/sample_tree.hpp"
#include "tests/support/workspace.hpp"

#include <gmock/gmock.h>

namespace zolt::tree {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::optional<result> refusal_of(const std::string& text) {
    try {
        parse_design(text);
    } catch (const read_error& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST(tree_file, every_part_is_read_into_its_place) {
    const auto whole = parse_design(full_tree());
    EXPECT_EQ(whole.header.name, "my_design.zbs");
    EXPECT_TRUE(whole.header.flags.pending(stage::bpp));
    EXPECT_EQ(whole.header.text(token::title), "A title ");
    ASSERT_EQ(whole.blocks.size(), 2u);

    const auto& macro = whole.blocks[0];
    EXPECT_EQ(std::tuple(macro.is_macro, macro.device_code, macro.type_name), std::tuple(true, 0, "LOGIC"));
    EXPECT_EQ(macro.collector, "inner");
    EXPECT_EQ(macro.groups.size(), 1u);

    const auto& top = whole.top();
    EXPECT_EQ(std::tuple(top.name, top.device_code, top.pin_count), std::tuple("TOP", 222, 3));
    EXPECT_THAT(top.positions, ElementsAre(declaration{"A"}, declaration{"NC"}, declaration{"VCC"},
                                           declaration{"Q[0]", true, token::registered, token::three_state, "A"}));
    EXPECT_THAT(top.floating_nodes, ElementsAre(declaration{"F", false, token::latched}));
    EXPECT_THAT(top.groups.at(0).signal_names(), ElementsAre("Q[2]", "Q[1]", "Q[0]", "Q[7]", "GND"));
    EXPECT_EQ(top.signature, "#hBEEF and more");
    EXPECT_EQ(top.sections.size(), 5u);
}

TEST(tree_file, writing_gives_back_what_was_read_however_it_was_spaced) {
    const auto whole = parse_design(full_tree());
    EXPECT_EQ(design_text(whole, {}), full_tree());
    EXPECT_EQ(parse_design(replaced(full_tree(), "\n", "\r\n") + "\x1a"), whole);
    EXPECT_EQ(parse_design(replaced(replaced(full_tree(), " 1 ", "  1 \t"), "\n-", "\n  -")), whole);
    for (const auto& style : {compiler_style, bpp_style, expander_style, from_pla_style})
        EXPECT_EQ(parse_design(design_text(whole, style)), whole);

    auto with_else_nodes = whole;
    auto& statements = with_else_nodes.top().find_section(token::simulation)->items;
    statements = simulation_statements(statements);
    EXPECT_EQ(statements.at(1).children.at(2).token, token::else_keyword);
    EXPECT_EQ(design_text(with_else_nodes, {}), full_tree());

    const auto empty_lists = tree_with("-3 -3|-3 -3|");
    EXPECT_EQ(design_text(parse_design(empty_lists), {}), empty_lists);
}

TEST(tree_file, each_stage_writes_in_its_own_style) {
    auto whole = parse_design(replaced(tree_with("3 65|3 24|4 1 A|4 1 B|-5 -5|"), "NNNNNN", "a b x N N X"));
    EXPECT_THAT(design_text(whole, compiler_style), StartsWith("t.zbs          abNNNX\n1 223 \n"));
    EXPECT_THAT(design_text(whole, bpp_style), StartsWith("t.zbs        abXNNX\n"));
    EXPECT_THAT(design_text(whole, expander_style), HasSubstr("\n3 24\n4 1 A\n4 1 B\n-5  -5\n"));
    EXPECT_THAT(design_text(whole, minimiser_style), StartsWith("t.zbs        ZbXNNX\n"));
    EXPECT_THAT(design_text(whole, minimiser_style), HasSubstr("\n3 65\n3  24\n4  1  A\n"));

    whole.header.text(token::author) = std::string(100, 'a');
    EXPECT_EQ(parse_design(design_text(whole, {})).header.text(token::author), std::string(79, 'a'));
}

TEST(tree_file, a_tree_cut_anywhere_is_refused) {
    const auto text = full_tree();
    for (std::size_t length = 0; length < text.size() - 1; ++length)
        EXPECT_EQ(refusal_of(text.substr(0, length)), result::unusable) << text.substr(0, length);
}

TEST(tree_file, a_damaged_tree_is_refused_with_its_code) {
    const char* malformed[] = {
        "2 703|3 1 M|3 1 U|-102 -102|2 512|3 1 G|-200 -200|", // GROUP after MACREF
        "3 65|-5 -5|2 801|3 1 S|-103 -103|",                  // SIGNATURE after a section
        "3 65|-6 -6|",
        "-100 -100|",
        "2 512|-200 -200|",
        "2 1 C|3 16|-3 -3|-3 -3|",
        "3 65|3 24|4 1 A|-5 -5|",
        "3 65|3 24|4 1 A|4 17|5 1 B|-5 -5|",
        "3 65|3 40|4 1 A|4 1 B|-5 -5|",
        "3 65|3 35|4 1 A|4 83|5 4 1|-5 -5|",
        "3 65|3 47|-5 -5|",
        "2 81|2 82|2 10|3 2 S|3 2 S|-4 -4|",            // a transition among the conditions
        "2 81|3 2 M|5 18|5 1 A|2 92|-4 -4|",            // a name after the machine's name inverted, but missing
        "2 81|2 24|3 54|4 2 S|3 16|4 1 A|4 1 B|-4 -4|", // outputs joined by '+' without their conditions
        "4 71|4 41|5 1 I|5 83|-6 -6|",
        "3 65|70000 24|-5 -5|",
        "three 65|-5 -5|",
        // An ELSE is known by its place in an IF, and is never written
        "3 65|3 24|4 1 A|4 72|-5 -5|",
        "3 65|3 72|-5 -5|",
        "4 71|4 72|-6 -6|",
        "4 71|4 47|5 72|-6 -6|",
        "4 71|4 40|5 1 A|5 83|6 47|7 1 F|5 72|5 83|6 42|-6 -6|",
        "2 512|3 1 G|3 72|-200 -200|",
        "2 703|3 1 HALF|3 1 U1|3 72|-102 -102|",
    };
    for (const auto* parts : malformed)
        EXPECT_EQ(refusal_of(tree_with(parts)), result::unusable) << parts;
    EXPECT_EQ(refusal_of(replaced(tree_with(""), "1 88 \n", "")), result::no_author);
    EXPECT_EQ(refusal_of(tree_lines(std::string("t NNNNNN|") + sample_header + "-9 -9|")), result::unusable);
    EXPECT_EQ(refusal_of(tree_with("") + "4 47\n"), result::unusable);
    EXPECT_EQ(refusal_of(tree_with("") + "-9 -9\n"), result::unusable);
    EXPECT_EQ(refusal_of(tree_with("") + " \r\n\n\t\n\x1a"), std::nullopt);
    EXPECT_THROW(parse_design("ERROR\r\n"), failed_compilation);
    EXPECT_EQ(refusal_of(replaced(tree_with(""), "t.zbs", "ERRORS.zbs")), std::nullopt);
}

TEST(tree_file, a_hand_edited_tree_is_refused_where_it_leaves_the_format) {
    const std::string with_nul = std::string("3 65|3 24|4 1 Q[3") + '\0' + "]|4 1 B|-5 -5|";
    const std::string edited[] = {
        // A line that is deeper or less deep than the first child of its parent: a deleted line, not a tree.
        "3 65|3 24|4 1 A|4 17|6 1 B|5 1 C|-5 -5|",
        "4 71|4 47|6 1 A|5 1 B|-6 -6|",
        "3 65|3 24|4 1 A|4 1 B|2 24|3 1 C|3 1 D|-5 -5|",
        "2 1 C|1 1 D|-3 -3|-3 -3|",
        "2 512|4 1 G|3 1 B|-200 -200|",
        // An operand more than the operator takes: a duplicated line, or one that went a level up or down.
        "3 65|3 24|4 1 A|4 17|5 1 B|5 1 C|5 1 D|-5 -5|",
        "3 65|3 24|4 1 A|4 14|5 1 B|5 1 B|5 1 C|-5 -5|",
        "3 65|3 24|4 1 A|4 18|5 1 B|5 1 B|-5 -5|",
        "3 65|3 24|4 50|5 1 A|5 1 A|4 1 C|-5 -5|",
        "4 71|4 47|5 18|6 1 A|6 1 B|-6 -6|",
        "4 71|4 41|5 10|6 1 I|6 30|7 4 1|7 4 1|7 4 3|5 42|6 1 C|-6 -6|",
        "4 71|4 47|5 1 D|6 302|7 4 3|7 4 3|7 4 0|-6 -6|",
        "4 71|4 47|5 24|6 1 Q|6 4 15|6 1 C|-6 -6|",
        // A line that is no statement where a SIMULATION section needs one: an operand moved up a level.
        "4 71|4 45|5 1 A|4 1 B|-6 -6|",
        "4 71|4 83|5 4 1|-6 -6|",
        // A range that no name stands over, and an index under a name that is an element already.
        "4 71|4 45|5 1 D|5 302|6 4 3|6 4 0|-6 -6|",
        "4 71|4 47|5 1 Q[3]|6 1 Q[2]|-6 -6|",
        "4 71|4 45|5 1 Q|6 302|7 4 3|7 4 0|6 1 CARRY|-6 -6|",
        "3 65|3 24|4 1 A|5 4 1|5 4 2|4 1 B|-5 -5|",
        "3 65|3 24|4 1 A[1]|5 4 2|4 1 B|-5 -5|",
        // A name declared twice: a duplicated line of a list.
        "2 1 C|2 1 C|-3 -3|-3 -3|",
        "2 1 A|-3 -3|-3 -3|",
        "2 18|3 1 C|2 1 D|-3 -3|2 1 C|-3 -3|",
        // A name that the block does not declare, or that cannot stand where it stands: a misspelt name, a name
        // that a deleted "/" put below another as its index, and GND among the signals of a CHECK.
        "3 65|3 24|4 1 A|4 1 Z|-5 -5|",
        "3 65|3 24|4 1 A|4 1 b|-5 -5|",
        "3 65|3 24|4 1 A|4 1 B |-5 -5|",
        "4 71|4 48|5 1 A|6 1 B|-6 -6|",
        "4 71|4 47|5 75|-6 -6|",
        "3 65|3 24|4 73|4 1 B|-5 -5|",
        "2 512|3 1 G|3 1 A|3 1 A|-200 -200|",
        // Token codes that the format does not have.
        "3 65|3 24|4 1 A|4 9999|-5 -5|",
        "3 65|3 24|4 1 A|4 -17|-5 -5|",
        "3 65|3 24|4 1 A|4 0|-5 -5|",
        "4 71|4 9999|-6 -6|",
        // A name longer than a stage can write back: cut to 79 characters, two such names would become one signal.
        "3 65|3 24|4 1 A|4 1 " + std::string(80, 'B') + "|-5 -5|",
        "2 1 C|3 706 " + std::string(80, 'P') + "|-3 -3|-3 -3|",
        // Control characters in a name.
        with_nul,
        "3 65|3 24|4 1 A\x01|4 1 B|-5 -5|",
        "3 65|3 24|4 1 A|4 1 B\x7f|-5 -5|",
        "3 65|3 24|4 1 A|4 1 B\rC|-5 -5|",
        "2 1 C|3 706 A\x1b|-3 -3|-3 -3|",
    };
    for (const auto& parts : edited)
        EXPECT_EQ(refusal_of(tree_with(parts)), result::unusable) << parts;

    const auto with_device_line = [](const std::string& line) { return replaced(tree_with(""), "2 222 2", line); };
    for (const auto* line :
         {"2 222 abc", "2 222 -5", "2 222 12x", "2 222 +5", "2 222 0x10", "2 222 99999", "2 222 2\x01"})
        EXPECT_EQ(refusal_of(with_device_line(line)), result::unusable) << line;
    EXPECT_EQ(refusal_of(replaced(tree_with(""), "2 1 T", "2 9999 T")), result::unusable);

    // What the format allows stays allowed: the first child may stand deeper than one level down, a device is any
    // number, a pin count has no text for 0, and a header text is free.
    EXPECT_EQ(parse_design(tree_with("3 65|3 24|5 1 A|5 1 B|-5 -5|")).top().sections.at(0).items.at(0).children.size(),
              2u);
    const auto in_a_loop = replaced(tree_with("3 65|3 41|4 10|5 1 I|5 30|6 4 0|6 4 1|4 83|"
                                              "5 24|6 1 A|6 1 B|7 18|8 1 I|8 4 2|-5 -5|"), // B[I / 2]
                                    "2 1 B\n", "2 1 B[0]\n");
    EXPECT_EQ(parse_design(in_a_loop).top().sections.at(0).items.at(0).children.at(1).children.size(), 1u);
    const std::string longest(79, 'B'); // as long as may be
    EXPECT_EQ(parse_design(
                  replaced(tree_with("3 65|3 24|4 1 A|4 1 " + longest + "|-5 -5|"), "2 1 B\n", "2 1 " + longest + "\n"))
                  .top()
                  .sections.at(0)
                  .items.at(0)
                  .children.at(1)
                  .text.size(),
              79u);
    EXPECT_EQ(
        parse_design(tree_with("2 512|3 1 G|3 1 A|-200 -200|2 512|3 1 H|3 1 G|3 1 B|-200 -200|")).top().groups.size(),
        2u); // a group of a group before it
    EXPECT_EQ(parse_design(with_device_line("2 9999 84 ")).top().pin_count, 84);
    EXPECT_EQ(parse_design(with_device_line("2 9999 84 ")).top().device_code, 9999);
    EXPECT_EQ(parse_design(with_device_line("2 222")).top().pin_count, 0);
    EXPECT_EQ(parse_design(replaced(tree_with(""), "A title ", "A\x01title")).header.text(token::title), "A\x01title");
}

TEST(tree_file, the_design_line_holds_one_word_and_six_flags) {
    const auto header_of = [](const std::string& line) {
        return parse_design(replaced(tree_with(""), "t.zbs NNNNNN", line)).header;
    };
    EXPECT_EQ(header_of("cpu.v2.zbs          NNNXNX").name, "cpu.v2.zbs");
    EXPECT_TRUE(header_of("\tt.zbs N N N X N N").flags.pending(stage::bpp));
    EXPECT_TRUE(header_of("t.zbs NNNNNX  ").flags.pending(stage::minimize));
    for (const auto* line : {"t.zbs NNNXNX NNN", "t.zbs NNNXNXN", "t.zbs NNNNN", "my design.zbs NNNNNN", "t.zbs", ""})
        EXPECT_EQ(refusal_of(replaced(tree_with(""), "t.zbs NNNNNN", line)), result::unusable) << line;
}

TEST(tree_file, a_long_sum_is_borne_and_one_too_deep_for_the_format_is_refused) {
    const test::workspace folder;
    auto whole = parse_design(tree_with("3 65|-5 -5|"));
    const auto assign_sum_of = [&](std::size_t terms) {
        auto sum = chain(token::or_op, std::vector<node>(terms, identifier("B")));
        whole.top().sections[0].items = {make_node(token::equals, identifier("A"), std::move(sum))};
    };
    assign_sum_of(20'000);
    write_design(whole, "Deep.TRE", bpp_style);
    EXPECT_TRUE(read_design("deep.tre") == whole);

    const auto before = folder.read("Deep.TRE");
    assign_sum_of(40'000);
    EXPECT_THROW(write_design(whole, "Deep.TRE", bpp_style), files::write_error);
    EXPECT_TRUE(folder.read("Deep.TRE") == before);
    try {
        read_design("missing.tre");
        ADD_FAILURE();
    } catch (const read_error& error) {
        EXPECT_EQ(error.code(), result::cannot_open);
    }
}

TEST(stage_flags, stages_run_in_their_order) {
    stage_flags flags{{'N', 'N', 'N', 'X', 'x', 'X'}};
    EXPECT_EQ(flags.check_stage(stage::expand), result::bpp_pending);
    EXPECT_EQ(flags.check_stage(stage::bpp), std::nullopt);
    EXPECT_EQ(flags.check_stage(stage::minimize), result::expand_pending);
    EXPECT_EQ(flags.check_stage(stage::expand), std::nullopt);
    EXPECT_EQ(flags.check_finished(), result::minimize_pending);
    EXPECT_EQ(flags.check_stage(stage::minimize), std::nullopt);
    EXPECT_EQ(flags, stage_flags());
}

// Only a lower-case x sets the third flag, and zoltsimu refuses such a tree. The post-processor and the minimiser carry
// it as an upper-case X, which no stage reads as the flag: a second stage writes N, and zoltsimu takes the tree. Any
// other letter there, an X too, is no flag and is written N.
TEST(stage_flags, the_third_is_set_only_by_a_lower_case_x_and_carried_as_an_upper_case_one) {
    const auto written = [](const std::string& flags, const tree_style& style) {
        const auto text = design_text(parse_design(replaced(tree_with(""), "NNNNNN", flags)), style);
        return text.substr(text.find_first_not_of(' ', text.find(' ')), 6);
    };
    const struct {
        const char* read;
        const char* by_bpp;
        const char* by_minimiser;
        const char* by_others;
    } cases[] = {
        {"NNxNNN", "NNXNNN", "ZNXNNN", "NNNNNN"},
        {"NNXNNX", "NNNNNX", "ZNNNNX", "NNNNNX"},
        {"ABQXxX", "ABNXxX", "ZBNXxX", "ABNXxX"},
        {"NNNNNN", "NNNNNN", "ZNNNNN", "NNNNNN"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(written(each.read, bpp_style), each.by_bpp) << each.read;
        EXPECT_EQ(written(each.read, minimiser_style), each.by_minimiser) << each.read;
        for (const auto& style : {compiler_style, expander_style, from_pla_style})
            EXPECT_EQ(written(each.read, style), each.by_others) << each.read;
        for (const auto* first : {each.by_bpp, each.by_minimiser})
            EXPECT_EQ(written(first, bpp_style).at(2), 'N') << "a stage after " << first << " reads no flag there";
    }
}

// What the post-processor gives each member of a group, and what the minimiser joins or builds with one kind of input,
// hold in the tree only after them: what stands there otherwise was put in by a hand, and each stage would read it
// otherwise.
TEST(stage_flags, say_what_the_stages_have_left_in_the_tree) {
    const struct {
        const char* parts;
        const char* taken_with; ///< the flags of a tree that holds it
        const char* refused_with;
    } cases[] = {
        {"2 512|3 1 G|3 1 A|3 1 B|-200 -200|3 65|3 24|4 50|5 1 G|4 1 A|-5 -5|", "NNNXNX", "NNNNNN"},
        {"3 65|3 24|4 1 B|4 1 A|3 24|4 1 B|4 74|-5 -5|", "NNNNNN", "ZNNNNN"},
        {"3 65|3 24|4 50|5 1 B|4 1 A|3 24|4 50|5 1 B|4 74|-5 -5|", "ZNNNNX", "ZNNNNN"},
        {"3 65|3 10|4 1 B|4 1 A|3 10|4 612|5 1 B|4 74|-5 -5|", "NNNNNN", "ZNNNNN"},
    };
    for (const auto& each : cases) {
        const auto tree = tree_with(each.parts);
        EXPECT_EQ(refusal_of(replaced(tree, "NNNNNN", each.taken_with)), std::nullopt) << each.parts;
        EXPECT_EQ(refusal_of(replaced(tree, "NNNNNN", each.refused_with)), result::unusable) << each.parts;
    }
}

} // namespace
} // namespace zolt::tree
