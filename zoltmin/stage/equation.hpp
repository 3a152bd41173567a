// One equation in the shape in which a macrocell builds it, and the set of them that belongs to one signal.
//
//     [/]target = [VCC :+:] [xor_input :+:] logic
//
// The '/' complements the target, with one exception: /Q.T says that the register holds the complement of Q, and it
// toggles when the right side is 1 just as for Q.T. So a toggle equation must end in the form in which it began.
#pragma once

#include "lib/tree/token.hpp"
#include "zoltmin/stage/terms.hpp"

#include <array>
#include <optional>
#include <string>

namespace zolt::minimiser {

enum class storage { none, combinatorial, latch, d, t, jk, sr };

struct register_form {
    storage kind = storage::none;
    bool with_xor = false;

    /// "D", "T+XOR" and so on.
    std::string name() const;

    friend bool operator==(register_form, register_form) = default;
};

struct equation {
    tree::token assignment = tree::token::equals;
    tree::token suffix = tree::token::none;
    bool true_form = true; ///< the target has no '/'
    bool inverter = false; ///< "VCC :+:" stands before the rest
    std::optional<sum_of_products> xor_input;
    sum_of_products logic;
    /// When the design gives both forms: where the right side must be 0, over `logic.inputs`. Where neither this nor
    /// `logic` holds, the value is free. Such an equation has no inverter and no exclusive-or input.
    std::optional<term_list> opposite;

    bool minimise = true;
    bool both_polarities = false; ///< the minimiser may turn it into the other form

    // What the design said, to return to and to report against.
    bool requested_true_form = true;
    register_form given_form;
    int given_terms = 0;

    /// The product terms of all its sums.
    int size() const;
    register_form form() const;
};

/// Gives an equation whose logic is a constant its plainest shape. False when it is no constant.
bool fold_constant(equation& eq);

/// In the order in which they are minimised and written. The first four are rival forms of the same function.
enum class slot { plain, plain_xor, toggle, toggle_xor, r, s, j, k, clock, set, reset, enable };

inline constexpr std::array all_slots{slot::plain, slot::plain_xor, slot::toggle, slot::toggle_xor,
                                      slot::r,     slot::s,         slot::j,      slot::k,
                                      slot::clock, slot::set,       slot::reset,  slot::enable};
inline constexpr std::array d_and_t_slots{slot::plain, slot::plain_xor, slot::toggle, slot::toggle_xor};

/// Nothing for a suffix that the minimiser has no business with.
std::optional<slot> slot_for(tree::token suffix, bool with_xor = false);

/// The equations of one signal.
class cell {
public:
    explicit cell(int signal) : signal_(signal) {}

    int signal() const { return signal_; }

    std::optional<equation>& operator[](slot which) { return slots_[static_cast<std::size_t>(which)]; }
    const std::optional<equation>& operator[](slot which) const { return slots_[static_cast<std::size_t>(which)]; }
    bool has(slot which) const { return (*this)[which].has_value(); }

    void store(equation eq);
    void fold_constants();

private:
    int signal_;
    std::array<std::optional<equation>, all_slots.size()> slots_;
};

} // namespace zolt::minimiser
