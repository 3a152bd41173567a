/*
 * Builds the network of one design on one device and answers questions about its signals. The
 * constructor sets up the tables from the source and the device profile, and build_network then
 * fills the model step by step. The queries combine device rules, the nodes of a signal and the
 * sites from the placement, so their answers depend on how far the model has been built and
 * placed.
 */
#include "simulator/network/circuit.hpp"

#include "simulator/network/device_rules.hpp"
#include "simulator/network/equations.hpp"
#include "simulator/network/signal_roles.hpp"
#include "simulator/network/traits.hpp"
#include "simulator/network/wiring.hpp"

namespace zolt::simulator {
namespace {

int highest_signal_of(const device_profile& device) {
    // A 0 for an absent pin does not affect the maximum.
    int highest = std::max({device.default_clock, device.global_pin, device.vcc_pin, device.gnd_pin, device.enable_pin,
                            device.enable_gate_pin, device.preload_pin});
    const auto include = [&](const std::vector<int>& numbers) {
        for (const int number : numbers)
            highest = std::max(highest, number);
    };
    include(device.clock_pins);
    for (const auto& rule : device.rules) {
        include(rule.pins);
        include(rule.nodes);
    }
    for (const auto& [pin, level] : device.jtag_levels)
        highest = std::max(highest, pin);
    return highest;
}

} // namespace

// The profile has been moved from by the time the signals are set up, so its numbers are read from
// the device member. This relies on device being declared before signals, and signals before
// nodes.
circuit::circuit(const tree::block& source, device_profile profile, placement places, bool exchange_option)
    : device(std::move(profile)), sites(std::move(places)),
      signals(source, device.physical_pins, highest_signal_of(device)), nodes(signals.highest()),
      exchanges_set_and_reset(exchange_option) {
    // Adds the pairs of the sites without clearing a flag that a signal already has.
    for (int signal = 1; signal <= signals.last_position(); ++signal)
        signals[signal].paired |= sites[signal].paired;
}

bool circuit::cell_has_register(int pin) const {
    return std::ranges::any_of(signals[pin].cell_nodes, [&](int member) { return has_register(member); });
}

node* circuit::storage_of(int signal) const {
    constexpr std::array preferred{node_kind::sr_flipflop, node_kind::jk_flipflop, node_kind::d_register,
                                   node_kind::t_flipflop, node_kind::latch};
    return nodes.find_first(preferred, signal);
}

pin_and_node circuit::macrocell_of(int signal) const {
    // One half of the result is 0 here: if the last floating pin is 24, signal 30 gives {0, 30}
    // and signal 10 gives {10, 0}.
    if (sites.has_floating_signals() && !signals[signal].cell_from_pair)
        return signal > signals.last_floating_pin() ? pin_and_node{0, signal} : pin_and_node{signal, 0};
    if (!signals.is_pin(signal))
        return {signals[signal].cell_pin, signal};
    const auto& members = signals[signal].cell_nodes;
    return {signal, members.empty() ? 0 : members.front()};
}

bool circuit::has_buried_nodes() const {
    // A global pin takes up one position that does not count. With 24 physical pins and a last
    // position of 25 nothing is buried then, but with 26 there is.
    return signals.physical_pins() < signals.last_position() - (device.global_pin != 0 ? 1 : 0);
}

bool circuit::inverted_at_pin(int signal) const {
    const bool enable_inverts = nodes.has(node_kind::output_enable, signal) && !device.plain_output_enable;
    // Two inversions cancel, so the pin is inverted if exactly one of them applies.
    return nodes.has(node_kind::inverter, signal) != enable_inverts;
}

bool circuit::is_plain_register_pin(int signal) const {
    // A pin that the fitter has not placed yet is a pin all the same: its register holds what it will hold on any
    // place, so its readers and its checks must undo the device's complement as they do once it has a number.
    return signals.is_pin(signal) && signals[signal].direction != direction::input && !is_combinatorial(signal) &&
           !inverted_at_pin(signal);
}

bool circuit::is_complemented(int signal) const {
    return device.complemented_pins && is_plain_register_pin(signal);
}

bool circuit::feeds_back_complement(int signal) const {
    return device.ra_part && is_plain_register_pin(signal);
}

bool circuit::enabled_by_pin(const node& output_enable) const {
    // The signal of the output enable must have a trst node.
    const auto operand = nodes.find(node_kind::trst, output_enable.signal)->function.sole_literal();
    return device.enable_pin != 0 && operand && operand->signal == device.enable_pin;
}

bool circuit::is_disabled(int signal) const {
    const node* enable = nodes.find(node_kind::output_enable, signal);
    // A signal without an enable node is not disabled, nor is one whose enable is X.
    return enable && enable->level(port::select) == level_of(enable->traits.enabled_when_low);
}

int circuit::polarity_pin(int signal) const {
    // Until the fitter has spoken, the design's own pairs hold. Otherwise a reset would part a node from its pin.
    const int partner = sites.was_read() ? sites[signal].pair : signals.find(signals[signal].pair);
    // A result of 0 means that neither the signal nor its partner is a pin.
    return signals.is_pin(signal) ? signal : signals.is_pin(partner) ? partner : 0;
}

bool circuit::reset_wins(int signal) const {
    // Before the sites are read, reset wins except on an inverted pin under the exchange option.
    return sites.was_read() ? sites[signal].s6 : !(exchanges_set_and_reset && drives_inverted_pin(signal));
}

void build_network(circuit& model, const tree::block& source, support::reporter& log) {
    // Only this step gets the source. The others work on what is in the model, so it has to come
    // first.
    load_equations(model, source, log);
    apply_device_rules(model, log);
    assign_roles(model, log);
    wire_network(model, log);
    mark_directions(model);
    resolve_traits(model);
}

} // namespace zolt::simulator
