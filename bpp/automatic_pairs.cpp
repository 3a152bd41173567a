// Pairs that the design does not declare but its equations suggest: a node and a pin that compute the same thing
// can share a macrocell, and a register that only copies a pin can be that pin's input register.
#include "bpp/automatic_pairs.hpp"
#include "bpp/messages.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <optional>
#include <set>

namespace zolt::bpp {
namespace {

using tree::token;

constexpr token shared_controls[] = {token::setf, token::clkf, token::rstf, token::trst};

/// Whether a `/` on the target turns the register round. On .J, .K, .S and .R it complements the equation instead.
bool gives_polarity(token suffix) {
    return suffix == token::none || suffix == token::d_input || suffix == token::t_input;
}

/// A pin can be the inverse of its macrocell, so the polarity of a plain target does not matter.
bool compute_the_same(const equation& a, const equation& b) {
    return a.target.suffix == b.target.suffix && a.expression == b.expression &&
           (a.target.suffix == token::none || a.target.inverted == b.target.inverted);
}

class pair_finder {
public:
    pair_finder(const equation_context& context, const options& chosen)
        : context_(context), device_(context.device), pins_(context.pins), options_(chosen) {}

    void consider(const equation& candidate) {
        if (options_.pair_mode && !candidate.is_control())
            find_output_pair(candidate);
        if (const auto* source = context_.copied_signal(candidate);
            source && may_be_input_cell(candidate.target.signal))
            find_input_pair(*source);
    }

private:
    /// The place that the one of two partners that floats must take; none to take where neither floats.
    struct place_to_take {
        std::string signal;
        int position = 0;
    };
    using placing = std::optional<place_to_take>;

    void find_output_pair(const equation& candidate) {
        const auto& own = pins_[candidate.target.signal];
        for (const auto& other : context_.equations.all()) {
            if (other.op != candidate.op || !compute_the_same(candidate, other))
                continue;
            const auto& twin = pins_[other.target.signal];
            if ((own.is_node() && twin.is_pin() && try_pair(own.name, twin.name)) ||
                (own.is_pin() && twin.is_node() && try_pair(twin.name, own.name)))
                return;
        }
    }

    bool try_pair(const std::string& node, const std::string& pin) {
        if (!in_same_blocks(node, pin) || !values_follow(node, pin) || !values_follow(pin, node) ||
            !controls_agree(node, pin) || !start_alike(node, pin))
            return false;
        if ((!device_.pin_map_has_nodes() && !context_.pairs_freely()) || !are_free_to_pair(node, pin))
            return false;
        const auto placed = context_.pairs_freely() ? placing(place_to_take{}) : output_pair_place(node, pin);
        if (!placed)
            return false;
        // Last, so that the warning names only a pair that the device could make, and before anything is moved.
        if (inverts_node_levels(pin)) {
            if (refused_.emplace(node, pin).second)
                context_.log.warning(message::pin_holds_other_level, node, pin);
            return false;
        }
        if (is_read_while_off(pin)) {
            if (refused_.emplace(node, pin).second)
                context_.log.warning(message::pin_read_while_off, node, pin);
            return false;
        }
        if (!placed->signal.empty())
            pins_.move(placed->signal, placed->position);
        set_pair(node, pin);
        return true;
    }

    /// Asked before anything moves, since a move could part a signal from the partner that it has.
    bool are_free_to_pair(const std::string& node, const std::string& pin) const {
        return !pins_[node].paired_by_design && !pins_[pin].paired_by_design && !pins_[node].is_paired() &&
               pins_.nodes_paired_with(pin) == 0 && pins_.pins_paired_with(node) == 0;
    }

    bool in_same_blocks(const std::string& node, const std::string& pin) const {
        const auto& letters = context_.block_letters;
        return !letters.contains(node) || !letters.contains(pin) || letters.at(node) == letters.at(pin);
    }

    /// One equal equation is not enough: a JK register has two.
    bool values_follow(const std::string& signal, const std::string& twin) const {
        const auto of_twin = context_.equations.of(twin);
        return std::ranges::all_of(context_.equations.of(signal), [&](const equation* own) {
            return own->is_control() ||
                   std::ranges::any_of(of_twin, [&](const equation* other) { return compute_the_same(*own, *other); });
        });
    }

    /// A register takes the form of its first equation, and powers up and resets in it: `N := ...` with N at 0,
    /// `/N := ...` with N at 1. In one macrocell a node that is the complement of its pin keeps its own levels only
    /// if it is written first in the other form, so the first equations of the two must have the same right side.
    bool start_alike(const std::string& node, const std::string& pin) const {
        const auto first_value = [&](const std::string& signal) -> const equation* {
            const auto own = context_.equations.of(signal);
            const auto found = std::ranges::find_if(own, [](const equation* each) { return !each->is_control(); });
            return found == own.end() ? nullptr : *found;
        };
        const auto* of_node = first_value(node);
        const auto* of_pin = first_value(pin);
        if (!of_node || !of_pin || (of_node->op != token::registered && of_node->op != token::latched))
            return true;
        return compute_the_same(*of_node, *of_pin);
    }

    /// Where the flip-flop holds the pin's level, it holds the complement of what the pin's equation says when that is
    /// written in the other polarity than the declaration. A node that shares it would then power up, reset and set
    /// to the other value than its own equation gives, whichever form that has.
    bool inverts_node_levels(const std::string& pin) const {
        if (!device_.registers_hold_pin_level())
            return false;
        const auto own = context_.equations.of(pin);
        const auto first = std::ranges::find_if(own, [](const equation* each) {
            return !each->is_control() &&
                   (each->op == token::registered || each->op == token::latched || each->target.suffix != token::none);
        });
        if (first == own.end())
            return false;
        const bool written_low = (*first)->target.inverted && gives_polarity((*first)->target.suffix);
        return written_low != pins_[pin].inverted;
    }

    /// A pin with a partner is read from the pin itself, as its node holds the register. Where the pin's .TRST can
    /// turn it off, an equation that reads it, or one that a state machine or a macro is yet to give, would then see
    /// the pin float where it saw the register.
    bool is_read_while_off(const std::string& pin) const {
        const auto* enable = context_.equations.find(pin, token::trst);
        if (!enable || enable->expression.token == token::vcc)
            return false;
        if (context_.named_elsewhere.contains(pin))
            return true;
        return std::ranges::any_of(context_.equations.all(),
                                   [&](const equation& each) { return names(each.expression, pin); });
    }

    static bool names(const tree::node& root, const std::string& signal) {
        if (root.token == token::identifier) {
            const auto elements = tree::element_names(root);
            return elements && std::ranges::find(*elements, signal) != elements->end();
        }
        return std::ranges::any_of(root.children, [&](const tree::node& child) { return names(child, signal); });
    }

    bool controls_agree(const std::string& node, const std::string& pin) const {
        const auto& equations = context_.equations;
        if (std::ranges::none_of(shared_controls, [&](token control) { return equations.find(pin, control); }))
            return true;
        return std::ranges::all_of(shared_controls, [&](token control) {
            const auto* of_node = equations.find(node, control);
            const auto* of_pin = equations.find(pin, control);
            return !of_node || (of_pin && compute_the_same(*of_node, *of_pin));
        });
    }

    /// Where the one of them that floats would go so that the node drives the pin; nothing where the node cannot.
    /// It moves nothing, so that a pair refused afterwards leaves both where they were.
    placing output_pair_place(const std::string& node, const std::string& pin) const {
        const bool pin_floats = pins_[pin].is_floating_pin();
        if (pins_[node].is_floating_node())
            return pin_floats ? placing(place_to_take{})
                              : free_place(node, context_.free_node(device_.pin_nodes(pins_.position_of(pin))));
        const auto reachable = device_.node_pins(pins_.node_of(node));
        if (pin_floats)
            return free_place(pin, context_.free_pin(reachable));
        return std::ranges::count(reachable, pins_.position_of(pin)) != 0 ? placing(place_to_take{}) : std::nullopt;
    }

    static placing free_place(const std::string& signal, int position) {
        return position == 0 ? std::nullopt : placing(place_to_take{signal, position});
    }

    bool may_be_input_cell(const std::string& node) const {
        if (device_.routes_outputs() && !device_.zolt_model()->has_buried_nodes())
            return false;
        return options_.ipair_mode || !pins_[node].is_floating_node();
    }

    void find_input_pair(const std::string& pin) const {
        if (!pins_[pin].is_pin() || pins_[pin].is_paired() ||
            (!device_.pin_map_has_buried() && !context_.pairs_freely()))
            return;
        for (const auto* copy : context_.copies_of(pin)) {
            const auto& node = copy->target.signal;
            if (fits_input_cell(pin, *copy) && (context_.pairs_freely() || bring_input_pair_together(node, pin)))
                return set_pair(pin, node);
        }
    }

    bool fits_input_cell(const std::string& pin, const equation& copy) const {
        const auto& node = copy.target.signal;
        if (!may_be_input_cell(node) || copy.target.suffix == token::t_input || pins_.pins_paired_with(node) > 0)
            return false;
        // What would end a declared pair must prevent this one, or the next run would take it back.
        if ((context_.inputs_lack_reset() && context_.has_set_or_reset(node)) || !context_.clock_acceptable(node))
            return false;
        if (pins_[pin].is_stored() && !context_.is_driven(pin) && pins_.nodes_paired_with(pin) == 0)
            context_.log.abandon(message::stored_pin_undriven, pin);
        return (copy.expression.token == token::not_op) == pins_[pin].inverted &&
               (copy.op == token::registered || copy.op == token::latched);
    }

    bool bring_input_pair_together(const std::string& node, const std::string& pin) const {
        const bool pin_floats = pins_[pin].is_floating_pin();
        // A floating node is not put into the input register of a numbered pin: if it names that pin, it declares an
        // output pair, which the input register cannot make.
        if (pins_[node].is_floating_node())
            return pin_floats;
        const int own_pin = device_.buried_node_pin(pins_.node_of(node));
        return pin_floats ? place(pin, context_.free_pin({own_pin}))
                          : own_pin == pins_.position_of(pin) && !pins_[node].is_paired();
    }

    bool place(const std::string& signal, int position) const {
        if (position != 0)
            pins_.move(signal, position);
        return position != 0;
    }

    void set_pair(const std::string& signal, const std::string& partner) const {
        if (!pins_[signal].paired_by_design && !pins_[partner].paired_by_design)
            pins_.set_pair(signal, partner);
    }

    const equation_context& context_;
    const device::database& device_;
    pin_table& pins_;
    const options& options_;
    std::set<std::pair<std::string, std::string>> refused_; ///< said once
};

} // namespace

void auto_pair(const equation_context& context, const options& chosen) {
    pair_finder finder(context, chosen);
    try {
        for (const auto& candidate : context.equations.all())
            finder.consider(candidate);
    } catch (const support::step_abandoned&) {
        // Counted, so no result is written, and further pairs would serve nothing.
    }
}

} // namespace zolt::bpp
