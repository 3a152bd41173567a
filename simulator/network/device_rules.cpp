/*
 * Runs the rules of the device profile over the equations that are already loaded and adds the
 * nodes they imply. For one target at a time, a walker moves feedback, takes a source from the pin
 * whose turn it is, and lets the target's state decide which kind of node results, if one does.
 * Rules see what earlier rules added, so their order in the profile counts. Afterwards the
 * macrocells are matched with their pins, and floating registers get the default clock. Starting
 * levels come from a second pass over the same rules, which needs the storage elements in place.
 */
#include "simulator/network/device_rules.hpp"

#include "simulator/basics/messages.hpp"

namespace zolt::simulator {
namespace {

using tree::token;

/// What a rule takes from its pin for the equation that it builds.
struct source_equation {
    expression function;
    bool opposite_polarity = false;
};

/// J and K make one kind of storage, and so do S and R.
node_kind storage_class(node_kind kind) {
    return kind == node_kind::k_input ? node_kind::j_input : kind == node_kind::r_input ? node_kind::s_input : kind;
}

node_kind other_of_set_and_reset(node_kind kind) {
    return kind == node_kind::setf ? node_kind::rstf : kind == node_kind::rstf ? node_kind::setf : kind;
}

/// Applies one rule to each of its targets in turn.
class rule_walk {
public:
    rule_walk(circuit& model, const device_rule& rule, bool& warned_of_global, support::reporter& log)
        : model_(model), rule_(rule), warned_of_global_(warned_of_global), log_(log) {}

    void run() {
        for (const int target : rule_.nodes) {
            target_ = target;
            name_hidden_node();
            // Equations present by now are redirected from the pin to the target. The one built
            // below for this target comes later, so it can still read the pin itself.
            if (rule_.source.swap)
                move_feedback();
            if (const auto source = take_source(); source && rule_.target.equation)
                build(*source);
            // `record_cells` has gone through both lists in the first round, and a second one
            // would enter the nodes again.
            if (rule_.is_power_up() || lists_cells())
                break;
            // Pins advance in step with the targets and start over when they run out: two pins and
            // four targets pair as 1, 2, 1, 2. A searching rule moves within `copied_equation`
            // instead, and the next target goes on from the pin that was found.
            if (!rule_.source.search)
                next_pin();
        }
    }

private:
    int pin() const { return rule_.pins.empty() ? 0 : rule_.pins[pin_place_]; }

    /// False when the list has to start over.
    bool next_pin() {
        pin_place_ = pin_place_ + 1 < rule_.pins.size() ? pin_place_ + 1 : 0;
        return pin_place_ != 0;
    }

    bool lists_cells() const { return rule_.source.buried && !rule_.source.pin && !rule_.source.equation; }
    // A condition without a kind counts as false. The "unless" tests therefore pass when a rule
    // leaves them out, but the "if" tests need their `given` flag for that.
    bool target_has(std::optional<node_kind> kind) const { return kind && model_.nodes.has(*kind, target_); }
    bool design_has(std::optional<node_kind> kind) const { return kind && model_.nodes.any(*kind); }
    bool is_driven(int signal) const {
        return model_.nodes.has(node_kind::d_input, signal) || model_.is_combinatorial(signal);
    }

    void name_hidden_node() {
        auto& target = model_.signals[target_];
        if (!target.name.empty())
            return;
        target.name = "_" + std::to_string(pin()) + "H";
        target.inverted = model_.signals[pin()].inverted;
        target.direction = rule_.target.hidden ? direction::hidden : direction::internal;
    }

    /// Lets the target stand in for the pin: as a second place for its equation, or as what its readers read.
    void move_feedback() {
        const auto& words = rule_.target;
        if ((words.needs_driven_pin || words.output_pin) && !is_driven(pin()))
            return;
        if (words.output_pin) {
            if (!is_driven(target_))
                for (const auto kind : {node_kind::d_input, node_kind::combinatorial})
                    if (const node* equation = model_.nodes.find(kind, pin()))
                        add(kind, {equation->function, equation->opposite_polarity});
        } else if (!words.if_target_has.given || target_has(words.if_target_has.kind)) {
            // This reaches the equations that earlier rules added as well as the design's own. The
            // negation at each place is kept.
            for (node* equation : model_.nodes.equations())
                equation->function.replace_signal(pin(), target_);
        }
    }

    std::optional<source_equation> take_source() {
        const auto& words = rule_.source;
        if (words.pin) {
            const bool declared_inverted = model_.signals[pin()].inverted;
            // The literal is negated where polarity and declaration disagree: an active-high rule
            // negates a pin declared inverted, an active-low one a pin declared plain. An
            // active-low rule on a pin declared as /OE thus reads the literal unnegated.
            return source_equation{expression({pin(), declared_inverted ? words.active_high : words.active_low})};
        }
        if (words.equation && words.kind)
            return copied_equation(*words.kind);
        if (lists_cells())
            record_cells();
        return std::nullopt;
    }

    std::optional<source_equation> copied_equation(node_kind kind) {
        const auto& words = rule_.source;
        // The search stops with `pin_place_` at the pin that supplied the equation, because
        // `build` asks about that pin's storage, options and polarity. If it reaches the end of
        // the list in vain, the place is back at the first pin.
        do {
            const node* equation = model_.nodes.find(kind, pin());
            // With `sync`, the pin must have S9 and its reset must not win; with `swapped_sync`
            // alone, it must have S9 and its reset must win. Rules with neither word take the
            // equation whatever the options are.
            const bool shared = model_.sites[pin()].s9 && model_.reset_wins(pin()) != words.sync;
            if (equation && (shared || !(words.sync || words.swapped_sync)))
                return source_equation{equation->function, equation->opposite_polarity};
        } while (words.search && next_pin());
        return std::nullopt;
    }

    void record_cells() {
        for (std::size_t i = 0; i < std::min(rule_.pins.size(), rule_.nodes.size()); ++i) {
            auto& members = model_.signals[rule_.pins[i]].cell_nodes;
            // A node learns its pin here only as the first in that pin's list, and only if no
            // other pin has claimed it. The nodes that follow are listed without an owner.
            if (auto& owner = model_.signals[rule_.nodes[i]].cell_pin; members.empty() && owner == 0)
                owner = rule_.pins[i];
            members.push_back(rule_.nodes[i]);
        }
    }

    void build(source_equation source) {
        const auto& words = rule_.target;
        if (words.active_high || words.active_low)
            source.opposite_polarity = words.active_low;
        auto kind = words.kind;
        // An input register goes to a target that is in use but has neither a register nor a
        // combinatorial equation yet. The storage declared for the target or the pin outranks the
        // kind that the rule names.
        if (words.input_register) {
            const bool unused = model_.signals[target_].is_unused();
            if (unused || model_.has_register(target_) || model_.is_combinatorial(target_))
                return;
            kind = declared_storage().has_value() ? declared_storage() : kind;
        }
        if (kind)
            kind = words.shared_control ? shared_kind(*kind) : permitted_kind(*kind);
        if (kind)
            add(*kind, std::move(source));
    }

    std::optional<node_kind> declared_storage() const {
        const auto declared = [&](token storage) {
            return model_.signals[target_].storage == storage || model_.signals[pin()].storage == storage;
        };
        if (declared(token::latched))
            return node_kind::latch_input;
        return declared(token::registered) ? std::optional(node_kind::d_input) : std::nullopt;
    }

    bool set_and_reset_exchanged(int signal) const {
        return model_.device.family == series::zolt8 && model_.drives_inverted_pin(signal) &&
               (model_.exchanges_set_and_reset || model_.nodes.has(node_kind::t_input, model_.polarity_pin(signal)));
    }

    /// A term that the macrocells of a block share sets one and resets another, as their options and polarities say.
    /// Only the fitter knows which of them share it.
    std::optional<node_kind> shared_kind(node_kind kind) const {
        if (!model_.sites.was_read())
            return std::nullopt;
        // Two differences cancel out. If just one of the two comparisons finds pin and target
        // unlike, a set arrives as a reset; if both do, it stays a set.
        if (set_and_reset_exchanged(pin()) != set_and_reset_exchanged(target_))
            kind = other_of_set_and_reset(kind);
        if (model_.reset_wins(pin()) != model_.reset_wins(target_))
            kind = other_of_set_and_reset(kind);
        // The kind is tested after the exchanges: a target with its own set can still take the
        // shared term as a reset.
        const bool takes_it = model_.sites[target_].s9 && !target_has(kind) && !model_.is_combinatorial(target_) &&
                              !model_.signals[target_].is_unused();
        return takes_it ? std::optional(kind) : std::nullopt;
    }

    std::optional<node_kind> permitted_kind(node_kind kind) {
        // `joins_own_equation` may log a warning, so it is asked only once the target is known to
        // have such an equation.
        if (!suits_target(kind) || (target_has(kind) && !joins_own_equation(kind)))
            return std::nullopt;
        if (model_.device.latch_if_declared && rule_.target.latch) {
            if (model_.signals[pin()].storage != token::latched ||
                target_has(rule_.target.unless_latched_target_has.kind))
                return std::nullopt;
            kind = node_kind::latch_input;
        }
        return conditions_hold() ? std::optional(kind) : std::nullopt;
    }

    /// A signal is stored in one way only, and controls need something to control.
    bool suits_target(node_kind kind) const {
        const auto is_other_storage = [&](node_kind other) {
            return target_has(other) && storage_class(other) != storage_class(kind);
        };
        if (kind == node_kind::observe_1 || kind == node_kind::observe_2)
            return true;
        if (is_control(kind))
            return model_.has_register(target_) || (kind == node_kind::trst && model_.is_combinatorial(target_));
        // A rule's D input is refused when the target already has a J input, while K passes beside
        // J.
        return !is_other_storage(node_kind::combinatorial) && std::ranges::none_of(storage_inputs, is_other_storage);
    }

    /// Only the global set and reset act beside an equation of the same kind.
    bool joins_own_equation(node_kind kind) {
        if (pin() != model_.device.global_pin || (kind != node_kind::setf && kind != node_kind::rstf) ||
            !model_.nodes.has(kind, pin()))
            return false;
        // The flag belongs to `apply_device_rules`, so there is one warning for the whole design,
        // however many signals it concerns.
        if (!std::exchange(warned_of_global_, true))
            log_.warning(message::global_and_own_control, model_.signals[pin()].name);
        return true;
    }

    bool conditions_hold() const {
        const auto& words = rule_.target;
        if (words.unless_any_set_or_reset && (design_has(node_kind::setf) || design_has(node_kind::rstf)))
            return false;
        if (target_has(words.unless_target_has.kind) || target_has(words.unless_target_also_has.kind) ||
            design_has(words.unless_design_has.kind))
            return false;
        return (!words.if_target_has.given || target_has(words.if_target_has.kind)) &&
               (!words.if_design_has.given || design_has(words.if_design_has.kind)) &&
               (!words.pins_only || target_ <= model_.signals.physical_pins());
    }

    void add(node_kind kind, source_equation source) {
        auto& equation = model_.nodes.add(kind, target_);
        equation.function = std::move(source.function);
        equation.opposite_polarity = source.opposite_polarity;
        equation.implied = true;
    }

    circuit& model_;
    const device_rule& rule_;
    bool& warned_of_global_;
    support::reporter& log_;
    std::size_t pin_place_ = 0;
    int target_ = 0;
};

/// The 7xx and 8xx route their macrocells to the pins, and the rules know only the first choice. When that is a node
/// with a name of its own, only a pair makes it the pin's.
void release_routed_cells(signal_table& signals) {
    for (int pin = 1; pin <= signals.physical_pins(); ++pin) {
        auto& members = signals[pin].cell_nodes;
        if (!members.empty() && !signals[members.front()].is_unused()) {
            signals[members.front()].cell_pin = 0;
            members.clear();
        }
    }
}

/// A node and the pin that it drives are one macrocell, wherever they are placed.
void join_output_pairs(circuit& model) {
    auto& signals = model.signals;
    for (int node = 1; node <= signals.last_declared(); ++node) {
        const int placed_with = model.sites[node].pair;
        // A pair from the placement outranks the one that the design names.
        const int pin = placed_with != 0 ? placed_with : signals.find(signals[node].pair);
        if (!signals.is_declared_node(node) || !signals.is_pin(pin))
            continue;
        // The front is the place that `record_cells` gives to the first choice of the rules, which
        // now moves back.
        signals[pin].cell_nodes.insert(signals[pin].cell_nodes.begin(), node);
        signals[node].cell_pin = pin;
        signals[pin].cell_from_pair = signals[node].cell_from_pair = true;
    }
}

/// Rules name signals by their numbers, so they cannot give a floating register its clock.
void clock_floating_registers(circuit& model) {
    const auto& signals = model.signals;
    // Equal limits mean that there are no signals beyond the numbered positions, hence no floating
    // ones.
    if (model.device.default_clock == 0 || signals.last_declared() == signals.last_position())
        return;
    for (int signal = signals.last_position(); signal <= signals.last_declared(); ++signal) {
        if (!model.has_register(signal) || model.nodes.has(node_kind::clkf, signal))
            continue;
        const int clock = model.device.default_clock;
        auto& equation = model.nodes.add(node_kind::clkf, signal);
        equation.function = expression({clock, signals[clock].inverted});
        equation.implied = true;
    }
}

void name_supply(circuit& model, int pin, std::string_view name) {
    if (auto& supply = model.signals[pin]; supply.is_unused()) {
        supply.name = name;
        supply.inverted = false;
    }
}

// Floating pins lie above `last_position` and below the floating nodes. They fail the first test
// by their number and the second because floating signals exist, so they are not buried, whereas a
// fixed node above the physical pins is.
bool is_buried(const circuit& model, int signal) {
    const auto& signals = model.signals;
    if (signal > signals.last_floating_pin() && signal <= signals.last_declared())
        return true;
    return signal > model.device.physical_pins &&
           (signal <= signals.last_position() || !model.sites.has_floating_signals());
}

std::optional<logic> power_up_value(const circuit& model, const rule_words& words, const node& storage) {
    const auto& device = model.device;
    const int signal = storage.signal;
    const bool buried_rule = device.low_buried_power_up && is_buried(model, signal);

    if (words.active_high || words.active_low) {
        // Under either of the two properties the level is meant for the pin, and the register has to make up for an
        // inversion on the way there.
        const bool active_low_t = storage.kind == node_kind::t_flipflop && device.active_low_t_flipflop;
        const bool level_at_pin = buried_rule || (device.low_power_up && !active_low_t);
        // With a rule for a high level, `low_power_up` set and an inverted pin, the register
        // starts low, so that the pin comes up high.
        return inverted_if(level_at_pin && model.inverted_at_pin(signal), level_of(words.active_high));
    }
    // Without a level in the rule these devices give no value, and `power_up_values` leaves the
    // element out.
    if (buried_rule || device.low_power_up)
        return std::nullopt;
    // A macrocell whose reset wins starts low, the others high.
    if (device.power_up_by_s6)
        return level_of(!model.reset_wins(signal));
    return device.latch_enable_high && storage.kind == node_kind::latch ? std::optional(logic::unknown) : std::nullopt;
}

} // namespace

void apply_device_rules(circuit& model, support::reporter& log) {
    bool warned_of_global = false;
    for (const auto& rule : model.device.rules)
        rule_walk(model, rule, warned_of_global, log).run();
    // The order matters: releasing after `join_output_pairs` would clear lists that a pair has
    // just filled, since a paired node is in use.
    if (model.device.family == series::zolt8)
        release_routed_cells(model.signals);
    join_output_pairs(model);
    clock_floating_registers(model);
    name_supply(model, model.device.vcc_pin, tree::vcc_name);
    name_supply(model, model.device.gnd_pin, tree::gnd_name);
}

std::vector<std::pair<node*, logic>> power_up_values(const circuit& model) {
    std::vector<std::pair<node*, logic>> values;
    for (const auto& rule : model.device.rules) {
        if (!rule.is_power_up())
            continue;
        for (const int signal : rule.nodes)
            if (node* storage = model.nodes.find_first(storage_kinds, signal))
                if (const auto value = power_up_value(model, rule.target, *storage))
                    values.emplace_back(storage, *value);
    }
    return values;
}

} // namespace zolt::simulator
