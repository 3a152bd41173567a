// Random expressions, and random statements for given targets.
#pragma once

#include "tests/chain/design.hpp"
#include "tests/chain/dice.hpp"

namespace zolt::chain {

/// The signal in braces, when it has been given just one equation so far.
std::optional<expression> sole_equation(const design& subject, signal_id signal);

class random_logic {
public:
    /// Takes a few of the signals only, so that no function outgrows the minimiser.
    random_logic(const design& subject, const signal_list& readable, dice& random);

    expression literal();
    /// For a target of `width` elements of a vector.
    expression formula(int depth, std::size_t width = 1);
    /// They assign each target at least once, and at most once on any way through them.
    std::vector<statement> statements(const std::vector<target>& targets, int depth);

private:
    operand vector_operand(std::size_t width);
    expression condition(int depth);
    expression with_braces(expression own);
    void assign(const target& assigned, std::vector<statement>& into);
    statement loop_over(const target& assigned);
    std::vector<statement> branch_body(const std::vector<target>& targets, int depth, bool complete);
    statement choice(const std::vector<target>& targets, int depth);
    statement selection(const std::vector<target>& targets, int depth);

    const design& design_;
    dice& random_;
    signal_list scalars_;
    std::vector<signal_list> vectors_;
    int nesting_ = 0;
    int passes_ = 0; ///< of the open FOR
    bool leaves_gaps_;
};

} // namespace zolt::chain
