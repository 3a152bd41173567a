// Expressions to sums of products. A condition's name stands for its definition, and a state's for its code.
#pragma once

#include "expander/machine.hpp"
#include "lib/support/reporter.hpp"

namespace zolt::expander {

/// The term that is true in one state. All state bits enter `variables`.
cube state_term(const machine& owner, const state& present, variable_table& variables);

class converter {
public:
    converter(const machine& owner, variable_table& variables, support::reporter& log)
        : machine_(owner), variables_(variables), log_(log) {}

    /// A name that cannot be resolved gives an error and counts as false. Whatever is neither logic nor such a name
    /// is a variable.
    cover convert(const tree::node& expression);

private:
    cover condition(const std::string& name);
    cover state_named(const std::string& name);

    const machine& machine_;
    variable_table& variables_;
    support::reporter& log_;
    std::map<std::string, std::optional<cover>> conditions_; ///< without a value while being converted
};

} // namespace zolt::expander
