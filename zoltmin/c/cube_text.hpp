// A cube as a line of a PLA file: one of "?01-" for each binary variable, then a blank and a character for each part
// of every other variable.
#pragma once

#include "zoltmin/c/cube_list.hpp"
#include "zoltmin/c/trace.hpp"

#include <string>
#include <string_view>

namespace zolt::engine {

/// The characters for an output that the cube does not drive, and for one that it does.
struct output_map {
    char absent;
    char present;
};

inline constexpr output_map plain_outputs{'0', '1'};
inline constexpr output_map on_set_outputs{'~', '1'};
inline constexpr output_map dc_set_outputs{'~', '2'};
inline constexpr output_map off_set_outputs{'~', '0'};

std::string cube_text(const cube_layout& layout, set_view cube, output_map map = plain_outputs);

/// The pieces of `cube_text`: the binary variables, and the parts of one other variable.
std::string binary_vars_text(const cube_layout& layout, set_view cube);
std::string parts_text(const variable& var, set_view cube, output_map map);

/// One line for each cube.
void cover_write(std::ostream& out, const cube_layout& layout, const cover& cubes, output_map map = plain_outputs);

/// The size of the list on entering level `level` of a recursion; when verbose, also what its cubes stand for.
void cube_list_trace(const tracer& trace, const cube_list& list, std::string_view name, int level);
/// The same with the cubes as they are stored, and no cofactor cube.
void cube_list_trace_short(const tracer& trace, const cube_list& list, std::string_view name, int level);

} // namespace zolt::engine
