/*
 * Splits each cube of both covers by the phase: the part for true-form outputs stays on its side,
 * the part for complemented ones changes sides, and a cube driving both kinds is stored twice.
 */
#include "zoltmin/c/output_phase.hpp"

namespace zolt::engine {

void apply_output_phase(pla_record& pla) {
    const bit_set& outputs = pla.layout.outputs().mask;
    const bit_set& true_form = pla.phase.value();
    // The phase must hold all input parts, as this mask does, or the kept half would lose inputs.
    const bit_set complemented = pla.layout.full_cube() - (outputs & true_form);

    cover on(pla.layout.part_count(), pla.on.size() + pla.off.size());
    cover off = on;
    const auto distribute = [&](const cover& source, cover& same_side, cover& other_side) {
        for (const set_view cube : source) {
            if (const bit_set kept = cube & true_form; !setp_no_overlap(kept, outputs))
                same_side.add(kept);
            if (const bit_set moved = cube & complemented; !setp_no_overlap(moved, outputs))
                other_side.add(moved);
        }
    };
    distribute(pla.on, on, off);
    distribute(pla.off, off, on);
    pla.on = std::move(on);
    pla.off = std::move(off);
}

} // namespace zolt::engine
