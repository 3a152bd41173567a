#pragma once

#include "compiler/diagnostics.hpp"
#include "compiler/scope.hpp"
#include "compiler/short_names.hpp"
#include "lib/support/device_table.hpp"
#include "lib/tree/stage_flags.hpp"

namespace zolt::compiler {

/// What the checks of all statements share.
struct context {
    diagnostics& log;
    const support::device_table& devices;
    short_names& names;
    tree::stage_flags flags;
    scope known;

    /// For what only the post-processor can turn into plain equations, which then want minimising.
    void needs_flattening() {
        flags.mark_pending(tree::stage::bpp);
        flags.mark_pending(tree::stage::minimize);
    }
};

} // namespace zolt::compiler
