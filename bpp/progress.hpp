// The line that the log gets for each statement, so that a message is seen to belong to the statement above it.
#pragma once

#include "lib/support/reporter.hpp"
#include "lib/tree/equations.hpp"

namespace zolt::bpp {

class progress {
public:
    explicit progress(support::reporter& log) : log_(log) {}

    void announce(const tree::equation_item& statement);

    /// From the first SIMULATION section on, a statement is only a dot.
    void use_dots() { dots_ = true; }

private:
    support::reporter& log_;
    bool dots_ = false;
};

/// The name in a target or brace reference, below its inversion and its suffix.
const tree::node& name_in(const tree::node& target);

} // namespace zolt::bpp
