// Comparisons of signals with numbers, as sums of products over those signals.
#pragma once

#include "lib/support/reporter.hpp"
#include "lib/tree/node.hpp"

namespace zolt::bpp {

/// True when the signals of `selector`, the first one most significant, spell one of the numbers or ranges of
/// `label`. The selector's indices are resolved.
tree::node case_condition(const tree::node& selector, const tree::node& label, support::reporter& log);

/// A condition without comparisons and vectors. A vector on its own holds when all of its elements do.
tree::node expand_condition(tree::node condition, support::reporter& log);

} // namespace zolt::bpp
