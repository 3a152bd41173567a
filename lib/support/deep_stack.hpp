#pragma once

#include <functional>

namespace zolt::support {

/// Runs `work` on a stack large enough for plain recursion over the deepest design tree, and gives its result.
///
/// A sum of n terms is a tree n levels deep. Recursion is the clearest way to walk it, and depth is bounded where
/// trees are read and compiled, so the programs are given room in place of hand-made stacks. The room is address
/// space only: pages are touched as they are needed. Exceptions pass through.
int run_on_deep_stack(const std::function<int()>& work);

} // namespace zolt::support
