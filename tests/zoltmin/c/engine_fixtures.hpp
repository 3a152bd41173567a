// What the engine's tests share.
#pragma once

#include "tests/support/cover_oracle.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace zolt::engine {

using namespace zolt::test;

/// One output, several, multiple-valued inputs, no binary variable and no output variable.
inline std::vector<cube_layout> varied_layouts() {
    return {cube_layout(3, {1}),    cube_layout(8, {1}),       cube_layout(5, {4}),
            cube_layout(3, {5, 2}), cube_layout(0, {3, 4, 3}), cube_layout(6, {})};
}

/// Few enough parts to try every cube.
inline std::vector<cube_layout> tiny_layouts() {
    return {cube_layout(4, {1}), cube_layout(3, {3}), cube_layout(2, {3, 2}), cube_layout(0, {3, 4, 2})};
}

/// The cubes as texts, for comparing covers whatever their order.
template <class Cubes>
std::multiset<std::string> texts_of(const cube_layout& layout, const Cubes& cubes) {
    std::multiset<std::string> texts;
    for (const set_view cube : cubes) {
        cover one(layout.part_count());
        one.add(cube);
        texts.insert(cover_text(layout, one));
    }
    return texts;
}

inline std::string problem_text(const pla_record& problem) {
    return "on: " + cover_text(problem.layout, problem.on) + "\ndc: " + cover_text(problem.layout, problem.dc);
}

/// The outputs that `solved` gives once its inverters are counted in, against the problem's.
inline bool implements_with_phase(const pla_record& problem, const pla_record& solved) {
    const cube_layout& layout = problem.layout;
    const point_set dont_care = points_of(layout, problem.dc);
    const point_set true_form = points_of_cube(layout, *solved.phase);
    point_set outputs = points_of(layout, solved.on);
    for (std::size_t point = 0; point < outputs.size(); ++point)
        outputs[point] = outputs[point] == true_form[point];
    return point_union(outputs, dont_care) == point_union(points_of(layout, problem.on), dont_care);
}

/// The text of the `engine_failure` that `work` throws.
template <class Work>
std::string failure_of(Work work) {
    try {
        work();
    } catch (const engine_failure& failure) {
        return failure.what();
    }
    return "no failure";
}

/// x0*x1 + x2*x3 + ..., whose complement has 2^n cubes.
inline pla_record sum_of_pairs(int n) {
    pla_record problem(cube_layout(2 * n, {1}));
    for (int i = 0; i < n; ++i) {
        bit_set cube = problem.layout.full_cube();
        set_literal(cube, 2 * i, literal::one);
        set_literal(cube, 2 * i + 1, literal::one);
        problem.on.add(cube);
    }
    return problem;
}

} // namespace zolt::engine
