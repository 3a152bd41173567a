// The list on which complement, tautology and their relatives recurse: views of cubes that lie elsewhere, and one
// cofactor cube that holds every part the splits so far have made irrelevant. A cube of the list stands for its union
// with the cofactor cube, so taking a cofactor rewrites no cube.
//
// A list and all lists derived from it share their spare storage, and a recursion allocates only when it goes deeper
// than it has been.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"

#include <memory>
#include <optional>
#include <utility>

namespace zolt::engine {

/// How the cubes of a list use each variable. A part is active when some cube lacks it, and a variable is unate when
/// it has exactly one active part.
struct column_counts {
    std::vector<int> zeros_per_part;
    std::vector<int> active_parts_per_var;
    int active_var_count = 0;
    int vars_unate = 0;
    /// The variable to split on: the most active parts, then the most zeros, then the most even, then the first.
    int best_binate_var = 0;
    int zeros_of_best_var = 0;

    bool is_unate() const { return vars_unate == active_var_count; }
};

class cube_list {
public:
    /// The cubes of each argument in turn; an argument is a `cover`, or a `std::vector<bit_set>` where the size guard
    /// must not apply. The layout and the cubes must outlive the list.
    template <class... Covers>
    explicit cube_list(const cube_layout& layout, const Covers&... covers)
        : cube_list(std::make_shared<shared_state>(layout), layout.empty_cube()) {
        cubes_.reserve((covers.size() + ... + std::size_t{0}));
        (add_all(covers), ...);
    }
    cube_list(cube_list&&) noexcept = default;
    cube_list& operator=(cube_list&&) = delete;
    ~cube_list();

    const cube_layout& layout() const { return shared_->layout; }
    const bit_set& cofactor_cube() const { return cofactor_; }

    int size() const { return static_cast<int>(cubes_.size()); }
    bool empty() const { return cubes_.empty(); }
    set_view operator[](int index) const { return cubes_[index]; }
    auto begin() const { return cubes_.begin(); }
    auto end() const { return cubes_.end(); }

    /// The cubes that meet `cube`, seen from inside it. When `cube` is itself a member of the list, it is left out.
    cube_list cofactor(set_view cube) const;
    /// The same for a cube that restricts only the variable `var`.
    cube_list var_cofactor(set_view cube, int var) const;

    /// Whether `cube` covers all of the space that is left.
    bool fills_space(set_view cube) const;
    bool has_filling_cube() const;

    /// The smallest cube that holds every cube of the list.
    bit_set ceiling() const;
    /// Narrows the space to `ceiling()`, which takes the literals that all cubes share out of the problem.
    void factor_out(set_view ceiling);

    /// The result lasts until the next call on this list or on one related to it.
    const column_counts& count_columns() const;

    /// Drops the cubes that restrict a unate variable. They cannot help to cover the whole space.
    void drop_unate_cubes(const column_counts& counts);

    /// The cubes connected to the first through shared variables, and the rest, which may be none.
    std::pair<cube_list, cube_list> partition() const;

private:
    struct shared_state {
        explicit shared_state(const cube_layout& problem_layout) : layout(problem_layout) {}

        const cube_layout& layout;
        std::vector<std::vector<set_view>> spare;
        column_counts counts;
    };

    cube_list(std::shared_ptr<shared_state> shared, bit_set cofactor);

    template <class Cubes>
    void add_all(const Cubes& cubes) {
        for (const set_view cube : cubes)
            cubes_.push_back(cube);
    }
    cube_list empty_cofactor(set_view cube) const;

    std::shared_ptr<shared_state> shared_;
    bit_set cofactor_;
    std::vector<set_view> cubes_;
};

/// What the cubes of the list stand for, each joined with the cofactor cube.
cover cover_from_cube_list(const cube_list& list);

} // namespace zolt::engine
