// Operations that change or compare whole problems: phases, pairs, symbolic values, verification.
#include "tests/zoltmin/c/engine_fixtures.hpp"
#include "zoltmin/c/minimize.hpp"
#include "zoltmin/c/option_scanner.hpp"
#include "zoltmin/c/output_phase.hpp"
#include "zoltmin/c/pairing.hpp"
#include "zoltmin/c/pairing_search.hpp"
#include "zoltmin/c/phase_search.hpp"
#include "zoltmin/c/symbolic.hpp"
#include "zoltmin/c/verify.hpp"

#include <sstream>

namespace zolt::engine {
namespace {

using testing::ElementsAre;

// Checks the operations around the loop that rewrite a problem or compare two, and the scanning of
// command options. Most tests give small covers whose expected texts can be worked out by hand.
// The phase and pairing searches build on the rewriting: they minimise rewritten problems and keep
// what saves cubes. Part order matters throughout, binary inputs first and outputs last, and
// covers, phase and labels have to follow it together.
TEST(output_phase, splits_cubes_between_the_sets_and_keeps_their_order) {
    pla_record pla(cube_layout(2, {2}));
    pla.on = cover_from_text(pla.layout, "11 11, 10 00, 01 01");
    pla.off = cover_from_text(pla.layout, "00 11, 01 10");
    pla.phase = cube_from_text(pla.layout, "-- 10");
    apply_output_phase(pla);
    // Output 1 is kept and output 2 inverted, so 11 11 is split: 11 10 stays and 11 01 moves to
    // the off-set. 10 00 feeds no output and disappears. In both results, cubes from the old
    // on-set stand before those from the old off-set.
    EXPECT_EQ(cover_text(pla.layout, pla.on), "11 10, 00 01");
    EXPECT_EQ(cover_text(pla.layout, pla.off), "11 01, 01 01, 00 10, 01 10");
}

TEST(phase_search, inverts_the_outputs_that_gain_by_it) {
    const pla_record or_and_nand =
        problem_of_function(4, 3, [](unsigned in) { return (in != 0) | (in == 15) << 1 | (in != 15) << 2; });
    const pla_record just_or = problem_of_function(4, 1, [](unsigned in) { return in != 0; });
    for (const phase_strategy how : {phase_strategy{}, {.per_output = true}, {true, false, strategy::exact}}) {
        minimizer run;
        pla_record pla = or_and_nand;
        assign_output_phases(run, pla, how);
        // OR takes four cubes but its inverse just 0000. NAND inverted is AND, so 1111 serves
        // outputs 1 and 2 together.
        EXPECT_EQ(pla.phase, cube_from_text(pla.layout, "---- 010"));
        EXPECT_THAT(texts_of(pla.layout, pla.on), ElementsAre("0000 100", "1111 011"));

        pla = just_or;
        assign_output_phases(run, pla, how);
        EXPECT_EQ(cover_text(pla.layout, pla.on), "0000 1");
        // Unlike `minimize_both_phases`, this search leaves the caller's switch off.
        EXPECT_FALSE(run.skip_sparse_step);
    }
    pla_record no_outputs(cube_layout(2, {}));
    minimizer run;
    EXPECT_EQ(failure_of([&] { assign_output_phases(run, no_outputs); }), "output_phase_setup: must have an output");
}

TEST(phase_search, keeps_the_function) {
    std::mt19937 random(10);
    minimizer run;
    for (int round = 0; round < 120; ++round) {
        const pla_record problem = random_problem(cube_layout(4, {1 + round % 4}), round % 5 * 25, 10, random);
        pla_record solved = problem;
        assign_output_phases(run, solved, {.skip_sparse_step = round % 7 < 3, .per_output = round % 3 == 0});
        ASSERT_TRUE(implements_with_phase(problem, solved)) << problem_text(problem);
    }
}

TEST(pairing, puts_four_parts_for_each_pair_before_the_outputs) {
    pla_record pla(cube_layout(3, {2, 2}));
    pla.on = cover_from_text(pla.layout, "1-0 10 01, -01 11 10");
    pla.off = cover_from_text(pla.layout, "000 01 11");
    pla.phase = cube_from_text(pla.layout, "--- 11 01");
    pla.labels = {"/a", "a", "/b", "b", "/c", "c", "s0", "s1", "x", ""};
    pla.pairing = {{3, 1}};
    pair_inputs(pla);
    // Each of the four parts stands for one value of the pair, and its label is the sum that is
    // false just there. The first cube has c = 0 and a = 1, which makes c+/a false, the third
    // label, hence 0010.
    EXPECT_EQ(cover_text(pla.layout, pla.on), "- 10 0010 01, 0 11 1100 10");
    EXPECT_EQ(cover_text(pla.layout, pla.off), "0 01 0001 11");
    EXPECT_EQ(pla.phase, cube_from_text(pla.layout, "- 11 1111 01"));
    EXPECT_THAT(pla.labels, ElementsAre("/b", "b", "s0", "s1", "/c+/a", "/c+a", "c+/a", "c+a", "x", "v4.1"));

    // In turn: an input beyond the three there are, a number below 1, an input paired with itself,
    // and one used twice.
    for (const input_pairing& bad : {input_pairing{{1, 4}}, {{0, 1}}, {{2, 2}}, {{1, 2}, {2, 3}}}) {
        pla_record other(cube_layout(3, {1}));
        other.pairing = bad;
        EXPECT_EQ(failure_of([&] { pair_inputs(other); }), "can only pair binary-valued variables");
    }
}

TEST(pairing, every_search_pairs_the_inputs_of_each_exclusive_or) {
    const pla_record pla = problem_of_function(4, 1, [](unsigned in) { return ((in ^ in >> 2) & 3) == 3; });
    const input_pairing best{{1, 3}, {2, 4}};
    minimizer run;
    for (const pair_estimate estimate :
         {pair_estimate::merging, pair_estimate::one_pass, pair_estimate::heuristic, pair_estimate::exact}) {
        const pair_savings savings = pairing_cost_table(run, pla, estimate);
        // Pairing inputs 1 and 3 turns their exclusive or into a single literal and brings four
        // cubes down to two. The table counts inputs from 0, the pairs from 1.
        EXPECT_THAT(savings[0], ElementsAre(0, 0, 2, 0)) << static_cast<int>(estimate);
        EXPECT_EQ(pairing_greedy(savings).pairs, best);
        EXPECT_EQ(pairing_best_score(savings).pairs, best);
    }
    for (const pairing_trial trial : {pairing_trial::heuristic, pairing_trial::exact, pairing_trial::with_phases}) {
        const pla_record found = pairing_minimize(run, pla, trial);
        EXPECT_EQ(found.pairing, best);
        EXPECT_EQ(cover_text(found.layout, found.on), " 0110 0110 1");
    }
}

TEST(pairing, trying_all_pairings_beats_the_greedy_choice) {
    // The best single pair, (1 2), saves 5 but leaves (3 4), which saves nothing; (1 3) and (2 4)
    // save 4 each.
    const pair_savings savings{{0, 5, 4, 0}, {0, 0, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    std::ostringstream out;
    EXPECT_EQ(pairing_greedy(savings).saving, 5);
    EXPECT_EQ(pairing_best_score(savings, {.steps = true, .stream = &out}).saving, 8);
    EXPECT_EQ(out.str(),
              "cost is 5 pair is (1 2) (3 4)\ncost is 8 pair is (1 3) (2 4)\ncost is 0 pair is (1 4) (2 3)\n");

    int count = 0;
    pairing_enumerate(5, [&](const input_pairing&) { ++count; });
    // One input stays alone: 5 choices for it, times 3 ways to pair the other four.
    EXPECT_EQ(count, 15);
}

TEST(verify, matches_columns_by_label_and_lists_the_cubes_that_differ) {
    pla_record before(cube_layout(2, {1}));
    before.labels = {"/a", "a", "/b", "b", "x"};
    before.on = cover_from_text(before.layout, "1- 1");
    before.dc = cover_from_text(before.layout, "01 1");
    pla_record after(before.layout);
    after.labels = {"/b", "b", "/a", "a", "x"};

    // Columns here are b, then a, so this is a or b. `before` is a, with b without a as
    // don't-care, so the two agree.
    after.on = cover_from_text(after.layout, "01 1, 1- 1");
    EXPECT_EQ(pla_verify(before, after).outcome, verify_outcome::equal);

    after.on = cover_from_text(after.layout, "01 1, 0- 1");
    const verify_result result = pla_verify(before, after);
    EXPECT_EQ(result.outcome, verify_outcome::different);
    // Written in the column order of `after`. 0- adds the point 00; -1 is a itself, whose point 11
    // was lost. 01 lies in both and is not listed.
    EXPECT_THAT(texts_of(after.layout, result.differences.added), ElementsAre("0- 1"));
    EXPECT_THAT(texts_of(after.layout, result.differences.dropped), ElementsAre("-1 1"));

    EXPECT_TRUE(covers_equivalent(after.layout, after.on, after.on));
    EXPECT_FALSE(covers_equivalent(after.layout, after.on, cover_from_text(after.layout, "01 1")));

    after.labels.back() = "y";
    EXPECT_EQ(pla_verify(before, after).outcome, verify_outcome::sizes_differ);
    after.labels.clear();
    EXPECT_EQ(pla_verify(before, after).outcome, verify_outcome::labels_missing);
}

TEST(symbolic, inputs_and_outputs_become_one_part_for_each_value) {
    const cube_layout layout(2, {4, 1});
    const symbolic_list both_inputs{{{0, 0}, {1, 0}}, {"zero", "one"}};
    const auto encoded = [&](const char* cubes, int base) {
        return cover_text(layout, symbolic_encode_cover(cover_from_text(layout, cubes), both_inputs, base));
    };
    // Input 0 is the high bit, so 10 is value 2 and sets the third part from the base. -1 allows
    // values 1 and 3.
    EXPECT_EQ(encoded("10 0000 1, -1 0000 1", 4), "10 0010 1, -1 0101 1");
    EXPECT_EQ(failure_of([&] { encoded("1? 0000 1", 4); }), "bad cube in form_bitvector");
    // Value 3 would land on part 6 + 3 = 9, while the layout ends at part 8.
    EXPECT_THROW(encoded("11 0000 1", 6), engine_failure);

    // Two outputs that follow the inputs, and four spare ones for their values.
    pla_record pla = problem_of_function(2, 6, [](unsigned in) { return in; });
    const cover values = symbolic_output_inputs(pla, {{{2, 0}, {2, 1}}}, pla.layout.output_part(2));
    EXPECT_EQ(cover_text(pla.layout, values), "01 010100, 10 100010, 11 110001");

    pla = pla_record(cube_layout(3, {2}));
    pla.labels = {"/a", "a", "/b", "b", "/c", "c", "x", "y"};
    // Eight old parts and four for the values make twelve, the new ones at 6 to 9, before the
    // outputs. Keeping 4 to 11 drops the labels of a and b, and erasing 10 drops x. Values 2 and 3
    // have no name and become X2 and X3.
    bit_set keep = bit_set::range(12, 4, 12);
    keep.erase(10);
    EXPECT_THAT(symbolic_relabel(pla, {both_inputs}, keep, 4), ElementsAre("/c", "c", "zero", "one", "X2", "X3", "y"));
}

TEST(option_scanner, reads_letters_and_arguments_up_to_the_first_other_word) {
    using fault = scanned_option::fault;
    // The letter o takes an argument, either the rest of its word or the next word, even one with
    // a dash such as -b. `--` is consumed and ends the options, while a lone `-` stays as an
    // ordinary word. The colon in the pattern is a mark, so as an option it is unknown.
    const struct {
        std::vector<std::string> words;
        std::vector<scanned_option> options;
        std::size_t words_left;
    } cases[] = {
        {{"-ab", "-ofile", "-ao", "-b", "name", "-a"}, {{'a'}, {'b'}, {'o', "file"}, {'a'}, {'o', "-b"}}, 2},
        {{"-a", "--", "-b"}, {{'a'}}, 1},
        {{"-", "-a"}, {}, 2},
        {{"-x:a"}, {{'x', "", fault::unknown_letter}, {':', "", fault::unknown_letter}, {'a'}}, 0},
        {{"-o"}, {{'o', "", fault::missing_argument}}, 0},
    };
    for (const auto& each : cases) {
        option_scanner scanner(each.words, "ao:b");
        std::vector<scanned_option> options;
        while (const auto option = scanner.next_option())
            options.push_back(*option);
        EXPECT_EQ(options, each.options) << each.words.front();
        EXPECT_EQ(scanner.rest().size(), each.words_left) << each.words.front();
    }
}

} // namespace
} // namespace zolt::engine
