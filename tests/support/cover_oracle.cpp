/*
 * Judges covers by brute force: the points of a layout are numbered, a cover becomes one bit for
 * each point, and covers are compared through those bits. mark_points turns cubes into point
 * numbers and cube_of_point turns a number back into a cube, so both must keep the same order. The
 * text functions and problem builders make the input for such comparisons. Work grows with the
 * product of the part counts, so layouts have to stay small.
 */
#include "tests/support/cover_oracle.hpp"

#include "zoltmin/c/cube_text.hpp"

#include <stdexcept>

namespace zolt::test {

using engine::bit_set;
using engine::cover;
using engine::cube_layout;
using engine::pla_record;
using engine::set_view;
using engine::variable;

namespace {

// Goes from the last variable to the first, which thus gets weight 1. With 2, 2 and 3 parts, the
// values 1, 0, 2 give 2, then 2 * 2 + 0 = 4, then 4 * 2 + 1 = 9. A variable without a part ends
// its branch, so a void cube marks nothing.
void mark_points(const cube_layout& layout, set_view cube, int vars_left, int point, point_set& points) {
    if (vars_left == 0) {
        points[point] = true;
        return;
    }
    const variable& var = layout.var(vars_left - 1);
    for (int value = 0; value < var.part_count; ++value)
        if (cube.has(var.first_part + value))
            mark_points(layout, cube, vars_left - 1, point * var.part_count + value, points);
}

bit_set cube_of_point(const cube_layout& layout, int point) {
    bit_set cube = layout.empty_cube();
    for (const variable& var : layout.vars()) {
        cube.insert(var.first_part + point % var.part_count);
        point /= var.part_count;
    }
    return cube;
}

// Gives 0 to 99, so a chance of 0 never comes true and 100 always does. The standard fixes the
// output of mt19937 but not that of its distributions, so a seed repeats the same draws with any
// library.
int percent(std::mt19937& random) {
    return static_cast<int>(random() % 100);
}

} // namespace

int point_count(const cube_layout& layout) {
    int count = 1;
    for (const variable& var : layout.vars())
        count *= var.part_count;
    return count;
}

point_set points_of_cube(const cube_layout& layout, set_view cube) {
    point_set points(point_count(layout));
    mark_points(layout, cube, layout.num_vars(), 0, points);
    return points;
}

point_set points_of(const cube_layout& layout, const cover& cubes) {
    point_set points(point_count(layout));
    for (const set_view cube : cubes)
        mark_points(layout, cube, layout.num_vars(), 0, points);
    return points;
}

point_set point_union(point_set a, const point_set& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = a[i] || b[i];
    return a;
}

point_set point_intersection(point_set a, const point_set& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = a[i] && b[i];
    return a;
}

point_set point_complement(point_set a) {
    a.flip();
    return a;
}

bool points_within(const point_set& part, const point_set& whole) {
    return point_union(whole, part) == whole;
}

bool implements(const pla_record& problem, const cover& result) {
    // Don't-cares are added to both sides and so cannot make a difference: with on-set {1} and
    // don't-care {2}, the results {1} and {1, 2} pass, {2} and {1, 3} fail.
    const point_set dont_care = points_of(problem.layout, problem.dc);
    return point_union(points_of(problem.layout, result), dont_care) ==
           point_union(points_of(problem.layout, problem.on), dont_care);
}

bit_set cube_from_text(const cube_layout& layout, std::string_view text) {
    bit_set cube = layout.empty_cube();
    int part = 0;
    for (const char c : text) {
        if (c == ' ')
            continue;
        // A binary variable has two parts for its one character, others have a character for each
        // part. With three binary variables and two outputs, "01- 10" holds parts 0, 3, 4, 5 and
        // 6.
        if (part < 2 * layout.num_binary_vars()) {
            if (c == '0' || c == '-')
                cube.insert(part);
            ++part;
            if (c == '-')
                cube.insert(part);
        }
        if (c == '1')
            cube.insert(part);
        ++part;
    }
    if (part != layout.part_count())
        throw std::invalid_argument("cube of the wrong length: " + std::string(text));
    return cube;
}

cover cover_from_text(const cube_layout& layout, std::string_view text) {
    cover cubes(layout.part_count());
    while (!text.empty()) {
        const std::string_view one = text.substr(0, text.find(','));
        cubes.add(cube_from_text(layout, one));
        // The last cube has no comma after it, and remove_prefix past the end is undefined.
        text.remove_prefix(std::min(text.size(), one.size() + 1));
    }
    return cubes;
}

std::string cover_text(const cube_layout& layout, const cover& cubes) {
    std::string text;
    for (const set_view cube : cubes)
        text += (text.empty() ? "" : ", ") + engine::cube_text(layout, cube);
    return text;
}

pla_record problem_of_points(const cube_layout& layout, const std::function<truth(int)>& value) {
    pla_record problem(layout);
    for (int point = 0; point < point_count(layout); ++point) {
        const truth here = value(point);
        cover& cubes = here == truth::on ? problem.on : here == truth::off ? problem.off : problem.dc;
        cubes.add(cube_of_point(layout, point));
    }
    return problem;
}

pla_record problem_of_function(int inputs, int outputs, const std::function<unsigned(unsigned)>& function) {
    pla_record problem(cube_layout(inputs, {outputs}));
    const cube_layout& layout = problem.layout;
    for (int point = 0; point < 1 << inputs; ++point) {
        const unsigned values = function(point);
        // A point below 1 << inputs decodes to the first output, which is taken out before the
        // real outputs go in.
        const bit_set combination = cube_of_point(layout, point) - layout.outputs().mask;
        bit_set high = combination;
        bit_set low = combination;
        for (int output = 0; output < outputs; ++output)
            ((values >> output & 1) != 0 ? high : low).insert(layout.output_part(output));
        // A cube without outputs would be void. With two inputs and two outputs, function(3) = 1
        // puts 11 in the on-set for the first output and in the off-set for the second.
        if (high != combination)
            problem.on.add(high);
        if (low != combination)
            problem.off.add(low);
    }
    return problem;
}

pla_record random_problem(const cube_layout& layout, int percent_on, int percent_dc, std::mt19937& random) {
    return problem_of_points(layout, [&](int) {
        const int draw = percent(random);
        return draw < percent_on ? truth::on : draw < percent_on + percent_dc ? truth::dont_care : truth::off;
    });
}

cover random_cover(const cube_layout& layout, int count, int percent_restricted, std::mt19937& random) {
    cover cubes(layout.part_count());
    for (int i = 0; i < count; ++i) {
        bit_set cube = layout.full_cube();
        for (const variable& var : layout.vars()) {
            if (percent(random) >= percent_restricted)
                continue;
            // The kept part is what prevents a void cube. A binary variable surely loses its other
            // part; a larger one loses each other part with a chance of 60 in 100 and may stay
            // whole.
            const int kept = static_cast<int>(random() % var.part_count);
            for (int value = 0; value < var.part_count; ++value)
                if (value != kept && (var.part_count == 2 || percent(random) < 60))
                    cube.erase(var.first_part + value);
        }
        cubes.add(cube);
    }
    return cubes;
}

std::vector<bit_set> primes_by_trial(const cube_layout& layout, const point_set& points) {
    const point_set nothing(points.size());
    const auto is_implicant = [&](set_view cube) {
        const point_set inside = points_of_cube(layout, cube);
        return inside != nothing && points_within(inside, points);
    };
    std::vector<bit_set> primes;
    // The bits of one word are the parts, so the layout needs fewer parts than a word has bits.
    // Counting starts at 1 because 0 is the empty cube.
    for (engine::word parts = 1; parts < engine::word{1} << layout.part_count(); ++parts) {
        const set_view cube(&parts, 1);
        bool prime = is_implicant(cube);
        // Adding one part at a time is enough: if a larger cube were an implicant, every cube
        // between the two would be one as well.
        for (int part = 0; prime && part < layout.part_count(); ++part) {
            const engine::word larger = parts | engine::word{1} << part;
            prime = larger == parts || !is_implicant({&larger, 1});
        }
        if (prime)
            primes.emplace_back(cube);
    }
    return primes;
}

} // namespace zolt::test
