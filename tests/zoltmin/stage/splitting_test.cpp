/*
 * Runs the minimiser on designs with large sums and checks how the sum for Q is divided over new
 * `_N_O_D_E_` nodes. A call of minimise() writes a tree into the scratch folder and runs the
 * program there; result() then reads the tree back under the same name. From that tree sizes()
 * takes term counts, levels_below() takes a depth, and tree_evaluator works out the logic. The
 * order of calls matters, since result() and sizes() show whatever the latest run left in the
 * folder.
 */
#include "tests/zoltmin/stage/stage_fixture.hpp"

namespace zolt::test {
namespace {

using ::testing::ElementsAre;

class splitting : public stage_fixture {
protected:
    /// The terms of Q, and then of each new node.
    std::vector<int> sizes() const {
        const auto design = result();
        const tree_evaluator logic(design);
        // Q must come first, because tests read its count with front() and the check below
        // subtracts one for it.
        std::vector<int> counts{logic.product_terms("Q")};
        for (const auto& node : design.top().floating_nodes)
            if (node.name.starts_with("_N_O_D_E_") && logic.has(node.name))
                counts.push_back(logic.product_terms(node.name));
        // The left side counts equation lines of new nodes, inverted or not, and the right side
        // counts the declared nodes found above. An equation without a declaration makes the left
        // side larger.
        EXPECT_EQ(
            std::ranges::count_if(equations_of(design),
                                  [](const auto& line) { return line.starts_with("_N") || line.starts_with("/_N"); }),
            counts.size() - 1)
            << "a new node is not declared";
        return counts;
    }
};

// Full pieces are taken off, and Q keeps the rest plus one term for each piece. With 50 terms and
// pieces of 16, three nodes take 48, so Q has 2 + 3 = 5. Sixteen terms at a threshold of 16 are
// not above it and stay whole.
TEST_F(splitting, pieces_have_the_size_that_is_asked_for) {
    const struct {
        const char* device;
        const char* options;
        std::string equation;
        std::vector<int> sizes;
    } cases[] = {
        {"ZOLT620", "-p 16 -th 16", "Q = " + odd_minterms(50), {5, 16, 16, 16}},
        {"ZOLT620", "-p 16 -th 16", "Q = " + odd_minterms(16), {16}},
        {"ZOLT615", "-p 12 -th 12", "Q = " + odd_minterms(13), {2, 12}},
        {"ZOLT620", "-p 8 -th 16", "/Q = " + odd_minterms(17), {3, 8, 8}},
        {"ZOLT510", "-p 4 -th 12 -al", "/Q = " + odd_minterms(13), {4, 4, 4, 4}},
        {"ZOLT865", "-p 12 -th 12", "Q = " + odd_minterms(12), {12}},
        {"ZOLT865", "-p 12 -th 12", "Q = A * B :+: " + odd_minterms(12), {2, 12}},
        {"ZOLT865", "-p 20 -th 20", "Q := " + odd_minterms(39), {2, 20, 19}},
    };
    for (const auto& each : cases) {
        const auto run = minimise(each.device, {each.equation}, each.options);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(sizes(), each.sizes) << each.device << " " << each.options;
    }
}

/// How many nodes stand between `signal` and the inputs, counting the signal's own equation.
int levels_below(const tree_evaluator& logic, const std::string& signal) {
    int deepest = 0;
    // A std::function, because the lambda calls itself for the children. It also goes back into
    // levels_below for each new node it meets, so the recursion ends only if no node depends on
    // itself.
    const std::function<void(const tree::node&)> walk = [&](const tree::node& at) {
        if (at.token == tree::token::identifier && at.text.starts_with("_N_O_D_E_"))
            deepest = std::max(deepest, levels_below(logic, at.text));
        for (const auto& child : at.children)
            walk(child);
    };
    walk(logic.statement(signal)->children.at(1));
    // A signal fed by inputs alone gives 0 + 1 = 1. If Q uses a node that is fed by inputs alone,
    // the node gives 1 and Q gives 2.
    return deepest + 1;
}

// A sum is cut for as long as it has more terms than a piece holds, once it has more than the threshold. A piece takes
// the oldest terms first, so after the sum's own terms the nodes' terms go into nodes of their own. Whatever the
// shape, the design must still be the function that was written.
TEST_F(splitting, a_sum_is_cut_until_it_fits_a_piece_and_stays_the_same_function) {
    // Parity of six inputs has 32 product terms. In pieces of 4 they fill eight nodes; those eight
    // terms are still more than 4 and fill two further nodes, which leaves 10 nodes, 2 terms in Q
    // and 3 levels.
    const std::string parity = "Q = I0 :+: I1 :+: I2 :+: I3 :+: I4 :+: I5";
    const struct {
        const char* device;
        const char* options;
        std::string equation;
        // The number of new nodes in all, whatever their level. For 100 terms in pieces of 8,
        // twelve nodes leave 4 + 12 = 16 terms, a thirteenth leaves 9 and a fourteenth leaves 2.
        std::size_t nodes;
        int q_terms;
        int levels;
    } cases[] = {
        {"ZOLT610", "-p 4 -th 8", parity, 10, 2, 3},
        {"ZOLT620", "-p 4 -th 16", "Q = " + odd_minterms(17), 5, 2, 3},
        {"ZOLT620", "-p 4 -th 16", "Q = " + odd_minterms(16), 0, 16, 1},
        {"ZOLT620", "-p 16 -th 16", "Q = " + odd_minterms(50), 3, 5, 2},
        {"ZOLT510", "-p 5 -th 8 -al", "/Q = " + odd_minterms(40), 9, 4, 3},
        {"ZOLT865", "-p 12 -th 12", parity, 1, 6, 2}, // I0 :+: a sum of 16, whose gate leaves room for 11
        {"ZOLT865", "-p 20 -th 20", "Q := " + odd_minterms(39), 2, 2, 2},
        {"ZOLT865", "-p 8 -th 12", "Q := " + odd_minterms(100), 14, 2, 3},
    };
    std::vector<std::string> inputs;
    // odd_minterms names I0 to I7 and the parity equation I0 to I5, so eight inputs serve both.
    for (int i = 0; i < 8; ++i)
        inputs.push_back(support::format("I%d", i));
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.device) + " " + each.options + ": " + each.equation.substr(0, 20));
        // The reference is built straight from the written equation and never passes through the
        // minimiser.
        const tree_evaluator written(flat_design(each.device, {each.equation}));
        const auto run = minimise(each.device, {each.equation}, each.options);
        // Status 2 is let through, as a run with warnings still gives a design. After status 1 the
        // test stops, because result() reads the file name that put() writes and could hand back
        // the unsplit input.
        ASSERT_NE(run.status, 1) << run.out;
        const auto split = result();
        const tree_evaluator logic(split);
        EXPECT_EQ(std::ranges::count_if(split.top().floating_nodes,
                                        [](const auto& node) { return node.name.starts_with("_N_O_D_E_"); }),
                  static_cast<std::ptrdiff_t>(each.nodes));
        EXPECT_EQ(logic.product_terms("Q"), each.q_terms);
        EXPECT_EQ(levels_below(logic, "Q"), each.levels);
        // ASSERT_EQ leaves only the lambda, so a mismatch does not end the walk over the other
        // assignments.
        for_each_assignment(inputs,
                            [&](const signal_values& now) { ASSERT_EQ(logic.next("Q", now), written.next("Q", now)); });
    }
}

// A new node never gets more terms than its piece. So where a device has no exclusive-or gate, it takes the other form
// only when that is smaller, also under -al, and says so.
TEST_F(splitting, a_new_node_is_turned_round_only_where_that_saves_terms) {
    lines literals;
    std::vector<std::string> inputs;
    for (int i = 0; i < 13; ++i) {
        inputs.push_back(support::format("A%d", i));
        literals.push_back("/" + inputs.back());
    }
    // By De Morgan, Q is the product of all thirteen inputs. Three nodes take four literals each
    // and Q keeps 1 + 3 = 4 terms. A node for /A0 + /A1 + /A2 + /A3 has the complement A0 * A1 *
    // A2 * A3, hence the size 1 under -al.
    const lines source{"/Q = " + joined(literals, " + ")}; // four of them are one term in the other form
    const struct {
        const char* option;
        std::vector<int> sizes;
        // The node names that M1910 must mention, in the order of the output.
        lines warned;
    } cases[] = {
        {"-al", {4, 1, 1, 1}, {"_N_O_D_E_0", "_N_O_D_E_1", "_N_O_D_E_2"}},
        {"-a", {4, 4, 4, 4}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.option);
        const auto run = minimise("ZOLT510", source, std::string("-p 4 -th 12 ") + each.option);
        lines warned;
        // The search text is seven characters long with its two blanks, so the name starts at `at
        // + 7` and runs to the next blank.
        for (auto at = run.out.find("M1910  "); at != std::string::npos; at = run.out.find("M1910  ", at + 1))
            warned.push_back(run.out.substr(at + 7, run.out.find(' ', at + 7) - at - 7));
        EXPECT_EQ(warned, each.warned) << run.out;
        EXPECT_EQ(sizes(), each.sizes);
        const tree_evaluator logic(result());
        for_each_assignment(inputs, [&](const signal_values& now) {
            const bool all = std::ranges::all_of(now, [](const auto& input) { return input.second; });
            ASSERT_EQ(logic.value("Q", tree::token::none, now), all);
        });
    }
}

TEST_F(splitting, limits_are_brought_into_the_range_of_the_device) {
    // Here 2 lies below the range of -p and 16 above that of -th, so each is moved to the nearer
    // end. Thirteen terms are then above 12 and give three nodes of 4, with 1 + 3 terms left in Q.
    const auto run = minimise("ZOLT510", {"Q = " + odd_minterms(13)}, "-p 2 -th 16");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.says("M1835  On the ZOLT510 -p lies between 4 and 12. In place of 2, 4 is used.")) << run.out;
    EXPECT_TRUE(run.says("M1837  On the ZOLT510 -th lies between 8 and 12. In place of 16, 12 is used."));
    EXPECT_THAT(sizes(), ElementsAre(4, 4, 4, 4));
}

TEST_F(splitting, a_name_that_is_taken_is_passed_over) {
    minimise("ZOLT510", {"PIN 3 _N_O_D_E_0", "Q = " + odd_minterms(13)}, "-p 12 -th 12");
    // The whole list is compared: one node of 12 terms is enough for 13, and apart from its name
    // the declaration must hold default values.
    EXPECT_EQ(result().top().floating_nodes, std::vector<tree::declaration>{{.name = "_N_O_D_E_1"}});
}

TEST_F(splitting, only_a_synchronous_register_keeps_more_than_18_terms) {
    // An undecided register is the one whose result depends on -hs: it is split without that
    // option and kept whole with it.
    enum { asynchronous, undecided, synchronous };
    const struct {
        const char* device;
        lines source;
        int kind;
        std::string options;
    } cases[] = {
        {"ZOLT865", {}, undecided},
        {"ZOLT865", {"GROUP sync_list Q", "Q.CLKF = C * D"}, synchronous},
        {"ZOLT865", {"GROUP ASYNC_LIST Q", "Q.SETF = S", "Q.RSTF = R"}, asynchronous},
        {"ZOLT865", {"Q.SETF = S", "Q.RSTF = R", "Q.CLKF = C * D"}, synchronous},
        {"ZOLT865", {"Q.SETF = GND", "Q.RSTF = R", "Q.CLKF = C * D"}, asynchronous},
        {"ZOLT865", {"PIN 74 C", "Q.CLKF = /C"}, undecided},
        {"ZOLT865", {"PIN 83 C", "Q.CLKF = C"}, synchronous},
        {"ZOLT835", {"PIN 62 C", "Q.CLKF = C"}, undecided},
        {"ZOLT835", {"PIN 62 C", "Q.CLKF = C"}, synchronous, " -n"},
        {"ZOLT846", {"PIN 3 C", "Q.CLKF = C"}, asynchronous},
        {"ZOLT755", {"NODE 3 C", "Q.CLKF = C"}, asynchronous},
        {"ZOLT755", {"Q.CLKF = C"}, undecided},
        {"ZOLT755", {"Q.CLKF = C", "C = A"}, asynchronous},
        {"ZOLT755", {"Q.CLKF = C", "GROUP ZOLT_SEG_A C"}, asynchronous},
    };
    // Taken by value, since the equation for Q is appended to the case's own source lines.
    for (auto each : cases) {
        SCOPED_TRACE(each.device + (": " + joined(each.source, "; ")));
        // Nineteen is just above 18 yet below the threshold of 20, so a split here comes from the
        // kind of register. With pieces of 16, a split leaves Q with 3 + 1 = 4 terms.
        each.source.push_back("Q := " + odd_minterms(19));
        // The extra options are appended directly, so they must begin with a blank, as " -n" does.
        minimise(each.device, each.source, "-p 16 -th 20" + each.options);
        EXPECT_EQ(sizes().front(), each.kind == synchronous ? 19 : 4);
        // minimise() writes the source tree again, so this run does not start from the split
        // result of the first.
        minimise(each.device, each.source, "-p 16 -th 20 -hs" + each.options);
        EXPECT_EQ(sizes().front(), each.kind == asynchronous ? 4 : 19);
    }
}

} // namespace
} // namespace zolt::test
