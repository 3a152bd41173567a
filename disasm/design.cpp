/*
 * Spreads the use of a signal to what must be declared with it, relying on entries that exist
 * already, since at() throws for a missing one.
 */
#include "disasm/design.hpp"

namespace zolt::disasm {

void decoded_design::mark_used(signal source) {
    if (source.is_node) {
        auto& read = cells.at(source.number);
        read.used = true;
        if (read.is_input_cell) {
            pins.at(read.pin).used = true;
            pins.at(read.pin).input_cell = source.number;
        }
    } else {
        auto& read = pins.at(source.number);
        read.used = true;
        // A stored output that is read through its pin needs its node declared too.
        if (read.is_io && !cells.at(read.macrocell).is_combinatorial())
            cells.at(read.macrocell).used = true;
    }
}

} // namespace zolt::disasm
