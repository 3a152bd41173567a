/*
 * Counts the cubes and literals of a cover and prints the counts as trace lines. The text and
 * trace functions all get their numbers from `cover_cost_of`, which walks the whole cover at each
 * call.
 */
#include "zoltmin/c/cover_cost.hpp"

#include "lib/support/text.hpp"

namespace zolt::engine {

cover_cost_record cover_cost_of(const cube_layout& layout, const cover& cubes) {
    cover_cost_record cost{.cubes = cubes.size()};
    for (int i = 0; i < cubes.size(); ++i) {
        // Counts the parts that are missing: a binary variable with both parts costs 0, and one
        // with a single part costs 1. The sums below count the parts that are held.
        cost.in += set_count(layout.binary_vars_mask() - cubes[i]);
        for (const variable& var : layout.symbolic_vars())
            cost.mv += set_count_common(cubes[i], var.mask);
        if (layout.has_outputs())
            cost.out += set_count_common(cubes[i], layout.outputs().mask);
        cost.primes += cubes.flags(i).prime;
    }
    cost.total = cost.in + cost.out + cost.mv;
    return cost;
}

std::string cover_cost_text(const cube_layout& layout, const cover& cubes) {
    const cover_cost_record cost = cover_cost_of(layout, cubes);
    const std::string start = support::format("c=%d(%d) in=%d ", cost.cubes, cost.cubes - cost.primes, cost.in);
    // The one multiple-valued variable is then the output variable, so `mv` is 0 and is left out.
    if (layout.num_multivalued_vars() == 1)
        return start + support::format("out=%d tot=%d", cost.out, cost.total);
    return start + support::format("mv=%d out=%d", cost.mv, cost.out);
}

void cover_cost_trace(const tracer& trace, const cube_layout& layout, const cover& cubes, std::string_view name) {
    trace.out() << "# " << name << "\tCost is " << cover_cost_text(layout, cubes) << '\n' << std::flush;
}

void step_time_trace(const tracer& trace, const cube_layout& layout, const cover& cubes, std::string_view name,
                     std::chrono::milliseconds time) {
    trace.out() << "# " << name << "\tTime was " << time_text(time) << ", cost is " << cover_cost_text(layout, cubes)
                << '\n'
                << std::flush;
}

} // namespace zolt::engine
