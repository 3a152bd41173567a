// What the flat equations of a design mean, worked out straight from their trees. It shares no logic with the
// programs, so it can judge what they write.
//
// All values are logical: a name is true when the signal is asserted, however its pin is declared.
//
//   X = f alone         1 where f holds, else 0
//   /X = g alone        0 where g holds, else 1
//   both                1 where f holds, 0 where g holds, and free elsewhere
//   Q.T and /Q.T        the one written first says when Q toggles, the other when it holds
//   any other suffix    as for X, so /Q.J is the complement of Q.J
#pragma once

#include "lib/tree/design.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zolt::test {

/// The levels of the inputs and the present states of the registers.
using signal_values = std::map<std::string, bool>;

/// Calls `visit` once for every combination of values of `names`, which may be at most 24.
void for_each_assignment(const std::vector<std::string>& names, const std::function<void(const signal_values&)>& visit);

/// Every name in `expression` must be in `values`.
bool evaluate(const tree::node& expression, const signal_values& values);

/// Judges the top level of a design. Whatever it cannot make sense of throws `std::runtime_error`: an IF or CASE, a
/// signal assigned twice in one form, a name without a value, or a signal that is 1 and 0 at once.
class tree_evaluator {
public:
    explicit tree_evaluator(const tree::design& design);

    bool has(const std::string& signal, tree::token suffix = tree::token::none) const;

    /// The value of one equation; nothing where the design leaves it free. A name that `values` lacks stands for its
    /// own combinatorial equation, so nodes between the inputs and an output need no value.
    std::optional<bool> value(const std::string& signal, tree::token suffix, const signal_values& values) const;

    /// The value of a combinatorial signal, the input of a latch, or the state of a register after a clock, whether
    /// it is written as D, T, JK or SR. Nothing where that is free, as when S and R may both be 1.
    std::optional<bool> next(const std::string& signal, const signal_values& values) const;

    /// The assignment that says what a signal is, or null. It is the first of the two forms when there are both.
    const tree::node* statement(const std::string& signal, tree::token suffix = tree::token::none) const;

    /// The products in that assignment, over both sides of an exclusive-or. A constant counts as none.
    int product_terms(const std::string& signal, tree::token suffix = tree::token::none) const;

private:
    struct form {
        tree::node statement;
        bool inverted = false;
    };
    using target = std::pair<std::string, tree::token>;

    const std::vector<form>& forms_of(const std::string& signal, tree::token suffix) const;
    bool level_of(const std::string& name, const signal_values& values) const;
    std::optional<bool> next_from_inputs(const std::string& signal, tree::token set, tree::token reset,
                                         const signal_values& values) const;

    std::map<target, std::vector<form>> equations_; ///< in the order of the file
};

} // namespace zolt::test
