// IRREDUNDANT drops as many cubes as it can without uncovering a point.
//
// A cube with a point of its own must stay, and one that such cubes cover can go. The rest are doubtful: each can go,
// but not all together. The tautology recursion cuts every doubtful cube into pieces and notes which doubtful cubes
// cover each piece, and a minimum cover of that table says which ones stay.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"
#include "zoltmin/c/sparse_matrix.hpp"
#include "zoltmin/c/trace.hpp"

namespace zolt::engine {

/// The cubes that stay, in their order, with the flag `rel_essential` brought up to date.
cover irredundant(const cube_layout& layout, cover cubes, const cover& dc, const tracer& trace = {});

/// For each cube, whether it stays. Sets `rel_essential` too.
std::vector<bool> irred_mark(const cube_layout& layout, cover& cubes, const cover& dc, const tracer& trace = {});

/// Copies of some cubes of a cover, and where each came from.
struct cube_class {
    explicit cube_class(int bits) : cubes(bits) {}

    void add(set_view cube, int index) {
        cubes.add(cube);
        indices.push_back(index);
    }

    cover cubes;
    index_list indices;
};

struct redundancy_classes {
    cube_class essential;
    cube_class totally_redundant;
    cube_class partially_redundant;
};

redundancy_classes irred_split(const cube_layout& layout, const cover& cubes, const cover& dc, const tracer& trace);

/// A row for each piece that only partially redundant cubes cover. Its columns are the indices of those cubes.
sparse_matrix irred_table(const cube_layout& layout, const redundancy_classes& classes, const cover& dc,
                          const tracer& trace);

} // namespace zolt::engine
