/*
 * Divides a cube list by a variable or by components, guided by column counts that must have been
 * taken from that same list. The first function shares out the free parts of the best variable;
 * the second tries for two independent lists and leaves the caller to split when it returns
 * nothing.
 */
#include "zoltmin/c/list_split.hpp"

#include "zoltmin/c/cube_text.hpp"

namespace zolt::engine {

binate_split binate_split_select(const cube_list& list, const column_counts& counts, const tracer& trace,
                                 trace_bit topic) {
    const cube_layout& layout = list.layout();
    const bit_set& mask = layout.var(counts.best_binate_var).mask;
    binate_split split{counts.best_binate_var, layout.full_cube() - mask, layout.full_cube() - mask};

    // Parts already in the cofactor cube go to neither half. Five free parts give 5 / 2 = 2, so
    // two go left and three go right.
    const bit_set free_parts = mask - list.cofactor_cube();
    int left_share = set_count(free_parts) / 2;
    for_each_element(free_parts, [&](int part) { (left_share-- > 0 ? split.left : split.right).insert(part); });

    if (trace.wants(topic)) {
        trace.out() << "BINATE_SPLIT_SELECT: split against " << split.var << '\n';
        if (trace.verbose)
            trace.out() << "cl=" << cube_text(layout, split.left) << "\ncr=" << cube_text(layout, split.right) << '\n';
    }
    return split;
}

std::optional<std::pair<cube_list, cube_list>> split_into_components(const cube_list& list, const column_counts& counts,
                                                                     const tracer& trace, trace_bit topic) {
    if (counts.zeros_of_best_var >= list.size() / 2)
        return std::nullopt;
    auto components = list.partition();
    if (trace.wants(topic))
        trace.out() << "COMPONENT_REDUCTION: split into " << components.first.size() << ' ' << components.second.size()
                    << '\n';
    if (components.second.empty())
        return std::nullopt;
    return components;
}

} // namespace zolt::engine
