// Layouts, the size guard, and the orders and choices that shape the written equations.
#include "tests/zoltmin/c/engine_fixtures.hpp"
#include "zoltmin/c/cover_cost.hpp"
#include "zoltmin/c/cover_order.hpp"
#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/set_columns.hpp"
#include "zoltmin/c/set_text.hpp"
#include "zoltmin/c/unravel.hpp"

#include <sstream>

namespace zolt::engine {
namespace {

// Runs the work and returns the size that the guard reports, or 0 if nothing was refused. Other
// exceptions pass through and fail the test.
template <class Work>
std::int64_t bytes_refused(Work work) {
    try {
        work();
    } catch (const cover_too_large& refusal) {
        return refusal.bytes();
    }
    return 0;
}

TEST(set_array, the_guard_refuses_64_kilobytes_by_its_own_measure) {
    // The refused sizes come to 8 bytes a set for 17 bits, 6 for 16 and 22 for 129: two bytes for
    // each started group of 16 bits, and four more. So 10922 sets of 16 bits make 65532 bytes and
    // pass, while 10923 make 65538 and do not.
    const struct {
        int bits;
        int capacity;
        std::int64_t refused;
    } cases[] = {{17, 8191, 0},      {17, 8192, 65536}, {16, 10922, 0},
                 {16, 10923, 65538}, {129, 2978, 0},    {129, 2979, 65538}};
    for (const auto& each : cases)
        EXPECT_EQ(bytes_refused([&] { set_array(each.bits, each.capacity); }), each.refused) << each.capacity;

    set_array family(32);
    const auto fill = [&] {
        // The loop has no end of its own; the refusal thrown by add ends it.
        while (true)
            family.add(bit_set(32));
    };
    EXPECT_EQ(bytes_refused(fill), 8200 * 8) << "it grows by ten";
    // At 8 bytes a set, room for 8190 takes 65520 bytes and is granted, and the next ten would
    // bring it to 65600. The refused add leaves the sets already there in place.
    EXPECT_EQ(family.size(), 8190);
    EXPECT_EQ(bytes_refused([&] { set_array_join(family, family); }), 2 * 8190 * 8);
    EXPECT_THROW(family.append(set_array(31)), width_mismatch);
}

TEST(set_array, removal_takes_the_flags_along_and_columns_move) {
    const cube_layout layout(0, {4});
    set_array family = cover_from_text(layout, "1000, 0100, 0010, 0001, 1001");
    family.flags(4).prime = true;
    // Dropping the second set leaves 1000, 0010, 0001, 1001. The unordered removal then puts the
    // last set into the gap at 0, and its prime flag has to move with it.
    family.keep_only({true, false, true, true, true});
    family.remove_unordered(0);
    EXPECT_EQ(cover_text(layout, family), " 1001,  0010,  0001");
    EXPECT_TRUE(family.flags(0).prime);

    // The 70 new columns go in before column 1, so column 0 stays and columns 2 and 3 become 72
    // and 73. Copying old column 3 to 65 then adds 65 to the set that had it, 1001.
    set_array wider = set_array_add_columns(family, 1, 70);
    set_array_copy_column(wider, 65, family, 3);
    EXPECT_EQ(set_text(wider[0]) + set_text(wider[1]), "[0,65,73][72]");
    // Taking the same 70 columns out also removes the copied one, which restores the family.
    EXPECT_EQ(set_array_delete_columns(wider, 1, 70), family);
}

TEST(set_array, is_printed_written_and_read) {
    EXPECT_THAT(set_text(bit_set::full(100)), testing::AllOf(testing::SizeIs(111), testing::EndsWith(",37,38...]")));

    set_array family(130);
    // Elements 14 to 17 cross a 16-bit boundary, so they are written as c000 and 3. The 9 in the
    // head is the number of 16-bit groups for 130 bits, and 8000 is added to it for a prime.
    family.add(bit_set::range(130, 14, 18), {.prime = true});
    family.add(bit_set::range(130, 129, 130));
    std::stringstream text;
    set_array_write(text, family);
    EXPECT_EQ(text.str(), "2 130\n8009 c000 3 0 0 0 0 0 \n\t0 0 \n9 0 0 0 0 0 0 0 \n\t0 2 \n");
    const auto read = set_array_read(text);
    ASSERT_EQ(read, family);
    EXPECT_TRUE(read->flags(0).prime);
    // In turn: no text, a set cut short, a head with two groups where 4 bits need one, an element
    // beyond the width (hexadecimal 10 is element 4), and a negative count.
    for (const char* damaged : {"", "1 4\n1", "1 4\n2 0 0", "1 4\n1 10", "-1 4"}) {
        std::istringstream in(damaged);
        EXPECT_FALSE(set_array_read(in)) << damaged;
    }

    std::ostringstream lines;
    const set_array small = cover_from_text(cube_layout(0, {3}), "101");
    set_array_print(lines, small);
    set_array_print_bits(lines, small);
    EXPECT_EQ(lines.str(), "A[0] = [0,2]\n[   0] 101\n");
}

TEST(cube_layout, refuses_silly_sizes_only) {
    // This is exactly the limit: 16000 parts for the binary variables, 360 for the negative size,
    // which counts by its magnitude, and 8 more.
    EXPECT_EQ(cube_layout(8000, {-360, 8}).part_count(), cube_layout::max_parts);
    // 8184 binary variables and one part exceed the limit by one. The other sizes are a negative
    // count, one whose double overflows an int, and one that an int cannot negate.
    for (const auto& sizes : {std::pair(-1, 1), {8184, 1}, {2000000000, 1}, {1, std::numeric_limits<int>::min()}})
        EXPECT_EQ(failure_of([&] { cube_layout(sizes.first, {sizes.second}); }),
                  "cube size is silly, error in .i/.o or .mv");
}

TEST(cube_ops, a_variable_may_straddle_words) {
    // The 31 binary variables fill parts 0 to 61, so the four-part variable takes 62 to 65 and the
    // outputs 66 to 135.
    const cube_layout layout(31, {4, 70});
    const auto cube = [&](std::string inputs, const char* symbol, int output) {
        inputs.resize(31, '-');
        bit_set result = cube_from_text(layout, inputs + symbol + std::string(70, '0'));
        result.insert(layout.output_part(output));
        return result;
    };
    EXPECT_TRUE(cubes_intersect(layout, cube("1", "1001", 69), cube("-0", "0101", 69)));
    // The cubes differ in two inputs, in the symbol and in the output, which makes 4.
    EXPECT_EQ(cube_distance(layout, cube("11", "1100", 0), cube("00", "0011", 69)), 4);
    EXPECT_EQ(cube_distance_capped(layout, cube("1", "1100", 0), cube("1", "0011", 69)), 2);
    // They conflict only in the symbol, where the consensus takes the union 1001. Elsewhere it
    // takes the intersection.
    EXPECT_EQ(cube_consensus(layout, cube("1", "1000", 69), cube("-0", "0001", 69)), cube("10", "1001", 69));
}

TEST(cube_list, splits_on_the_most_active_then_most_used_then_most_even_variable) {
    const cube_layout layout(3, {3});
    // The cases isolate one rule each: only variable 1 has both values; it is used by three cubes
    // against two; its values split 2 to 2 against 3 to 1; on a full tie the lower variable wins;
    // and three active outputs beat an input with two active parts.
    const std::pair<const char*, int> cases[] = {
        {"11- 111, 10- 111", 1}, {"11- 111, 00- 111, -1- 111", 1}, {"11- 111, 11- 111, 10- 111, 00- 111", 1},
        {"-11 111, -00 111", 1}, {"1-- 110, 0-- 101, 1-- 011", 3},
    };
    for (const auto& [text, best] : cases) {
        const cover cubes = cover_from_text(layout, text);
        EXPECT_EQ(cube_list(layout, cubes).count_columns().best_binate_var, best) << text;
    }
}

TEST(cover_order, each_order_ends_on_the_cube_as_a_number) {
    const cube_layout layout(3, {1});
    const cover cubes = cover_from_text(layout, "000 1, 11- 1, 1-1 1, 100 1, 011 1");
    const auto text = [&](const cover& sorted) { return cover_text(layout, sorted); };
    // The weights are 13, 17, 17, 14 and 13.
    EXPECT_EQ(text(cover_sort_by_weight(cubes, sort_order::ascending)), "000 1, 011 1, 100 1, 1-1 1, 11- 1");
    EXPECT_EQ(text(cover_sort_by_weight(cubes, sort_order::descending)), "11- 1, 1-1 1, 100 1, 011 1, 000 1");
    // The order starts with 11- and follows the distance from it, which is 0, 1, 1 and 2 for the
    // others. Of the two at distance 1, the larger number comes first.
    EXPECT_EQ(text(cover_sort_for_reduce(layout, cubes)), "11- 1, 1-1 1, 011 1, 100 1, 000 1");
    EXPECT_EQ(text(cover_shuffle(cubes)), "1-1 1, 000 1, 100 1, 011 1, 11- 1");
}

TEST(cover_order, a_weight_wraps_at_16_bits) {
    // The large cubes weigh 128 * 512 + 1, which counts as 1, and so they come before the small one.
    cover cubes(130);
    cubes.add(bit_set::range(130, 127, 130));
    for (int i = 0; i < 512; ++i)
        cubes.add(bit_set::range(130, 0, 128));
    // The small cube weighs 513 + 1 + 1 = 515, because its element 127 is shared with all the
    // large ones. Without the wrap it would be the lightest and come first.
    EXPECT_EQ(cover_sort_by_weight(cubes, sort_order::ascending)[512], cubes[0]);
}

TEST(unravel, gives_every_combination_with_the_last_variable_fastest) {
    const cube_layout layout(1, {3, 3});
    // Two parts in each symbol give four cubes. The binary variable is not among those unravelled
    // and keeps its -, and the cube with an empty symbol passes through unchanged.
    const cover cubes = cover_from_text(layout, "- 101 011, 0 000 100");
    EXPECT_EQ(cover_text(layout, unravel(cubes, layout.multivalued_vars())),
              "- 100 010, - 100 001, - 001 010, - 001 001, 0 000 100");

    // One cube with 300 * 300 = 90000 combinations is enough for a refusal.
    const cube_layout huge(0, {300, 300});
    cover everything(huge.part_count());
    everything.add(huge.full_cube());
    EXPECT_EQ(failure_of([&] { unravel(everything, huge.vars()); }), "unreasonable expansion in unravel");
}

TEST(cover_cost, counts_literals_by_kind) {
    const cube_layout plain(3, {2});
    cover cubes = cover_from_text(plain, "10- 10, --1 01, 0-0 10");
    cubes.flags(0).prime = cubes.flags(1).prime = true;
    // The number in brackets counts the cubes not marked prime, here one of three. The inputs cost
    // 2 + 1 + 2 literals.
    EXPECT_EQ(cover_cost_text(plain, cubes), "c=3(1) in=5 out=3 tot=8");
    const cube_layout symbolic(1, {3, 2});
    EXPECT_EQ(cover_cost_text(symbolic, cover_from_text(symbolic, "1 110 11")), "c=1(1) in=1 mv=2 out=2");
    EXPECT_EQ(time_text(std::chrono::milliseconds(12045)), "12.04 sec");
}

} // namespace
} // namespace zolt::engine
