// The statements of an EQUATIONS section.
//
// They are written as they stand; the post-processor flattens IF, CASE, FOR and vectors. What is decided here is the
// operator that each equation really gets, and whether a target has been given an equation before.
#pragma once

#include "compiler/expressions.hpp"

#include <unordered_map>
#include <unordered_set>

namespace zolt::compiler {

class equations {
public:
    explicit equations(context& shared) : shared_(shared), operands_(shared, expressions::place::equations) {}

    tree::node translate(const syntax_node& statement);

private:
    enum class guard { none, conditional };

    tree::node translate(const syntax_node& statement, guard under);
    std::vector<tree::node> translate_all(std::span<const syntax_node> statements, guard under);
    tree::node if_statement(const syntax_node& statement);
    tree::node case_statement(const syntax_node& statement);
    tree::node for_statement(const syntax_node& statement, guard under);
    tree::node assignment(const syntax_node& statement, guard under);
    token operator_of(const syntax_node& statement) const;
    token storage_of(const syntax_node& target) const;
    void count_equation(const tree::node& target, position at);

    context& shared_;
    expressions operands_;
    /// For each signal, the unconditional equations that it has: by suffix, with `not_op` for the inverted signal.
    std::unordered_map<std::string, std::unordered_set<token>> assigned_;
};

} // namespace zolt::compiler
