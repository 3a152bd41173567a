/*
 * Converts sums of product terms to cubes and back. Each term becomes one cube that starts full,
 * meaning no restriction, and is narrowed by its literals; reading back drops what cannot stand as
 * a term and restores the written order.
 */
#include "zoltmin/stage/covers.hpp"

#include <algorithm>

namespace zolt::minimiser {

const engine::cube_layout& equation_layouts::of(const input_table& inputs) {
    auto& layout = by_width_.at(inputs.size());
    if (!layout)
        layout.emplace(inputs.size(), std::vector{1});
    return *layout;
}

engine::cover terms_to_cover(const term_list& terms, const engine::cube_layout& layout) {
    engine::cover cubes(layout.part_count(), std::ssize(terms));
    for (const auto term : terms) {
        auto cube = layout.full_cube();
        // Clears the lowest set bit each round: support 0b1010 visits positions 1 and 3, and the
        // others stay unrestricted.
        for (auto rest = term.support(); rest != 0; rest &= rest - 1) {
            const int position = std::countr_zero(rest);
            engine::set_literal(cube, position, term.at(position));
        }
        cubes.add(cube);
    }
    return cubes;
}

term_list cover_to_terms(const engine::cover& cubes, const engine::cube_layout& layout) {
    term_list terms;
    terms.reserve(cubes.size());
    for (const auto cube : cubes) {
        product_term term;
        for (int position = 0; position < layout.num_binary_vars(); ++position)
            term = term.times(position, engine::literal_of(cube, position));
        // A cube without the output part adds nothing to the sum, and a void term is never true.
        if (cube.has(layout.output_part(0)) && !term.is_void())
            terms.push_back(term);
    }
    return in_written_order(std::move(terms));
}

term_list in_written_order(term_list terms) {
    if (is_one(terms))
        return constant_terms(true);
    std::ranges::reverse(terms);
    return terms;
}

} // namespace zolt::minimiser
