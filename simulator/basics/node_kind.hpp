// What a node of the network can be: one equation of a signal, or one primitive of the device's macrocell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zolt::simulator {

/// The equations come in the order in which they are wired, which is also the order of a signal's readers.
enum class node_kind : std::uint8_t {
    clkf,
    setf,
    trst,
    rstf,
    prld,
    cmbf,
    d_input,
    combinatorial,
    t1_input,
    t2_input,
    s_input,
    r_input,
    observe_1, ///< selects what the first observation multiplexer shows
    observe_2,
    j_input,
    k_input,
    latch_input,
    t_input,
    turbo,

    d_register,
    jk_flipflop,
    t_flipflop,
    sr_flipflop,
    latch,
    bypass_mux, ///< chooses between a signal's combinatorial equation and its register
    inverter,
    output_enable,
    observe_mux_1,
    observe_mux_2,
    gray_counter,
    pin, ///< holds the value of a signal; buried nodes have one too
};

constexpr std::size_t node_kind_count = static_cast<std::size_t>(node_kind::pin) + 1;

constexpr bool is_equation(node_kind kind) {
    return kind <= node_kind::turbo;
}

/// An equation that controls a primitive, as opposed to one that brings it data.
constexpr bool is_control(node_kind kind) {
    return kind <= node_kind::cmbf || kind == node_kind::observe_1 || kind == node_kind::observe_2;
}

/// Where a node waits for its evaluation.
enum class queue : std::uint8_t { controls, data, next_pass };

constexpr queue queue_of(node_kind kind) {
    return kind == node_kind::pin ? queue::next_pass : is_control(kind) ? queue::controls : queue::data;
}

/// An equation whose written polarity is that of the signal.
constexpr bool gives_polarity(node_kind kind) {
    return kind == node_kind::d_input || kind == node_kind::t_input || kind == node_kind::latch_input ||
           kind == node_kind::combinatorial;
}

inline constexpr auto equation_kinds = [] {
    std::array<node_kind, static_cast<std::size_t>(node_kind::turbo) + 1> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        kinds[i] = static_cast<node_kind>(i);
    return kinds;
}();

/// The equations that make a signal a register or a latch.
inline constexpr std::array storage_inputs{node_kind::d_input,    node_kind::t_input, node_kind::s_input,
                                           node_kind::r_input,    node_kind::j_input, node_kind::k_input,
                                           node_kind::latch_input};

inline constexpr std::array storage_kinds{node_kind::d_register, node_kind::jk_flipflop, node_kind::t_flipflop,
                                          node_kind::sr_flipflop, node_kind::latch};

} // namespace zolt::simulator
