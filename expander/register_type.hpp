#pragma once

namespace zolt::expander {

enum class register_type {
    none,
    d,
    rs,
    jk,
    t,
    d_and_t, ///< both equations are written, and the minimiser keeps the cheaper
};

} // namespace zolt::expander
