// What the reader and the writer agree on. docs/design-tree.md describes the file.
#pragma once

#include "lib/tree/token.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zolt::tree {

/// All that a failed compilation leaves in the tree file.
constexpr std::string_view error_line = "ERROR";

constexpr std::size_t longest_text = 79;

/// Levels are signed 16-bit numbers. This is also what bounds recursion over a tree.
constexpr int deepest_level = 32767;

/// A control character other than the tab, which a reader reads as a blank. No name, number or partner holds one.
bool holds_control_character(std::string_view text);

/// What the compiler's CHIP may name the design's part: one word of letters, digits and '_' that is no keyword,
/// blanks aside.
bool is_chip_name(std::string_view name);

/// The line that closes a part has this number as its level and as its token.
enum class end_marker {
    header = -2,
    declarations = -3,
    state = -4,
    equations = -5,
    simulation = -6,
    design = -9,
    macro = -100,
    macref = -102,
    signature = -103,
    collector = -104,
    group = -200,
};

struct section_form {
    token kind;
    int level; ///< of its own line and its items, as they are written
    std::optional<end_marker> end;
};

constexpr section_form section_forms[] = {
    {token::equations, 3, end_marker::equations},   {token::state, 2, end_marker::state},
    {token::simulation, 4, end_marker::simulation}, {token::empty_section_a, 2, std::nullopt},
    {token::empty_section_b, 2, std::nullopt},
};

/// Null when the token begins no section.
constexpr const section_form* form_of_section(token kind) {
    for (const auto& form : section_forms)
        if (form.kind == kind)
            return &form;
    return nullptr;
}

} // namespace zolt::tree
