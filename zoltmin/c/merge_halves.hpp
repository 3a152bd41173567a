// Putting together the covers found for the two halves of a split.
//
// Cubes that differ only in the split variable become one. The others are then lifted, that is, stretched over the
// other half where this adds no point that does not belong. Nothing else is tidied: the result feeds EXPAND, which
// does that better.
#pragma once

#include "zoltmin/c/list_split.hpp"

namespace zolt::engine {

enum class lifting {
    by_other_half, ///< where one cube of the other half already covers the new points
    against_onset, ///< for a complement: where the lifted cube meets no cube of the list
    forced_parts,  ///< for a complement: by every part of the variable that no cube of the list forbids
    none,
};

/// `left` and `right` were found for the cofactors of `list` against the two cubes of `split`.
cover compl_merge(const cube_list& list, cover left, cover right, const binate_split& split, lifting mode,
                  const tracer& trace);

} // namespace zolt::engine
