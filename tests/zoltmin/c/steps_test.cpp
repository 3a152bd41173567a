// The steps of the loop one at a time, and the exact minimum.
#include "tests/support/workspace.hpp"
#include "tests/zoltmin/c/engine_fixtures.hpp"
#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/essentials.hpp"
#include "zoltmin/c/exact.hpp"
#include "zoltmin/c/expand.hpp"
#include "zoltmin/c/irredundant.hpp"
#include "zoltmin/c/last_gasp.hpp"
#include "zoltmin/c/reduce.hpp"
#include "zoltmin/c/sparsify.hpp"

#include <sstream>

namespace zolt::engine {
namespace {

// Calls the steps of the loop and the exact minimiser directly, without the loop that chains them.
// Small covers worked by hand pin down which cube gives way and in what order cubes come out.
// Random problems are held against brute force: `part_to_grow_by` tries each single enlargement,
// while `for_tiny_problems` finds the primes by trial and hands them to the checks of essentials
// and of least cost. Flags on cubes and state in the `minimizer` affect the outcome, so some tests
// set or reuse them on purpose.
TEST(expand, grows_towards_other_cubes_and_leaves_known_primes_alone) {
    const cube_layout layout(3, {1});
    const cover off = cover_from_text(layout, "111 1");
    const minimizer run;
    const auto expanded = [&](const cover& cubes) { return cover_text(layout, expand(run, layout, cubes, off)); };

    EXPECT_EQ(expanded(cover_from_text(layout, "000 1")), "--0 1") << "alone, it keeps its last literal";
    // Of the three ways for 000 to grow clear of 111, namely 0--, -0- and --0, just the first
    // takes in 011.
    cover cubes = cover_from_text(layout, "000 1, 011 1");
    EXPECT_EQ(expanded(cubes), "0-- 1");
    // Once marked prime, 011 is neither grown nor a target, so 000 grows as if alone and both
    // cubes stay.
    cubes.flags(1).prime = true;
    EXPECT_EQ(expanded(cubes), "--0 1, 011 1");
}

TEST(expand, reaches_a_prime_when_the_covering_problem_is_too_large_to_solve) {
    // The off-set is every point with five ones or more among twelve inputs, as 792 cubes.
    const cube_layout layout(12, {1});
    cover off(layout.part_count());
    for (unsigned ones = 0; ones < 1U << 12; ++ones) {
        bit_set cube = layout.full_cube();
        for (int i = 0; i < 12; ++i)
            set_literal(cube, i, (ones >> i & 1) != 0 ? literal::one : literal::any);
        if (std::popcount(ones) == 5)
            off.add(cube);
    }
    const cover grown = expand({}, layout, cover_from_text(layout, "000000000000 1"), off);
    // Eight zeros leave four inputs free, so at most four ones; freeing a fifth would let in a
    // point with five. Any prime around the starting point thus has eight literals, whichever
    // inputs are chosen.
    EXPECT_EQ(cover_cost_of(layout, grown).in, 8);
    EXPECT_EQ(literal_of(grown[0], 0), literal::any) << "the lowest free part goes first";
}

/// The first part that `cube` could still take, among `parts`, without meeting the off-set; -1 when it is prime.
int part_to_grow_by(const cube_layout& layout, set_view cube, set_view parts, const cover& off) {
    // One part at a time is enough: if some larger cube stayed clear of the off-set, so would each
    // cube between it and this one.
    for (int part = 0; part < layout.part_count(); ++part) {
        if (cube.has(part) || !parts.has(part))
            continue;
        bit_set grown(cube);
        grown.insert(part);
        bool blocked = false;
        for (const set_view blocker : off)
            blocked = blocked || cubes_intersect(layout, grown, blocker);
        if (!blocked)
            return part;
    }
    return -1;
}

TEST(expand, gives_cubes_that_cannot_grow) {
    // With three outputs or more, a blocker can hold an output that the cube has already ruled out. Keeping that one
    // out costs nothing, and no input need be given up for the blocker.
    const cube_layout layout(4, {3});
    const cover on = cover_from_text(layout, "1-10 101, 1000 001, 1-00 010, -0-1 001");
    const cover off = complement(cube_list(layout, on));
    // For the third output, 1000 comes from the second cube, 1010 from the first, and 1001 and
    // 1011 from the fourth, so 1000 may grow into 10--.
    EXPECT_THAT(texts_of(layout, expand({}, layout, on, off)), testing::Contains("10-- 001"));

    std::mt19937 random(12);
    for (const cube_layout& each : {cube_layout(5, {1}), layout, cube_layout(2, {3, 3})}) {
        for (int round = 0; round < 50 && !testing::Test::HasFailure(); ++round) {
            const pla_record problem = random_problem(each, 30 + round % 4 * 10, round % 3 * 10, random);
            SCOPED_TRACE(problem_text(problem));
            for (const raising which : {raising::all_parts, raising::inputs_only}) {
                const set_view parts = which == raising::all_parts ? each.full_cube() : each.binary_vars_mask();
                for (const set_view cube : expand({}, each, problem.on, problem.off, which))
                    EXPECT_EQ(part_to_grow_by(each, cube, parts, problem.off), -1) << cube_text(each, cube);
            }
        }
    }
}

TEST(irredundant, keeps_the_order_and_the_later_of_two_equal_cubes) {
    const cube_layout layout(3, {1});
    const cover cubes = cover_from_text(layout, "11- 1, -11 1, 0-1 1, 11- 1, 000 1");
    const cover kept = irredundant(layout, cubes, cover_from_text(layout, "-00 1"));
    // 000 falls to the don't-care -00. The cube -11 is made up of 011 from 0-1 and 111 from 11-.
    // One copy of 11- has to stay for 110.
    EXPECT_EQ(cover_text(layout, kept), "0-1 1, 11- 1");
    // Among the given cubes 0-1 alone holds 001, so it is relatively essential. 110 lies in both
    // copies of 11-, so neither copy is, though one is kept.
    EXPECT_TRUE(kept.flags(0).rel_essential);
    EXPECT_FALSE(kept.flags(1).rel_essential);
}

TEST(reduce, takes_its_two_orders_by_turns_for_the_whole_run) {
    // Whichever of the first two cubes comes first gives up the point they share.
    const cube_layout layout(4, {1});
    const cover cubes = cover_from_text(layout, "11-- 1, 1-1- 1, 0010 1, 0011 1");
    const cover no_dc(layout.part_count());
    // The turn is kept in the run, so one run has to serve all four calls: the first and third
    // agree, as do the second and fourth.
    minimizer run;
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(cover_text(layout, reduce(run, layout, cubes, no_dc)), "110- 1, 1-1- 1, 0011 1, 0010 1");
        EXPECT_EQ(cover_text(layout, reduce(run, layout, cubes, no_dc)), "101- 1, 11-- 1, 0011 1, 0010 1");
    }
}

TEST(sparsify, drops_needless_outputs_and_then_widens_the_inputs) {
    const cube_layout layout(2, {2});
    const cover cubes = cover_from_text(layout, "11 11, -1 01, 10 10");
    const cover off = complement(cube_list(layout, cubes));
    minimizer run;
    const cover sparse = sparsify(run, layout, cubes, cover(layout.part_count()), off);
    // For the second output 11 already lies in -1, so the first cube drops that output. It is then
    // free to widen from 11 to 1-, which takes in 10.
    EXPECT_THAT(texts_of(layout, sparse), testing::ElementsAre("-1 01", "1- 10"));
}

TEST(sparsify, leaves_an_input_whole_where_a_cube_does_not_depend_on_it) {
    // A symbolic input of three values, whose first value the second cube answers for. A cube that allows every value
    // needs no connection to the input and keeps them all, and then covers the second cube. One that allows two values
    // loses the first.
    const cube_layout layout(1, {3, 1});
    const cover no_dc(layout.part_count());
    const auto thinned = [&](const char* cubes) {
        return cover_text(layout, sparse_reduce(layout, cover_from_text(layout, cubes), no_dc));
    };
    EXPECT_EQ(thinned("- 111 1, - 100 1"), "- 111 1");
    EXPECT_EQ(thinned("- 110 1, - 100 1"), "- 010 1, - 100 1");
}

TEST(last_gasp, reduces_each_cube_against_the_others_as_they_stand) {
    // 00- and 0-1 share 001, and each gives it up; 11- has only points of its own, so it stays prime and no pair is
    // tried towards it.
    const cube_layout layout(3, {1});
    cover cubes = cover_from_text(layout, "00- 1, 0-1 1, 11- 1");
    for (int i = 0; i < cubes.size(); ++i)
        cubes.flags(i) = {.prime = true, .nonessential = i == 2};
    const cover no_dc(layout.part_count());
    const cover reduced = reduce_gasp(layout, cubes, no_dc);
    // Both cubes give up 001, so the result no longer covers it. REDUCE, which takes cubes in
    // turn, would leave it to one of them.
    EXPECT_EQ(cover_text(layout, reduced), "000 1, 011 1, 11- 1");
    EXPECT_THAT((std::vector{reduced.flags(0).prime, reduced.flags(1).prime, reduced.flags(2).prime}),
                testing::ElementsAre(false, false, true));
    EXPECT_TRUE(reduced.flags(2).nonessential);

    // 00- lies inside 0--, so nothing would be left of it. The step expects each cube to have a
    // point of its own.
    EXPECT_EQ(failure_of([&] { reduce_gasp(layout, cover_from_text(layout, "0-- 1, 00- 1"), no_dc); }),
              "empty reduction in reduce_gasp, shouldn't happen");
}

template <class Check>
void for_tiny_problems(int rounds, Check check) {
    std::mt19937 random(9);
    for (const cube_layout& layout : tiny_layouts()) {
        for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
            const pla_record problem = random_problem(layout, 55, round % 2 * 15, random);
            SCOPED_TRACE(problem_text(problem));
            // Everything outside the off-set may be covered, so these are the primes of the on-set
            // and don't-cares together.
            check(problem, primes_by_trial(layout, point_complement(points_of(layout, problem.off))));
        }
    }
}

TEST(essentials, are_the_primes_with_a_point_in_no_other_prime) {
    for_tiny_problems(60, [](const pla_record& problem, const std::vector<bit_set>& primes) {
        const cube_layout& layout = problem.layout;
        std::vector<bit_set> expected;
        for (const set_view point : problem.on) {
            const auto holds = [&](set_view prime) { return setp_subset(point, prime); };
            // Each point of the on-set lies in some prime, so the search finds one and its result
            // can be dereferenced.
            const bit_set& first = *std::find_if(primes.begin(), primes.end(), holds);
            if (std::count_if(primes.begin(), primes.end(), holds) == 1 &&
                std::count(expected.begin(), expected.end(), first) == 0)
                expected.push_back(first);
        }

        cover cubes(layout.part_count());
        for (const set_view prime : primes)
            cubes.add(prime);
        cubes = irredundant(layout, cubes, problem.dc);
        const int before = cubes.size();
        // The call moves what it finds out of `cubes` and into `dc`, so it gets a copy, and both
        // sides of the move are checked below.
        cover dc = problem.dc;
        const cover found = essential_primes(layout, cubes, dc);
        EXPECT_EQ(texts_of(layout, found), texts_of(layout, expected));
        EXPECT_EQ(cubes.size() + found.size(), before);
        EXPECT_EQ(dc, set_array_join(problem.dc, found));
    });
}

/// The least cost at which primes cover the points, by trying each prime that holds the first point.
template <class Cost>
int least_cost(const std::vector<set_view>& points, const std::vector<bit_set>& primes, Cost cost_of) {
    // 1000 stands for no cover found yet and has to exceed any real cost; with no points left the
    // cost is 0.
    int least = points.empty() ? 0 : 1000;
    // Some prime of a cover must hold the first point, so trying each of those and solving for the
    // remaining points misses no cover. Each step removes at least that point, so the recursion
    // ends, but the work grows fast and needs tiny layouts.
    for (const bit_set& prime : primes) {
        if (points.empty() || !setp_subset(points.front(), prime))
            continue;
        std::vector<set_view> rest = points;
        std::erase_if(rest, [&](set_view point) { return setp_subset(point, prime); });
        least = std::min(least, cost_of(prime) + least_cost(rest, primes, cost_of));
    }
    return least;
}

TEST(exact, finds_the_fewest_cubes_or_the_fewest_literals) {
    for_tiny_problems(40, [](const pla_record& problem, const std::vector<bit_set>& primes) {
        const cube_layout& layout = problem.layout;
        std::vector<set_view> points;
        for (const set_view point : problem.on)
            points.push_back(point);
        minimizer run;

        const cover few = exact_minimization(run, layout, problem.on, problem.dc, &problem.off);
        EXPECT_TRUE(implements(problem, few));
        EXPECT_EQ(few.size(), least_cost(points, primes, [](set_view) { return 1; }));

        // A literal is a part that the cube lacks: `1--- 1` has eight of its layout's nine parts
        // and costs 1. Outputs not driven count in the same way.
        const auto literals = [&](set_view cube) { return layout.part_count() - set_count(cube); };
        const cover light =
            exact_minimization(run, layout, problem.on, problem.dc, nullptr, {.goal = exact_goal::fewest_literals});
        int total = 0;
        for (const set_view cube : light)
            total += literals(cube);
        EXPECT_TRUE(implements(problem, light));
        EXPECT_EQ(total, least_cost(points, primes, literals));
    });
}

TEST(exact, dumps_its_primes_and_its_table) {
    const cube_layout layout(3, {1});
    const cover on = cover_from_text(layout, "00- 1, -11 1, 110 1");
    // The primes are 00-, 11-, 0-1 and -11. 000 needs the first and 110 the second, which leaves
    // 011 to either of the other two.
    const std::string primes = ".i 3\n.o 1\n# Essential primes are\n11- 1\n00- 1\n# Totally redundant primes are\n"
                               "# Partially redundant primes are\n";
    std::ostringstream out;
    minimizer run{.trace = {.stream = &out}};
    run.trace.enable(trace_bit::exact);
    const cover no_dc(layout.part_count());
    exact_minimization(run, layout, on, no_dc, nullptr);
    EXPECT_THAT(out.str(), testing::HasSubstr("cover size = 1 elements\n"));
    // Primes are numbered from 0 in the order listed: 11-, 00-, 0-1, -11. The table's single row,
    // 0, is for the point 011, which columns 2 and 3 cover.
    EXPECT_THAT(out.str(), testing::EndsWith(primes + "0-1 1\n-11 1\n0 2\n0 3\n"));

    const workspace folder;
    run.dump_name = folder.path("f");
    exact_minimization(run, layout, on, no_dc, nullptr);
    EXPECT_THAT(folder.read("f.primes"), testing::StartsWith(primes));
    EXPECT_EQ(folder.read("f.pi"), "0 2\n0 3\n");
}

} // namespace
} // namespace zolt::engine
