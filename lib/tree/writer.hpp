// The one writer of design trees.
#pragma once

#include "lib/tree/design.hpp"

#include <string>

namespace zolt::tree {

/// How a stage spaces its lines and writes the design line. Our reader takes them all alike; they are kept apart
/// because an outside fitter reads these files too.
struct tree_style {
    int name_gap = 1;                      ///< blanks between the design name and the flags
    char first_flag = 0;                   ///< written in place of the first flag; 0 keeps it
    bool keeps_third_flag = false;         ///< a set third flag is written as 'X'; otherwise it is always 'N'
    bool blank_after_bare_token = false;   ///< a line without text ends in a blank
    int equation_gap = 1;                  ///< blanks between the fields of an equation's lines
    int structured_simulation_gap = 1;     ///< the same in a simulation IF, FOR or WHILE
    int marker_gap = 1;                    ///< the same in the markers that close lists, sections and blocks
    int bare_state_gap = 1;                ///< blanks after the level of a STATE line that has no text
    bool blank_after_header_value = false; ///< the header's second line ends in a blank, as the compiler writes it
    bool copies_header_indents = false;    ///< a header text begins with the blanks that it began with when read
    int last_list_gap = 1;                 ///< blanks in the marker that closes a head's last declaration list
    bool blank_after_group = false;        ///< a GROUP line ends in a blank
    int group_end_gap = 1;                 ///< blanks in the marker that closes a GROUP block
    int last_macref_end_gap = 1;           ///< the same for the last MACREF block, when no SIGNATURE follows it
};

constexpr tree_style compiler_style{.name_gap = 10, .blank_after_bare_token = true};
/// The post-processor copies the header and the STATE sections of the compiler's tree line by line.
constexpr tree_style bpp_style{.name_gap = 8,
                               .keeps_third_flag = true,
                               .equation_gap = 2,
                               .structured_simulation_gap = 2,
                               .bare_state_gap = 2,
                               .blank_after_header_value = true,
                               .copies_header_indents = true};
constexpr tree_style expander_style{
    .marker_gap = 2, .blank_after_group = true, .group_end_gap = 2, .last_macref_end_gap = 2};
constexpr tree_style minimiser_style{
    .name_gap = 8, .first_flag = stage_flags::minimised, .keeps_third_flag = true, .equation_gap = 2};
constexpr tree_style from_pla_style{.name_gap = 5, .equation_gap = 2};

/// The text of a tree file. Texts are cut at the format's length; a tree deeper than the format allows cannot be
/// written and throws `files::write_error`.
std::string design_text(const design& whole, const tree_style& style);

/// Creates or replaces a tree file, all or nothing. Throws `files::write_error`.
void write_design(const design& whole, const std::string& path, const tree_style& style);

} // namespace zolt::tree
