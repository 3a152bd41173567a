// The matrix of a PLA file, as all three PLA modes hold it, and what the characters of its lines mean.
//
// The cubes are not kept in the engine's covers. Those have a size guard that suits one equation, and a file holds a
// whole design.
#pragma once

#include "zoltmin/c/pla_record.hpp"

#include <string_view>

namespace zolt::minimiser {

using cube_rows = std::vector<engine::bit_set>;

struct pla_table {
    /// Without cubes, and with every output in true form.
    pla_table(engine::cube_layout columns, engine::pla_type given)
        : layout(std::move(columns)), type(given), phase(layout.full_cube()) {}

    /// Adds a line: `inputs` has no output part, and `marks` has a character for each output. Those that name a set
    /// which the type does not give are passed over.
    void add_cube(const engine::bit_set& inputs, std::string_view marks);

    /// From the digits of a .phase line. False unless there is a 0 or 1 for each output.
    bool set_phase(std::string_view digits);

    engine::cube_layout layout;
    engine::pla_type type;
    engine::bit_set phase; ///< the full cube, less the outputs in complemented form
    cube_rows on;
    cube_rows dc;
    cube_rows off;
};

/// The sets that the word of a .type line names.
std::optional<engine::pla_type> pla_type_named(std::string_view word);

/// The character of a binary input.
std::optional<engine::literal> literal_marked(char mark);

/// The set that the character of an output puts a cube into, which for '~' is none.
std::optional<engine::pla_type> set_marked(char mark);

} // namespace zolt::minimiser
