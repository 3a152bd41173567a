#include "zoltmin/c/simplify.hpp"

#include "zoltmin/c/complement.hpp"
#include "zoltmin/c/containment.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/merge_halves.hpp"
#include "zoltmin/c/unate.hpp"

namespace zolt::engine {

namespace {

/// The complement can be far larger than the cover, so it stays empty unless it is wanted.
class simplifier {
public:
    simplifier(const cube_layout& layout, const tracer& trace, bool with_complement)
        : layout_(layout), trace_(trace), with_complement_(with_complement) {}

    simplified_pair run(cube_list list, int level) const {
        if (!trace_.wants(trace_bit::complement))
            return solve(std::move(list), level);
        cube_list_trace(trace_, list, with_complement_ ? "SIMPCOMP" : "SIMPLIFY", level);
        simplified_pair result = solve(std::move(list), level);
        cube_list_trace_short(trace_, cube_list(layout_, result.simplified),
                              with_complement_ ? "exit SIMPCOMP (new)" : "exit SIMPLIFY", level);
        if (with_complement_)
            cube_list_trace_short(trace_, cube_list(layout_, result.complement), "exit SIMPCOMP (compl)", level);
        return result;
    }

private:
    cover nothing() const { return cover(layout_.part_count()); }
    cover everything() const { return cover_of_cube(layout_, layout_.full_cube()); }
    cover outside(set_view cube) const { return with_complement_ ? cube_complement(layout_, cube) : nothing(); }

    simplified_pair solve(cube_list list, int level) const {
        if (list.empty())
            return {nothing(), with_complement_ ? everything() : nothing()};
        const bit_set ceiling = list.ceiling();
        if (list.size() == 1)
            return {cover_of_cube(layout_, ceiling), outside(ceiling)};
        if (list.has_filling_cube())
            return {everything(), nothing()};
        if (ceiling != layout_.full_cube())
            return solve_inside(ceiling, std::move(list), level);

        const column_counts& counts = list.count_columns();
        if (counts.active_var_count == 1)
            return {everything(), nothing()};
        if (counts.is_unate())
            return {cover_remove_contained(cover_from_cube_list(list)),
                    with_complement_ ? unate_complement(list, counts) : nothing()};
        return solve_halves(list, binate_split_select(list, counts, trace_, trace_bit::complement), level);
    }

    simplified_pair solve_inside(set_view ceiling, cube_list list, int level) const {
        list.factor_out(ceiling);
        simplified_pair result = run(std::move(list), level + 1);
        for (int i = 0; i < result.simplified.size(); ++i)
            result.simplified.replace(i, result.simplified[i] & ceiling);
        result.complement.append(outside(ceiling));
        return result;
    }

    simplified_pair solve_halves(const cube_list& list, const binate_split& split, int level) const {
        const simplified_pair left = run(list.var_cofactor(split.left, split.var), level + 1);
        const simplified_pair right = run(list.var_cofactor(split.right, split.var), level + 1);
        const auto merge = [&](const cover& low, const cover& high) {
            return compl_merge(list, low, high, split, lifting::by_other_half, trace_);
        };
        simplified_pair result{merge(left.simplified, right.simplified),
                               with_complement_ ? merge(left.complement, right.complement) : nothing()};
        if (result.simplified.size() > list.size())
            result.simplified = cover_from_cube_list(list);
        return result;
    }

    const cube_layout& layout_;
    const tracer& trace_;
    bool with_complement_;
};

} // namespace

cover simplify(cube_list list, const tracer& trace) {
    const simplifier recursion(list.layout(), trace, false);
    return recursion.run(std::move(list), 0).simplified;
}

simplified_pair simplify_complement(cube_list list, const tracer& trace) {
    const simplifier recursion(list.layout(), trace, true);
    return recursion.run(std::move(list), 0);
}

} // namespace zolt::engine
