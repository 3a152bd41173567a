// Between term lists and the engine's covers. An equation is a problem of its own, with a binary variable for each
// position of its input table and one output.
#pragma once

#include "zoltmin/c/set_array.hpp"
#include "zoltmin/stage/terms.hpp"

#include <array>
#include <optional>

namespace zolt::minimiser {

/// The layouts of single equations. Every product and complement needs one, so each is built only once.
class equation_layouts {
public:
    const engine::cube_layout& of(const input_table& inputs);

private:
    std::array<std::optional<engine::cube_layout>, max_inputs + 1> by_width_;
};

/// Throws `engine::cover_too_large`.
engine::cover terms_to_cover(const term_list& terms, const engine::cube_layout& layout);

term_list cover_to_terms(const engine::cover& cubes, const engine::cube_layout& layout);

/// Puts terms that were read off cubes into the order in which equations are written, the last cube first. A sum
/// that holds the constant 1 becomes that constant.
term_list in_written_order(term_list terms);

} // namespace zolt::minimiser
