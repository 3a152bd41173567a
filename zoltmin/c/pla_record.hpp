// One minimisation problem, as it passes between the engine and its caller.
#pragma once

#include "zoltmin/c/cube_layout.hpp"
#include "zoltmin/c/set_array.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zolt::engine {

/// Which covers a source gave, or which covers are to be written and how. The first three and the last two combine.
enum class pla_type : unsigned {
    none = 0,
    on_set = 1,
    dc_set = 2,
    off_set = 4,
    grouped = 8,
    equations = 16,     ///< with "&" and "!"
    equations_alt = 32, ///< with "*" and "/"
    kiss = 128,         ///< as a state table
    numeric_constraints = 256,
    symbolic_constraints = 512,
};

constexpr pla_type operator|(pla_type a, pla_type b) {
    return static_cast<pla_type>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool includes(pla_type type, pla_type member) {
    return (static_cast<unsigned>(type) & static_cast<unsigned>(member)) != 0;
}
constexpr pla_type without(pla_type type, pla_type member) {
    return static_cast<pla_type>(static_cast<unsigned>(type) & ~static_cast<unsigned>(member));
}

/// Two binary variables that are to be decoded together. They are numbered from 1.
struct input_pair {
    int first;
    int second;

    bool operator==(const input_pair&) const = default;
};
using input_pairing = std::vector<input_pair>;

/// Binary inputs, or outputs, that together encode one symbolic value, the most significant first.
struct symbolic_list {
    struct item {
        int var;
        int position; ///< of the part within the variable
    };
    std::vector<item> items;
    std::vector<std::string> value_labels;
};

struct pla_record {
    /// With empty covers, no phase and no labels.
    explicit pla_record(cube_layout problem_layout)
        : layout(std::move(problem_layout)), on(layout.part_count()), dc(layout.part_count()),
          off(layout.part_count()) {}

    cube_layout layout;
    cover on;
    cover dc;
    cover off;
    std::string filename;
    pla_type type_bits = pla_type::none;

    /// The full cube, less the parts of the outputs that are built in complemented form.
    std::optional<bit_set> phase;

    /// Empty, or one text for each part, which is empty where the part has no name. The name of a binary variable is
    /// that of its value-1 part.
    std::vector<std::string> labels;

    input_pairing pairing;
    std::vector<symbolic_list> symbolic_inputs;
    std::vector<symbolic_list> symbolic_outputs;

    bool has_label(int part) const { return part < std::ssize(labels) && !labels[part].empty(); }
};

/// One label for each part: the record's own, or else "v3.bar" and "v3" for a binary variable and "v3.0" and so on for
/// another.
std::vector<std::string> pla_make_labels(const pla_record& pla);

} // namespace zolt::engine
