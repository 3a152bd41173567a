// Moving the columns of a family, for operations that change the variables of a problem. The sets of a new family
// carry no flags.
#pragma once

#include "zoltmin/c/set_array.hpp"

namespace zolt::engine {

/// Column j of the result is column `sources[j]` of the family, or empty where that is nothing.
set_array set_array_permute_columns(const set_array& family, const std::vector<std::optional<int>>& sources);

set_array set_array_delete_columns(const set_array& family, int first, int count);

/// Inserts empty columns before column `first`, which may be one past the last.
set_array set_array_add_columns(const set_array& family, int first, int count);

/// Adds `to_column` to each set of `to` whose fellow in `from` holds `from_column`.
void set_array_copy_column(set_array& to, int to_column, const set_array& from, int from_column);

} // namespace zolt::engine
