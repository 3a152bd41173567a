// The statements of a STATE section and of its CONDITIONS part.
//
// States and conditions need no declaration: a name is a state by where it stands, and the name before "->" is a
// condition unless it is a signal. So what is missing can only be told when the section ends.
#pragma once

#include "compiler/loops.hpp"
#include "lib/tree/design.hpp"

namespace zolt::compiler {

class state_machine {
public:
    state_machine(context& shared, int device_code);

    /// One statement can make several items, or none.
    void add_statement(syntax_node statement, tree::section& section);
    void add_condition(const syntax_node& definition, tree::section& section);

    /// Reports the states and conditions that lack a definition or a use.
    void end_section(bool has_conditions) const;

private:
    enum class mention { definition, use, only_named };

    void add_clauses(syntax_node statement, tree::section& section);
    bool give_back_state_name(syntax_node& clause, syntax_node& equation);
    void add_clause(const syntax_node& clause, tree::section& section);
    void add_clause_signal(const syntax_node& node, std::vector<tree::node>& list);
    tree::node machine_name(const syntax_node& node);

    tree::node equation(const syntax_node& statement);
    tree::node part(const syntax_node& node, mention how = mention::use);
    void check_start_up(const syntax_node& branches) const;

    tree::node state(const syntax_node& node, mention how);
    tree::node condition(const syntax_node& node);
    bool check_single(const reference& name) const;
    void note(const reference& name, mention how, mentioned_names& table, support::message_taking<"s"> if_signal,
              support::message_taking<"s"> if_second);

    context& shared_;
    int device_code_;
    expressions operands_;
    loop_variables loops_;
};

} // namespace zolt::compiler
