#include "zoltmin/c/set_columns.hpp"

#include <numeric>

namespace zolt::engine {

namespace {

std::vector<std::optional<int>> unchanged_columns(const set_array& family) {
    std::vector<std::optional<int>> sources(family.bits_per_set());
    std::iota(sources.begin(), sources.end(), 0);
    return sources;
}

} // namespace

set_array set_array_permute_columns(const set_array& family, const std::vector<std::optional<int>>& sources) {
    const int width = static_cast<int>(sources.size());
    set_array result(width, family.size());
    for (const set_view set : family) {
        bit_set moved(width);
        for (int column = 0; column < width; ++column)
            if (const std::optional<int> source = sources[column]; source && set.has(*source))
                moved.insert(column);
        result.add(moved);
    }
    return result;
}

set_array set_array_delete_columns(const set_array& family, int first, int count) {
    assert(first >= 0 && count >= 0 && first + count <= family.bits_per_set());
    auto sources = unchanged_columns(family);
    sources.erase(sources.begin() + first, sources.begin() + first + count);
    return set_array_permute_columns(family, sources);
}

set_array set_array_add_columns(const set_array& family, int first, int count) {
    assert(first >= 0 && count >= 0 && first <= family.bits_per_set());
    auto sources = unchanged_columns(family);
    sources.insert(sources.begin() + first, count, std::nullopt);
    return set_array_permute_columns(family, sources);
}

void set_array_copy_column(set_array& to, int to_column, const set_array& from, int from_column) {
    for (int i = 0; i < from.size(); ++i) {
        bit_set set(to[i]);
        if (from[i].has(from_column))
            set.insert(to_column);
        to.replace(i, set);
    }
}

} // namespace zolt::engine
