// Builds one block of the design, a MACRO or the CHIP, from its statements in source order: the head, declarations,
// and then sections.
#pragma once

#include "compiler/equations.hpp"
#include "compiler/pin_table.hpp"
#include "compiler/simulation.hpp"
#include "compiler/state_machine.hpp"

namespace zolt::compiler {

class block_builder {
public:
    /// `macros` are the blocks before this one.
    block_builder(const syntax_node& head, std::span<const tree::block> macros, context& shared);

    void add(syntax_node statement);

    /// Runs the checks that need the whole block.
    tree::block finish();

private:
    void set_value(const syntax_node& statement);
    void add_group(syntax_node statement);
    void end_declarations(position next_keyword);
    void open_section(const syntax_node& keyword);
    void close_part(position next_keyword);
    void add_to_section(syntax_node statement);

    context& shared_;
    std::span<const tree::block> macros_;
    tree::block block_;
    pin_table pins_;
    std::vector<syntax_node> group_statements_;
    equations equations_;
    state_machine machine_;
    simulation simulation_;
    bool in_conditions_ = false;
    bool has_statements_ = false;
};

} // namespace zolt::compiler
