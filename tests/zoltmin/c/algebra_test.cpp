// Complement, containment, products, differences and primes, against truth tables.
#include "tests/zoltmin/c/engine_fixtures.hpp"
#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/expand.hpp"
#include "zoltmin/c/merge_halves.hpp"
#include "zoltmin/c/primes.hpp"
#include "zoltmin/c/reduce.hpp"
#include "zoltmin/c/sharp.hpp"
#include "zoltmin/c/simplify.hpp"
#include "zoltmin/c/tautology.hpp"

namespace zolt::engine {
namespace {

/// Calls `check` with pairs of random covers, from empty to crowded.
template <class Check>
void for_random_covers(const std::vector<cube_layout>& layouts, int rounds, Check check) {
    // The seed is constant, so each run tests the same covers and a failure can be repeated.
    std::mt19937 random(1);
    for (const cube_layout& layout : layouts) {
        // The rounds end at the first failure, and the layouts that follow run no round, so the
        // output holds one traced pair instead of hundreds.
        for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
            // This runs from 25 to 85 in steps of ten. Its period of 7 shares no factor with the
            // periods 23 and 6 of the sizes below, so a combination of the three comes back only
            // after 966 rounds.
            const int restricted = 25 + round % 7 * 10;
            const cover a = random_cover(layout, round % 23, restricted, random);
            const cover b = random_cover(layout, round % 6, restricted, random);
            SCOPED_TRACE("a: " + cover_text(layout, a) + "\nb: " + cover_text(layout, b));
            check(layout, a, b);
        }
    }
}

// Tidy means that no cube lies within another, that larger cubes come first, and that cubes of
// equal size descend as numbers. Testing only whether the later cube lies within the earlier one
// is enough: an earlier cube is at least as large, so it can lie within a later one only if the
// two are equal, and the first test catches equal cubes too.
bool is_tidy(const cover& cubes) {
    for (int i = 0; i < cubes.size(); ++i)
        for (int j = i + 1; j < cubes.size(); ++j)
            if (setp_subset(cubes[j], cubes[i]) || set_count(cubes[j]) > set_count(cubes[i]) ||
                (set_count(cubes[j]) == set_count(cubes[i]) && cubes[j] > cubes[i]))
                return false;
    return true;
}

// Looks at each unordered pair once. A cover of no cubes or of one is disjoint.
bool is_disjoint(const cube_layout& layout, const cover& cubes) {
    for (int i = 0; i < cubes.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (cubes_intersect(layout, cubes[i], cubes[j]))
                return false;
    return true;
}

TEST(algebra, complement_and_simplify_match_the_truth_table) {
    for_random_covers(varied_layouts(), 200, [](const cube_layout& layout, const cover& a, const cover& b) {
        const point_set inside = point_union(points_of(layout, a), points_of(layout, b));
        // A list built from two covers stands for their union, so the expected points are those in
        // neither. Only points are compared here, because the same complement can be written with
        // different cubes.
        EXPECT_EQ(points_of(layout, complement(cube_list(layout, a, b))), point_complement(inside));

        const cover simplified = simplify(cube_list(layout, a, b));
        EXPECT_EQ(points_of(layout, simplified), inside);
        // Simplifying may leave the cover as it is, but must not make it longer.
        EXPECT_LE(simplified.size(), a.size() + b.size());

        // The combined call has to return the very cubes that simplify returns, in the same order.
        // Its complement is held to the right points only.
        const simplified_pair both = simplify_complement(cube_list(layout, a, b));
        EXPECT_EQ(both.simplified, simplified);
        EXPECT_EQ(points_of(layout, both.complement), point_complement(inside));
    });
}

TEST(algebra, containment_and_reduction_match_the_truth_table) {
    for_random_covers(varied_layouts(), 200, [](const cube_layout& layout, const cover& a, const cover& b) {
        const point_set outside = point_complement(points_of(layout, a));
        // The empty set is built with the same number of points as the others, so that equality
        // with it means that no point is left.
        const point_set nothing(outside.size());
        EXPECT_EQ(tautology(cube_list(layout, a)), outside == nothing);

        const cube_list list(layout, a);
        for (const set_view cube : b) {
            // These are the points of the cube that the cover misses. The cube is covered exactly
            // when there are none, which also holds for a cube without points.
            const point_set own = point_intersection(points_of_cube(layout, cube), outside);
            EXPECT_EQ(cube_covered_by_list(list, cube), own == nothing);

            // The reduction holds a part exactly when one of the cube's own points needs it.
            const bit_set reduced = reduce_one_cube(list, cube);
            for (int part = 0; part < layout.part_count(); ++part) {
                // The full cube without one part holds just the points that do not use that part.
                // If all own points lie in it, the reduction can drop the part. With no own points
                // this is true for each part, so a covered cube must reduce to the empty set.
                bit_set without = layout.full_cube();
                without.erase(part);
                EXPECT_EQ(reduced.has(part), !points_within(own, points_of_cube(layout, without))) << part;
            }
        }
    });
}

TEST(algebra, products_and_differences_match_the_truth_table) {
    for_random_covers(varied_layouts(), 100, [](const cube_layout& layout, const cover& a, const cover& b) {
        const point_set in_a = points_of(layout, a);
        const point_set in_b = points_of(layout, b);
        // The product is checked as it comes back, so cover_intersect itself has to drop contained
        // cubes and sort the rest.
        const cover product = cover_intersect(layout, a, b);
        EXPECT_EQ(points_of(layout, product), point_intersection(in_a, in_b));
        EXPECT_TRUE(is_tidy(product));

        // Both operands are tidied before the union, and the result must be tidy without another
        // pass.
        const cover sum = cover_union(cover_remove_contained(a), cover_remove_contained(b));
        EXPECT_EQ(points_of(layout, sum), point_union(in_a, in_b));
        EXPECT_TRUE(is_tidy(sum));
        // Merging along the last variable may join or rewrite cubes, so just the points are
        // compared.
        EXPECT_EQ(points_of(layout, merge_across_var(layout, a, layout.num_vars() - 1)), in_a);

        const point_set difference = point_intersection(in_a, point_complement(in_b));
        const cover sharp = cover_sharp(layout, a, b);
        EXPECT_EQ(points_of(layout, sharp), difference);
        EXPECT_TRUE(is_tidy(sharp));

        // The disjoint form of the first cover is the input of the disjoint difference. Taking
        // points away cannot make two of its cubes meet, so an overlap in the result could only
        // come from the pieces of a single cube.
        const cover disjoint = cover_make_disjoint(layout, a);
        const cover disjoint_difference = cover_dsharp(layout, disjoint, b);
        EXPECT_EQ(points_of(layout, disjoint), in_a);
        EXPECT_EQ(points_of(layout, disjoint_difference), difference);
        EXPECT_TRUE(is_disjoint(layout, disjoint) && is_disjoint(layout, disjoint_difference));
    });
}

TEST(algebra, a_product_of_several_batches_is_the_tidy_product) {
    std::mt19937 random(2);
    const cube_layout layout(12, {1});
    const cover a = random_cover(layout, 70, 30, random);
    const cover b = random_cover(layout, 60, 30, random);
    // The expected product is built pair by pair and tidied once at the end. Pairs that do not
    // meet are left out, as their intersection would be a void cube.
    cover products(layout.part_count());
    for (const set_view x : a)
        for (const set_view y : b)
            if (cubes_intersect(layout, x, y))
                products.add(x & y);
    // There are 70 * 60 = 4200 pairs. The count is checked first, because a small product would
    // not put the batches to the test.
    ASSERT_GT(products.size(), 1500);
    EXPECT_EQ(cover_intersect(layout, a, b), cover_remove_contained(products));
}

// Checks two generators against the primes found by trial: one works from the cover and gives all
// primes, the other starts from a cube and the OFF-set and gives the primes that hold this cube.
void expect_exactly_the_primes(const cube_layout& layout, const cover& cubes) {
    const point_set inside = points_of(layout, cubes);
    const std::vector<bit_set> primes = primes_by_trial(layout, inside);
    EXPECT_EQ(texts_of(layout, all_prime_cubes(cube_list(layout, cubes))), texts_of(layout, primes));

    const cover off = complement(cube_list(layout, cubes));
    const pla_record points = problem_of_points(layout, [&](int i) { return inside[i] ? truth::on : truth::off; });
    for (const set_view point : points.on) {
        // The primes expected around a point are those that contain it, so the others are erased
        // from a fresh copy for each point.
        std::vector<bit_set> around = primes;
        std::erase_if(around, [&](set_view prime) { return !setp_subset(point, prime); });
        EXPECT_EQ(texts_of(layout, cover_all_primes(layout, cover_of_cube(layout, point), off)),
                  texts_of(layout, around));
    }
}

/// Cubes in which every variable takes any set of its parts, as a cube that drives several outputs does.
cover cover_of_any_parts(const cube_layout& layout, int count, std::mt19937& random) {
    cover cubes(layout.part_count());
    for (int i = 0; i < count; ++i) {
        bit_set cube = layout.empty_cube();
        for (const variable& var : layout.vars()) {
            // The mask runs from 1 to 2^n - 1 for n parts. It is never 0, which would leave the
            // variable empty and the cube void. With three parts, a mask of 5 inserts the first
            // and the third. The shift needs fewer parts than an unsigned has bits.
            const unsigned parts = 1 + random() % ((1U << var.part_count) - 1);
            for (int value = 0; value < var.part_count; ++value)
                if ((parts >> value & 1) != 0)
                    cube.insert(var.first_part + value);
        }
        cubes.add(cube);
    }
    return cubes;
}

TEST(algebra, both_generators_find_exactly_the_primes) {
    // The second cover of each pair is not used; the primes are those of the first alone.
    for_random_covers(tiny_layouts(), 100, [](const cube_layout& layout, const cover& a, const cover&) {
        expect_exactly_the_primes(layout, a);
    });

    // With an output that no cube drives, the outputs are split where that output is already out of the problem.
    const cube_layout three_outputs(2, {3});
    // The middle output is the one that no cube drives.
    expect_exactly_the_primes(three_outputs, cover_from_text(three_outputs, "01 101, 0- 001, -0 100"));
    std::mt19937 random(6);
    for (const cube_layout& layout : {three_outputs, cube_layout(3, {3}), cube_layout(1, {3, 3})}) {
        for (int round = 0; round < 300 && !testing::Test::HasFailure(); ++round) {
            // Two to five cubes a round.
            const cover cubes = cover_of_any_parts(layout, 2 + round % 4, random);
            SCOPED_TRACE(cover_text(layout, cubes));
            expect_exactly_the_primes(layout, cubes);
        }
    }
}

TEST(algebra, an_output_that_is_ruled_out_anyway_costs_no_literal) {
    const cube_layout layout(2, {3});
    // The third output is OFF at 11, so no prime around 11 can contain it. The cube 0- 011
    // therefore matters only for the second output, where it and -0 010 force both inputs to 1 and
    // give 11 110. The first output has no OFF-set and expands to -- 100. A literal taken against
    // 0- on behalf of the third output would spoil that.
    const cover off = cover_from_text(layout, "11 001, 0- 011, -0 010");
    EXPECT_THAT(texts_of(layout, cover_all_primes(layout, cover_from_text(layout, "11 100"), off)),
                testing::ElementsAre("-- 100", "11 110"));
}

TEST(algebra, complement_keeps_its_order_and_is_not_tidied) {
    const cube_layout layout(4, {1});
    // In the case 01--, 1-1- the first variable appears with both values. Its 0 half leaves b,
    // whose complement gives 00--, and its 1 half leaves c, which gives 1-0-. In 011-, 11-1 the
    // shared b is taken out first, the halves give 0-0- and 1--0, and -0-- follows for b itself.
    const struct {
        const char* cubes;
        const char* expected;
    } cases[] = {
        {"", "---- 1"},
        {"0--- 1, 1--- 1", ""},
        {"10-1 1", "0--- 1, -1-- 1, ---0 1"},                 // in the order of the variables
        {"11-- 1, 1-1- 1", "-00- 1, 0--- 1"},                 // the common literal comes last
        {"11-- 1, --11 1", "0-0- 1, -00- 1, 0--0 1, -0-0 1"}, // unate: ascending as sets of variables
        {"01-- 1, 1-1- 1", "00-- 1, 1-0- 1"},                 // the value-0 half first
        {"011- 1, 11-1 1", "0-0- 1, 1--0 1, -0-- 1"},
        {"?1-- 1, 1--- 1", "0--- 1"}, // a void cube covers nothing
    };
    for (const auto& each : cases) {
        const cover cubes = cover_from_text(layout, each.cubes);
        // The texts are compared, not the points, so a complement with the right points in another
        // order or with merged cubes fails.
        EXPECT_EQ(cover_text(layout, complement(cube_list(layout, cubes))), each.expected) << each.cubes;
    }
}

TEST(algebra, each_lifting_stretches_what_it_can_see_to_be_safe) {
    // With a = 1 the complement is b' + c', here in two pieces of which neither alone holds the other half's b'.
    const cube_layout layout(3, {1});
    const cover on = cover_from_text(layout, "01- 1, 111 1");
    // The split is on variable 0, with the cubes of its 0 half and its 1 half.
    const binate_split split{0, cube_from_text(layout, "0-- 1"), cube_from_text(layout, "1-- 1")};
    const auto merged = [&](const char* left, lifting mode) {
        return cover_text(layout, compl_merge(cube_list(layout, on), cover_from_text(layout, left),
                                              cover_from_text(layout, "-01 1, --0 1"), split, mode, {}));
    };
    // Without lifting, each cube keeps the literal of the half it came from.
    EXPECT_EQ(merged("-0- 1", lifting::none), "00- 1, 101 1, 1-0 1");
    // -01 lies within -0- of the other half, so it loses its literal. -0- lies within neither -01
    // nor --0 and keeps its own.
    EXPECT_EQ(merged("-0- 1", lifting::by_other_half), "00- 1, -01 1, 1-0 1");
    // Against the ON-set, -0- meets neither 01- nor 111, so it can lose its literal as well. --0
    // would meet 01- at the point 010, so it stays 1-0.
    EXPECT_EQ(merged("-0- 1", lifting::against_onset), "-0- 1, -01 1, 1-0 1");
    EXPECT_EQ(merged("-0- 1", lifting::forced_parts), "-0- 1, -01 1, 1-0 1");
    // In the 0 half, -1- becomes 01-, which is a cube of the ON-set. A half that overlaps the
    // ON-set is reported as an error instead of being merged.
    EXPECT_EQ(failure_of([&] { merged("-1- 1", lifting::forced_parts); }),
              "compl: ON-set and OFF-set are not orthogonal");
}

TEST(algebra, a_cube_does_not_cover_itself_but_a_void_one_is_always_covered) {
    const cube_layout layout(2, {1});
    const std::vector<bit_set> cubes{cube_from_text(layout, "1- 1"), cube_from_text(layout, "?0 1")};
    const cube_list list(layout, cubes);
    // The list leaves out its own member, which it tells by where the cube is stored and not by
    // its value: the copy on the next line is equal, yet it is covered by the original.
    EXPECT_FALSE(cube_covered_by_list(list, cubes[0]));
    EXPECT_TRUE(cube_covered_by_list(list, bit_set(cubes[0])));
    // Even a list without cubes covers a void cube, since there is no point to cover.
    EXPECT_TRUE(cube_covered_by_list(cube_list(layout), cubes[1]));
}

TEST(algebra, a_large_unate_cover_with_a_small_complement) {
    // Five sums of four inputs, multiplied out. Every column total is 65,536.
    const cube_layout layout(20, {1});
    // The full cube is the neutral element of the product, so the first round yields the first sum
    // itself.
    cover product = cover_of_cube(layout, layout.full_cube());
    for (int factor = 0; factor < 5; ++factor) {
        cover sum(layout.part_count());
        for (int i = 0; i < 4; ++i) {
            bit_set cube = layout.full_cube();
            set_literal(cube, 4 * factor + i, literal::one);
            sum.add(cube);
        }
        product = cover_intersect(layout, product, sum);
    }
    // Each cube picks one of four inputs from each of five sums, which gives 4^5 = 1024 cubes,
    // none within another.
    ASSERT_EQ(product.size(), 1024);
    // The product is 0 exactly when one of the sums is 0, that is when its four inputs are all 0,
    // so five cubes are enough.
    EXPECT_EQ(cover_text(layout, complement(cube_list(layout, product))),
              "0000---------------- 1, ----0000------------ 1, --------0000-------- 1, ------------0000---- 1, "
              "----------------0000 1");
}

} // namespace
} // namespace zolt::engine
