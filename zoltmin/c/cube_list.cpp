/*
 * Builds and narrows the cube lists of a divide-and-conquer recursion over covers. A split yields
 * a new list of views with a larger cofactor cube, and the tests on a list treat the parts in that
 * cube as present. The counts from count_columns rank the variables for the next split and tell
 * drop_unate_cubes what to remove. Related lists share one set of counts, so these must be used
 * before another of the lists is counted.
 */
#include "zoltmin/c/cube_list.hpp"

#include "zoltmin/c/cube_ops.hpp"

#include <tuple>

namespace zolt::engine {

namespace {

struct variable_use {
    int active_parts = 0;
    int zeros = 0;
    int balance = 0; ///< smaller is more even

    bool splits_better_than(const variable_use& other) const {
        // The balances stand crosswise in the two ties, so that the smaller one wins. Zeros of 2
        // and 2 against 3 and 1 tie at 2 active parts and 4 zeros, and then balance 2 beats 3.
        return std::tie(active_parts, zeros, other.balance) > std::tie(other.active_parts, other.zeros, balance);
    }
};

variable_use use_of_binary(int zeros_of_0, int zeros_of_1) {
    return {(zeros_of_0 > 0) + (zeros_of_1 > 0), zeros_of_0 + zeros_of_1, std::max(zeros_of_0, zeros_of_1)};
}

variable_use use_of_multivalued(const variable& var, const std::vector<int>& zeros_per_part) {
    variable_use use;
    for (int part = var.first_part; part < var.end_part(); ++part) {
        use.zeros += zeros_per_part[part];
        use.active_parts += zeros_per_part[part] > 0;
    }
    use.balance = use.active_parts;
    return use;
}

void summarise_variables(const cube_layout& layout, column_counts& counts) {
    const std::vector<int>& zeros = counts.zeros_per_part;
    counts.active_parts_per_var.resize(layout.num_vars());
    counts.active_var_count = counts.vars_unate = counts.best_binate_var = 0;
    variable_use best;
    for (int v = 0; v < layout.num_vars(); ++v) {
        const variable_use use = v < layout.num_binary_vars() ? use_of_binary(zeros[2 * v], zeros[2 * v + 1])
                                                              : use_of_multivalued(layout.var(v), zeros);
        counts.active_parts_per_var[v] = use.active_parts;
        counts.active_var_count += use.active_parts > 0;
        counts.vars_unate += use.active_parts == 1;
        // The comparison is strict, so a tie keeps the earlier variable, and a list without active
        // parts leaves variable 0 with 0 zeros.
        if (use.splits_better_than(best)) {
            best = use;
            counts.best_binate_var = v;
        }
    }
    counts.zeros_of_best_var = best.zeros;
}

} // namespace

cube_list::cube_list(std::shared_ptr<shared_state> shared, bit_set cofactor)
    : shared_(std::move(shared)), cofactor_(std::move(cofactor)) {
    auto& spare = shared_->spare;
    // Each living list can hand back one vector, and with no spares left the owner count is the
    // number of living lists. A list that takes a spare leaves the sum of both unchanged, so the
    // reserved room still suffices.
    if (spare.empty()) {
        // The destructor hands the storage back and must not have to allocate for it.
        spare.reserve(shared_.use_count());
        return;
    }
    cubes_ = std::move(spare.back());
    spare.pop_back();
    cubes_.clear();
}

cube_list::~cube_list() {
    // A list that was moved from has no shared state left and hands nothing back.
    if (shared_)
        shared_->spare.push_back(std::move(cubes_));
}

cube_list cube_list::empty_cofactor(set_view cube) const {
    bit_set irrelevant = layout().full_cube() - cube;
    irrelevant |= cofactor_;
    cube_list result(shared_, std::move(irrelevant));
    result.cubes_.reserve(cubes_.size());
    return result;
}

cube_list cube_list::cofactor(set_view cube) const {
    const cube_layout& variables = layout();
    cube_list result = empty_cofactor(cube);
    // A member is recognised by the address of its storage, so an equal cube stored elsewhere
    // stays in.
    for (const set_view member : cubes_)
        if (cubes_intersect(variables, member, cube) && member.data() != cube.data())
            result.cubes_.push_back(member);
    return result;
}

cube_list cube_list::var_cofactor(set_view cube, int var) const {
    const variable& split = layout().var(var);
    cube_list result = empty_cofactor(cube);
    // Testing one variable is enough only because `cube` is full in the others.
    for (const set_view member : cubes_)
        if (!conflict_in(split, member, cube) && member.data() != cube.data())
            result.cubes_.push_back(member);
    return result;
}

bool cube_list::fills_space(set_view cube) const {
    return setp_subset(layout().full_cube() - cofactor_, cube);
}

bool cube_list::has_filling_cube() const {
    const bit_set space = layout().full_cube() - cofactor_;
    return std::any_of(begin(), end(), [&](set_view cube) { return setp_subset(space, cube); });
}

bit_set cube_list::ceiling() const {
    bit_set result = cofactor_;
    for (const set_view cube : cubes_)
        result |= cube;
    return result;
}

void cube_list::factor_out(set_view ceiling) {
    cofactor_ |= layout().full_cube() - ceiling;
}

const column_counts& cube_list::count_columns() const {
    column_counts& counts = shared_->counts;
    counts.zeros_per_part.assign(layout().part_count(), 0);
    const bit_set free_parts = layout().full_cube() - cofactor_;
    const set_view space = free_parts;
    for (int i = 0; i < space.word_count(); ++i) {
        int* zeros = counts.zeros_per_part.data() + static_cast<std::ptrdiff_t>(i) * word_bits;
        // Each round clears the lowest set bit, so the work grows with the zeros found. Bit 3 of
        // word 1 counts for part word_bits + 3.
        for (const set_view cube : cubes_)
            for (word lacking = space[i] & ~cube[i]; lacking != 0; lacking &= lacking - 1)
                ++zeros[std::countr_zero(lacking)];
    }
    summarise_variables(layout(), counts);
    return counts;
}

// `counts` must describe this list as it stands. Where a unate variable takes its one active part,
// the dropped cubes are absent; the kept ones are full in that variable, so if they cover this
// slice they cover the others too.
void cube_list::drop_unate_cubes(const column_counts& counts) {
    bit_set unate_parts = layout().empty_cube();
    for (int v = 0; v < layout().num_vars(); ++v)
        if (counts.active_parts_per_var[v] == 1)
            unate_parts |= layout().var(v).mask;
    unate_parts -= cofactor_;
    std::erase_if(cubes_, [&](set_view cube) { return !setp_subset(unate_parts, cube); });
}

std::pair<cube_list, cube_list> cube_list::partition() const {
    assert(!empty());
    // The seed is restricted in exactly the variables that the connected cubes use.
    bit_set seed(cubes_.front());
    const auto touches_seed = [&](set_view cube) { return cubes_share_active_var(layout(), cube, seed, cofactor_); };
    // Each growth takes a part out of the seed, so the loop ends. With cubes on x, on y and z, and
    // on x and y, the first pass brings in y through the third cube, and only the second pass
    // reaches z.
    for (bool grown = true; grown;) {
        grown = false;
        for (const set_view cube : cubes_) {
            if (!setp_subset(seed, cube) && touches_seed(cube)) {
                seed &= cube;
                grown = true;
            }
        }
    }

    cube_list connected(shared_, cofactor_);
    cube_list rest(shared_, cofactor_);
    // The first cube goes in untested, because a cube without restrictions touches nothing, not
    // even itself.
    for (const set_view cube : cubes_)
        (connected.empty() || touches_seed(cube) ? connected : rest).cubes_.push_back(cube);
    return {std::move(connected), std::move(rest)};
}

cover cover_from_cube_list(const cube_list& list) {
    cover result(list.layout().part_count(), list.size());
    for (const set_view cube : list)
        result.add(cube | list.cofactor_cube());
    return result;
}

} // namespace zolt::engine
