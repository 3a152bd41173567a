// The statements that stand before a block's sections. Each kind has a file of its own.
#pragma once

#include "compiler/pin_table.hpp"

namespace zolt::compiler {

/// The device or macro type that a CHIP or MACRO statement names. When it names none, which is reported, this is a
/// stand-in that takes any declaration, so that the rest of the block can still be checked.
const support::device_record& device_of_head(const syntax_node& head, context& shared);

/// Gives the signals of a head's list the pins and nodes in their order.
void declare_pin_list(const syntax_node& head, pin_table& pins, context& shared);

/// A PIN or a NODE statement.
void declare_pin_or_node(const syntax_node& statement, pin_table& pins, context& shared);

tree::group declare_group(const syntax_node& statement, context& shared);

/// For a GROUP statement without errors, after the last declaration: reports a member that has since lost its place.
void check_members_remain(const syntax_node& statement, context& shared);

/// A MACREF statement, which may use a hard macro or one of the blocks before it.
tree::macref declare_macref(const syntax_node& statement, std::span<const tree::block> macros, context& shared);

} // namespace zolt::compiler
