// The flat equations of one section, in the order in which their targets first appeared, and found by signal.
#pragma once

#include "lib/support/reporter.hpp"
#include "lib/tree/equations.hpp"

#include <unordered_map>

namespace zolt::bpp {

struct equation {
    tree::token op = tree::token::equals;
    tree::equation_target target;
    tree::node expression;
    bool minimize = true;
    int merges = 0; ///< how many others have been joined to it, each of which makes it a level deeper

    /// Whether it is about a clock, reset, enable or the like, and not about the signal's value.
    bool is_control() const { return tree::is_control_suffix(target.suffix); }
};

class equation_set {
public:
    /// Adds an equation, or merges it with the one that its target has already. Abandons the statement when
    /// that would make it deeper than a tree file can be.
    void store(equation added, support::reporter& log);

    /// Pointers stay valid until the next `store`.
    const equation* find(const tree::equation_target& target) const;
    /// In either polarity, the true one first.
    const equation* find(const std::string& signal, tree::token suffix) const;
    std::vector<const equation*> of(const std::string& signal) const;

    const std::vector<equation>& all() const { return equations_; }
    std::vector<equation> release() && { return std::move(equations_); }

private:
    std::vector<equation> equations_;
    std::unordered_map<std::string, std::vector<std::size_t>> places_;
};

} // namespace zolt::bpp
