#include "zoltmin/c/tautology.hpp"

#include "zoltmin/c/cube_ops.hpp"
#include "zoltmin/c/cube_text.hpp"
#include "zoltmin/c/list_split.hpp"

namespace zolt::engine {

namespace {

bool traced_tautology(cube_list list, const tracer& trace, int level);

bool pieces_are_tautology(const cube_list& list, const column_counts& counts, const tracer& trace, int level) {
    // Components use different variables, so a point outside each of them gives a point outside both.
    if (auto components = split_into_components(list, counts, trace, trace_bit::tautology))
        return traced_tautology(std::move(components->first), trace, level + 1) ||
               traced_tautology(std::move(components->second), trace, level + 1);

    const binate_split split = binate_split_select(list, counts, trace, trace_bit::tautology);
    return traced_tautology(list.var_cofactor(split.left, split.var), trace, level + 1) &&
           traced_tautology(list.var_cofactor(split.right, split.var), trace, level + 1);
}

bool is_tautology(cube_list& list, const tracer& trace, int level) {
    if (list.has_filling_cube())
        return true;
    while (list.ceiling() == list.layout().full_cube()) {
        const column_counts& counts = list.count_columns();
        if (counts.is_unate())
            return false;
        if (counts.active_var_count == 1)
            return true;
        if (counts.vars_unate == 0)
            return pieces_are_tautology(list, counts, trace, level);
        unate_reduction(list, counts, trace);
    }
    return false;
}

bool traced_tautology(cube_list list, const tracer& trace, int level) {
    if (!trace.wants(trace_bit::tautology))
        return is_tautology(list, trace, level);
    cube_list_trace(trace, list, "TAUTOLOGY", level);
    const bool result = is_tautology(list, trace, level);
    trace.out() << "exit TAUTOLOGY[" << level << "]: " << (result ? "TRUE" : "FALSE") << '\n';
    return result;
}

} // namespace

bool tautology(cube_list list, const tracer& trace) {
    return traced_tautology(std::move(list), trace, 0);
}

bool cube_covered_by_list(const cube_list& list, set_view cube, const tracer& trace) {
    return cube_is_void(list.layout(), cube) || tautology(list.cofactor(cube), trace);
}

void unate_reduction(cube_list& list, const column_counts& counts, const tracer& trace) {
    list.drop_unate_cubes(counts);
    if (trace.wants(trace_bit::tautology))
        trace.out() << "UNATE_REDUCTION: " << counts.vars_unate << " unate variables, reduced to " << list.size()
                    << '\n';
}

} // namespace zolt::engine
