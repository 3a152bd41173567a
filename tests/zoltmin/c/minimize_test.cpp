// The main loop and the drivers above it.
#include "tests/zoltmin/c/engine_fixtures.hpp"
#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/minimize.hpp"
#include "zoltmin/c/output_phase.hpp"
#include "zoltmin/c/per_output.hpp"

#include <sstream>

namespace zolt::engine {
namespace {

// Runs the minimisation loop, and the drivers that may trade a function for its inverse, on
// exhaustive, random and hand-worked problems. The engine wants on-set, don't-cares and off-set to
// agree, so tests that build the first two usually derive the third with `complement`. Most
// results are judged by meaning or as texts, and one test also pins the cubes and their order with
// fingerprints. A `minimizer` carries switches and state that a run can change, so reusing one or
// making a new one matters.
cover minimize(minimizer& run, const pla_record& problem) {
    return minimize_cover(run, problem.layout, problem.on, problem.dc, problem.off);
}

// The don't-care set stays empty, so the off-set is exactly what `on` leaves over; tests that want
// other sets replace them afterwards.
pla_record problem_from_text(const cube_layout& layout, std::string_view on) {
    pla_record problem(layout);
    problem.on = cover_from_text(layout, on);
    problem.off = complement(cube_list(layout, problem.on));
    return problem;
}

/// The full loop, the single pass and both phases.
void check_all_ways(minimizer& run, const pla_record& problem) {
    for (const bool once : {true, false}) {
        run.expand_once = once;
        // Reset each time, because `minimize_both_phases` leaves the switch on and `run` goes on
        // to the next problem.
        run.skip_sparse_step = false;
        const cover result = minimize(run, problem);
        ASSERT_TRUE(implements(problem, result)) << problem_text(problem);
        ASSERT_LE(result.size(), problem.on.size()) << problem_text(problem);
    }
    pla_record solved = problem;
    minimize_both_phases(run, solved);
    ASSERT_TRUE(implements_with_phase(problem, solved)) << problem_text(problem);
    // A cube that serves three outputs may come back as three cubes when outputs are treated
    // apart, hence the factor.
    ASSERT_LE(solved.on.size(), problem.on.size() * problem.layout.output_count()) << problem_text(problem);
}

/// In slices, so that they run side by side.
class every_function : public testing::TestWithParam<int> {};

// Bit `in` of `table` is the value at input `in`, so the numbers below 2^(2^inputs) are all the
// functions, 65536 of them for four inputs. Each slice takes every fourth table from its own
// start. With no inputs there are just tables 0 and 1, so slices 2 and 3 have nothing to do there.
TEST_P(every_function, of_up_to_four_inputs) {
    minimizer run;
    for (int inputs = 0; inputs <= 4; ++inputs)
        for (unsigned table = GetParam(); table < 1U << (1 << inputs); table += 4)
            ASSERT_NO_FATAL_FAILURE(
                check_all_ways(run, problem_of_function(inputs, 1, [&](unsigned in) { return table >> in; })));
}
// The range must hold as many values as the stride of the table loop, or functions would be missed
// or repeated.
INSTANTIATE_TEST_SUITE_P(minimize, every_function, testing::Range(0, 4));

TEST(minimize, random_functions_with_dont_cares) {
    std::mt19937 random(3);
    minimizer run;
    for (int inputs = 5; inputs <= 12; ++inputs) {
        const cube_layout layout(inputs, {1});
        for (int round = 0; round < 1 << (12 - inputs); ++round) {
            ASSERT_NO_FATAL_FAILURE(check_all_ways(run, random_problem(layout, 20 + round % 5 * 10, 15, random)));

            // Cubes that overlap each other and the don't-cares, with the off-set as the engine works it out.
            pla_record problem(layout);
            problem.on = random_cover(layout, 3 * inputs, 60, random);
            problem.dc = random_cover(layout, round % 4, 60, random);
            problem.off = complement(cube_list(layout, problem.on, problem.dc));
            ASSERT_NO_FATAL_FAILURE(check_all_ways(run, problem));
        }
    }
}

TEST(minimize, every_switch_gives_a_correct_cover_on_every_kind_of_layout) {
    // Each switch has one bit of `setting`: 5, binary 101, turns on the first and the third. The
    // bound of 256 is 2^8 and has to double with each switch added.
    constexpr bool minimizer::*switches[] = {
        &minimizer::expand_once,    &minimizer::skip_sparse_step, &minimizer::repeat_sparse_step,
        &minimizer::simplify_first, &minimizer::unravel_outputs,  &minimizer::extract_essentials,
        &minimizer::shuffle_first,  &minimizer::gasp_all_primes,
    };
    std::mt19937 random(4);
    for (const cube_layout& layout : varied_layouts()) {
        for (unsigned setting = 0; setting < 256; ++setting) {
            // A new run for each setting, since the engine may clear `unravel_outputs` by itself
            // and so spoil a reused one.
            minimizer run;
            for (unsigned i = 0; i < std::size(switches); ++i)
                run.*switches[i] = (setting >> i & 1) != 0;
            pla_record problem(layout);
            problem.on = random_cover(layout, 12, 75, random);
            problem.dc = random_cover(layout, 2, 80, random);
            problem.off = complement(cube_list(layout, problem.on, problem.dc));

            const cover result = minimize(run, problem);
            ASSERT_TRUE(implements(problem, result)) << setting << '\n' << problem_text(problem);
            ASSERT_LE(result.size(), problem.on.size()) << setting << '\n' << problem_text(problem);
        }
    }
}

TEST(minimize, several_outputs_in_any_given_phase) {
    std::mt19937 random(5);
    minimizer run;
    for (int round = 0; round < 64; ++round) {
        const pla_record problem = random_problem(cube_layout(4, {3}), 45, 10, random);
        pla_record given = problem;
        given.phase = problem.layout.full_cube();
        // The low three bits of `round` name the outputs to invert: round 5, binary 101, inverts
        // outputs 0 and 2. Each strategy gets 32 rounds and so meets all eight phases four times.
        for (int output = 0; output < 3; ++output)
            if ((round >> output & 1) != 0)
                given.phase->erase(problem.layout.output_part(output));
        apply_output_phase(given);

        const strategy how = round < 32 ? strategy::heuristic : strategy::exact;
        pla_record single = given;
        minimize_each_output(run, single, how);
        EXPECT_TRUE(implements_with_phase(problem, single)) << problem_text(problem);
        // Outputs driven, added over all cubes, equal the number of cubes: each cube drives one
        // output and none is shared.
        EXPECT_EQ(cover_cost_of(problem.layout, single.on).out, single.on.size());
        minimize_both_phases(run, given, how);
        EXPECT_TRUE(implements_with_phase(problem, given)) << problem_text(problem);
    }
}

TEST(minimize, the_off_set_wins_only_with_fewer_cubes_and_at_least_one) {
    const cube_layout layout(3, {1});
    // An OR of three needs three cubes and its inverse one, so the inverse wins. `1--` against
    // `0--` is a tie and stays as given. The third function is true everywhere; its inverse needs
    // no cube at all, which does not count as a win. The empty on-set cannot be beaten.
    const struct {
        const char* on;
        const char* kept;
        bool true_form;
    } cases[] = {
        {"1-- 1, -1- 1, --1 1", "000 1", false},
        {"1-- 1", "1-- 1", true},
        {"1-- 1, 0-- 1", "--- 1", true},
        {"", "", true},
    };
    for (const auto& each : cases) {
        minimizer run;
        pla_record problem = problem_from_text(layout, each.on);
        minimize_both_phases(run, problem);
        EXPECT_EQ(cover_text(layout, problem.on), each.kept);
        EXPECT_EQ(problem.phase->has(layout.output_part(0)), each.true_form) << each.on;
        EXPECT_TRUE(run.skip_sparse_step);
    }
}

/// The same cubes over more inputs, input i becoming input `places[i]`.
cover spread(const cover& cubes, const cube_layout& wide, const std::vector<int>& places) {
    cover result(wide.part_count());
    for (const set_view cube : cubes) {
        // A full cube leaves the inputs not named in `places` free and the output set. The output
        // of `cube` is not copied, so this serves covers with one output.
        bit_set moved = wide.full_cube();
        for (int i = 0; i < std::ssize(places); ++i)
            set_literal(moved, places[i], literal_of(cube, i));
        result.add(moved);
    }
    return result;
}

TEST(minimize, unused_inputs_and_word_boundaries_change_nothing) {
    // Input i holds parts 2i and 2i+1, so inputs 31 and 32 hold parts 62 to 65, on both sides of a
    // multiple of 64. Each row uses the last input, and its places rise so that the inputs keep
    // their order.
    const std::pair<int, std::vector<int>> spreads[] = {
        {31, {0, 7, 8, 16, 29, 30}},   {32, {0, 7, 8, 16, 30, 31}},       {33, {0, 15, 16, 30, 31, 32}},
        {64, {1, 31, 32, 33, 62, 63}}, {150, {31, 63, 64, 96, 128, 149}},
    };
    std::mt19937 random(6);
    for (int round = 0; round < 40; ++round) {
        pla_record narrow = random_problem(cube_layout(6, {1}), 45, 10, random);
        // Worked out afresh so that both widths get their off-sets from the same routine and can
        // be compared below.
        narrow.off = complement(cube_list(narrow.layout, narrow.on, narrow.dc));

        for (const auto& [inputs, places] : spreads) {
            pla_record wide(cube_layout(inputs, {1}));
            wide.on = spread(narrow.on, wide.layout, places);
            wide.dc = spread(narrow.dc, wide.layout, places);
            wide.off = complement(cube_list(wide.layout, wide.on, wide.dc));
            ASSERT_EQ(wide.off, spread(narrow.off, wide.layout, places)) << inputs << '\n' << problem_text(narrow);
            // The order of REDUCE tells sizes apart only up to 127 parts, so the widest case does without it.
            minimizer narrow_run{.shuffle_first = inputs > 64};
            // Copied before either has worked, so both start with the same switches and at the
            // same turn of REDUCE's two orders.
            minimizer wide_run = narrow_run;
            const cover expected = minimize(narrow_run, narrow);
            const cover result = minimize(wide_run, wide);
            ASSERT_EQ(texts_of(wide.layout, result), texts_of(wide.layout, spread(expected, wide.layout, places)))
                << inputs << '\n'
                << problem_text(narrow);
        }
    }
}

TEST(minimize, parity_needs_half_of_all_minterms) {
    minimizer run;
    for (int inputs = 1; inputs <= 9; ++inputs) {
        // The low bit of the count is the parity. Two inputs of equal parity differ in at least
        // two places, so no minterms merge: three inputs need 001, 010, 100 and 111.
        const pla_record problem = problem_of_function(inputs, 1, [](unsigned in) { return std::popcount(in); });
        EXPECT_EQ(minimize(run, problem).size(), 1 << (inputs - 1));
    }
}

TEST(minimize, the_loop_beats_a_single_pass_and_last_gasp_beats_the_loop) {
    const cube_layout layout(4, {1});
    const auto sizes = [&](const char* on) {
        const pla_record problem = problem_from_text(layout, on);
        minimizer once{.expand_once = true};
        minimizer run;
        // A braced list is evaluated from left to right, so the step counts are read after
        // `minimize(run, problem)` has filled them in.
        const std::vector<int> result{minimize(once, problem).size(), minimize(run, problem).size(),
                                      run.step_totals[step::reduce].calls, run.step_totals[step::gasp_reduce].calls};
        EXPECT_FALSE(once.step_totals.contains(step::reduce));
        return result;
    };
    // A pass that gains is followed by another pass; a last gasp that gains, by a pass and another last gasp.
    EXPECT_THAT(sizes("1000 1, 0010 1, 1010 1, 1110 1, 1001 1, 0101 1, 1101 1, 0011 1, 0111 1"),
                testing::ElementsAre(6, 5, 2, 1));
    // The first last gasp brings five cubes down to four; the second gains nothing and ends the
    // run.
    EXPECT_THAT(sizes("0000 1, 0010 1, 0110 1, 0001 1, 0101 1, 1101 1, 1011 1, 0111 1, 1111 1"),
                testing::ElementsAre(5, 4, 2, 2));
}

// Multiplying before each addition makes the result depend on the order of the cubes too. The
// arithmetic is unsigned and wraps. Just the first word of a cube counts, which is enough for the
// layouts used below: the widest, nine inputs and one output, has 19 parts.
void mix_into(word& fingerprint, const cover& cubes) {
    for (const set_view cube : cubes)
        fingerprint = fingerprint * 1000003 + cube[0];
}

// Which of many equally good covers comes out must not drift, since users have fitted their designs with it. The
// one-output fingerprints were checked against a separate, unoptimised model. The three-output one changed when EXPAND
// stopped lowering inputs for outputs that were already lowered; each of its 40 covers was then checked by brute force
// to be the function, prime and irredundant. The last case has a lifting estimate that wraps. zoltmin hands the engine
// one output at a time, so the case of three outputs guards only the engine's other callers.
TEST(minimize, the_cubes_and_their_order_are_stable) {
    const struct {
        int inputs, outputs, rounds;
        word complements, results;
    } cases[] = {
        {5, 1, 200, 0xad23721b1f57f880, 0xf98de2c94ade8ecf},
        {7, 1, 40, 0xabec341103a170a7, 0x9232bae8286066f8},
        {5, 3, 40, 0x6c6fb3881799a5d1, 0xf0eb8ee963a6a5a0},
        {9, 1, 5, 0xd9d6f13006573ca3, 0xb9199283054bd8e3},
    };
    for (const auto& each : cases) {
        std::mt19937 random(each.inputs * 7 + each.outputs);
        const cube_layout layout(each.inputs, {each.outputs});
        // One run serves all rounds of a case, so REDUCE's turn carries over and the fingerprint
        // depends on the order of the rounds.
        minimizer run{.skip_sparse_step = true};
        word complements = 0;
        word results = 0;
        for (int round = 0; round < each.rounds; ++round) {
            pla_record problem = random_problem(layout, 45 + round % 4 * 10, round % 3 * 8, random);
            // Odd rounds swap in other cubes, but `random_problem` has been drawn even then. The
            // numbers it uses up belong to the sequence that the fingerprints rest on.
            if (round % 2 != 0) {
                problem.on = random_cover(layout, 4 * each.inputs, 65, random);
                problem.dc = random_cover(layout, round % 4, 65, random);
            }
            problem.off = complement(cube_list(layout, problem.on, problem.dc));
            mix_into(complements, problem.off);
            mix_into(results, minimize(run, problem));
        }
        EXPECT_EQ(complements, each.complements) << each.inputs;
        EXPECT_EQ(results, each.results) << each.inputs;
    }
}

TEST(minimize, starts_again_without_unravelling_when_that_added_cubes) {
    // Three of the five cubes feed both outputs, so unravelling starts from 3 * 2 + 2 = 8 cubes.
    const pla_record problem = problem_from_text(cube_layout(3, {2}), "10- 11, -01 11, 1-1 11, 01- 01, -10 10");
    minimizer run{.expand_once = true, .unravel_outputs = true};
    EXPECT_EQ(minimize(run, problem).size(), 5);
    EXPECT_FALSE(run.unravel_outputs);
}

TEST(minimize, tracing_everything_changes_no_result) {
    std::mt19937 random(11);
    std::ostringstream out;
    for (int round = 0; round < 6; ++round) {
        const pla_record problem = random_problem(cube_layout(5, {2}), 50, 5, random);
        const auto solve = [&](const tracer& trace) {
            minimizer run{.extract_essentials = true, .simplify_first = true, .gasp_all_primes = round > 3};
            run.trace = trace;
            pla_record pla = problem;
            pla.off = complement(cube_list(pla.layout, pla.on, pla.dc), trace);
            minimize_both_phases(run, pla);
            return pla.on;
        };
        EXPECT_EQ(solve({~0U, true, true, true, &out}), solve({}));
    }
    // `out` gathers all six rounds, so a line need appear in just one. Without this check, equal
    // results might mean that nothing was traced.
    for (const char* line :
         {"\nCOMPLEMENT[0]: ord(T)=", "exit SIMPLIFY[0]", "\nESSENTIAL: ", "(covered 1)\n", "\nEXPAND1_GASP:    \t",
          "\nREDUCE: ", "\nSCCC[0]: result is ", "exit TAUTOLOGY[0]: TRUE\n", "exit FIND_TAUTOLOGY[0]: table is ",
          "\n# IRRED: F=", "\n# EXACT_MINCOV[", "\n# ADJUST     \tCost is c=", "\n# MINIMIZE-NEG(1)\tTime was "})
        EXPECT_NE(out.str().find(line), std::string::npos) << line;
}

TEST(minimize, void_cubes_add_nothing) {
    const cube_layout layout(3, {1});
    // A `?` is an input that allows neither value, so its cube holds no point and must vanish,
    // whether or not other cubes remain.
    for (const auto& [on, expected] : {std::pair("11? 1, 11- 1", "11- 1"), {"1-? 1, 1-- 1", "1-- 1"}, {"?-- 1", ""}}) {
        minimizer run;
        EXPECT_EQ(cover_text(layout, minimize(run, problem_from_text(layout, on))), expected);
    }

    // Its distance of 2 from the off-set would let this void cube grow into "--0".
    pla_record problem = problem_from_text(layout, "1-? 1");
    problem.dc = cover_from_text(layout, "1-- 1");
    problem.off = cover_from_text(layout, "0-- 1");
    minimizer run;
    EXPECT_EQ(cover_text(layout, minimize(run, problem)), "");
}

TEST(minimize, an_on_set_that_meets_the_off_set_is_refused) {
    pla_record problem = problem_from_text(cube_layout(2, {1}), "1- 1");
    problem.off = cover_from_text(problem.layout, "-1 1");
    minimizer run;
    EXPECT_EQ(failure_of([&] { minimize(run, problem); }), "ON-set and OFF-set are not orthogonal");
}

TEST(minimize, twelve_disjoint_pairs_pass_the_size_guard_and_thirteen_do_not) {
    pla_record twelve = sum_of_pairs(12);
    // Each cube of the complement picks one input of each pair to be zero, which makes 2^12 = 4096
    // cubes. A thirteenth pair doubles that to 8192.
    twelve.off = complement(cube_list(twelve.layout, twelve.on));
    twelve.phase = twelve.layout.full_cube();
    apply_output_phase(twelve);
    minimizer run;
    EXPECT_EQ(twelve.off.size(), 4096);
    EXPECT_EQ(texts_of(twelve.layout, minimize(run, twelve)), texts_of(twelve.layout, twelve.on));

    const pla_record thirteen = sum_of_pairs(13);
    EXPECT_THROW(complement(cube_list(thirteen.layout, thirteen.on)), cover_too_large);
}

} // namespace
} // namespace zolt::engine
