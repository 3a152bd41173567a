// The design that a fuse map holds: what the decoder finds and the writers print. It knows nothing of addresses.
#pragma once

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zolt::disasm {

struct signal {
    bool is_node = false;
    int number = 0;

    auto operator<=>(const signal&) const = default;
};

constexpr signal pin_signal(int number) {
    return {false, number};
}
constexpr signal node_signal(int number) {
    return {true, number};
}

struct factor {
    signal source;
    bool inverted = false;
};

/// An intact fuse on a block input that the switch matrix leaves without a signal.
struct loose_fuse {
    int block = 0;
    int input = 0;
    int address = 0;
};

enum class term_state { always_false, always_true, product };

struct term {
    term_state state = term_state::always_false;
    std::vector<factor> factors;
    std::optional<loose_fuse> fault;

    bool is_false() const { return state == term_state::always_false; }
    bool is_true() const { return state == term_state::always_true; }
    bool is_product() const { return state == term_state::product; }
};

enum class storage { combinatorial, d_register, t_register, latch };

struct clock_source {
    int pin = 0; ///< 0 when `product` is the clock
    term product;
    bool inverted = false;
};

/// What stands behind a node: a macrocell, or an input cell that stores the level of a pin.
struct cell {
    bool is_input_cell = false;
    int pin = 0; ///< that an input cell stores, or the last that a macrocell drives; 0 for none
    disasm::storage storage = storage::combinatorial;
    std::vector<term> sum; ///< every term of the clusters that are steered to it
    std::optional<term> xor_term;
    bool inverted = false; ///< on the 5xx and 6xx on the way to the pin; on the 7xx and 8xx before the register
    clock_source clock;
    term reset;
    term preset;
    bool low_power = false;
    bool used = false; ///< read by a product term or named by a vector

    bool is_combinatorial() const { return storage == storage::combinatorial; }
};

struct pin {
    bool is_io = false;
    int macrocell = 0;  ///< the node that an I/O pin is routed to, whether or not its output is ever on
    int input_cell = 0; ///< the node that stores it, when that is used
    term enable;
    bool active_high = true; ///< whether its equations are to be written in true form
    bool used = false;       ///< read by a product term or driven by a vector

    bool is_output() const { return !enable.is_false(); }
};

struct decoded_design {
    std::map<int, pin> pins;   ///< the I/O, input and clock pins
    std::map<int, cell> cells; ///< by node
    /// Of every pin and node. That of a pin begins with '/' when it is declared active low.
    std::map<signal, std::string> names;

    /// Marks a signal, and whatever else must then be declared.
    void mark_used(signal source);
};

/// `name` without its '/'.
inline std::string bare(const std::string& name) {
    return name.starts_with('/') ? name.substr(1) : name;
}

/// How a source spells a signal when it means the high level, or with `low` the low level.
inline std::string at_level(const std::string& name, bool low) {
    return name.starts_with('/') == low ? bare(name) : '/' + bare(name);
}

} // namespace zolt::disasm
