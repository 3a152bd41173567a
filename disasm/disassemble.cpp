/*
 * Decodes, names and prints a fuse map in that order, since each step needs the design as the one
 * before it left it.
 */
#include "disasm/disassemble.hpp"

#include "disasm/declarations.hpp"
#include "disasm/decoder.hpp"
#include "disasm/equations.hpp"
#include "disasm/naming.hpp"
#include "disasm/simulation.hpp"

namespace zolt::disasm {

std::string disassemble(const fuse_map& map, std::string_view placement_text, const job& run) {
    auto design = decode_fuses(map.fuses, run);
    name_signals(design, map.names, placement_text, run);
    // Made before the other two texts though placed last: being named by a vector counts as use,
    // and use decides what is declared.
    const auto simulation = simulation_text(design, map, run);
    return declarations_text(design, map, run) + equations_text(design, map, run) + simulation;
}

} // namespace zolt::disasm
