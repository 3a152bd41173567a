// Truth tables for judging the minimiser engine. A cover is evaluated point by point, from nothing but which parts its
// cubes hold. A point gives a value to every variable, the output variable included, the first varying fastest.
#pragma once

#include "zoltmin/c/pla_record.hpp"

#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace zolt::test {

using point_set = std::vector<bool>;

int point_count(const engine::cube_layout& layout);
point_set points_of_cube(const engine::cube_layout& layout, engine::set_view cube);
point_set points_of(const engine::cube_layout& layout, const engine::cover& cubes);

point_set point_union(point_set a, const point_set& b);
point_set point_intersection(point_set a, const point_set& b);
point_set point_complement(point_set a);
bool points_within(const point_set& part, const point_set& whole);

/// Whether `result` holds the problem's on-set, don't-cares aside, and nothing outside its on-set and don't-cares.
bool implements(const engine::pla_record& problem, const engine::cover& result);

/// Cubes as in a PLA file, separated by commas: "01- 10, 1-- 01". Blanks are ignored.
engine::bit_set cube_from_text(const engine::cube_layout& layout, std::string_view text);
engine::cover cover_from_text(const engine::cube_layout& layout, std::string_view text);
std::string cover_text(const engine::cube_layout& layout, const engine::cover& cubes);

enum class truth { off, on, dont_care };

/// All three covers as one cube for each point.
engine::pla_record problem_of_points(const engine::cube_layout& layout, const std::function<truth(int point)>& value);

/// `function` gives the outputs, one bit each, for the inputs, one bit each. One cube for each combination of inputs.
engine::pla_record problem_of_function(int inputs, int outputs, const std::function<unsigned(unsigned)>& function);

engine::pla_record random_problem(const engine::cube_layout& layout, int percent_on, int percent_dc,
                                  std::mt19937& random);

/// Each variable of each cube is restricted with the given chance. No cube is void.
engine::cover random_cover(const engine::cube_layout& layout, int count, int percent_restricted, std::mt19937& random);

/// Every maximal cube inside the points, by trying all cubes.
std::vector<engine::bit_set> primes_by_trial(const engine::cube_layout& layout, const point_set& points);

} // namespace zolt::test
