// Checks expressions and targets, and translates them into design trees.
//
// All sections write them alike. They differ in what a name may stand for and which indices are allowed.
#pragma once

#include "compiler/reference.hpp"

namespace zolt::compiler {

class expressions {
public:
    enum class place { equations, state_statement, condition_definition, simulation };

    expressions(context& shared, place where) : shared_(shared), place_(where) {}

    void begin_statement() { sets_up_macro_ = false; }

    /// Something that is read.
    tree::node value(const syntax_node& node);

    /// The left side of an equation, which may be a group.
    tree::node target(const syntax_node& node) { return signal(node, access::write); }

    /// A test from its translated parts. Reports a signal that it names twice.
    tree::node test(const syntax_node& node, std::vector<tree::node> signals, tree::node compared_with);

    /// The signals of a test or a CASE as a chain of commas; `sources` are what they were translated from.
    tree::node signal_list(std::span<const syntax_node> sources, std::vector<tree::node> signals);

    std::vector<tree::node> values(std::span<const syntax_node> nodes);

private:
    enum class access { read, write };

    tree::node operation(const syntax_node& node);
    tree::node inversion(const syntax_node& node);
    tree::node braces(const syntax_node& node);
    tree::node literal(const syntax_node& node);
    tree::node signal(const syntax_node& node, access use);
    tree::node hard_macro(const reference& macro);
    tree::node checked_name(const reference& subject, access use);
    void check_index(const reference& subject) const;
    token resolve(const reference& subject, access use) const;
    token resolve_in_simulation(const reference& subject) const;

    context& shared_;
    place place_;
    bool in_braces_ = false;
    bool sets_up_macro_ = false; ///< braces in a statement with .SETUP are left for the fitter
};

} // namespace zolt::compiler
