#include "simulator/network/traits.hpp"

namespace zolt::simulator {
namespace {

void resolve_pin(const circuit& design, node& pin) {
    const int number = pin.signal;
    const auto& own = design.signals[number];
    const bool is_input = own.direction == direction::input;

    // Where the register can be named apart from the pin, the pin's name means the pin.
    const bool named_apart =
        design.has_buried_nodes() && design.has_register(number) && (own.paired || design.cell_has_register(number));
    pin.traits.feeds_back_level = is_input || named_apart;
    pin.traits.three_state = own.direction == direction::three_state;
    pin.traits.combinatorial = design.is_combinatorial(number);
    pin.traits.inverts = (own.inverted != design.holds_complement(number)) != design.feeds_back_complement(number);
}

/// A buried register without a clock equation of its own has the clock polarity of its I/O pin.
int clock_owner(const circuit& design, const node& storage) {
    const node* clock = design.nodes.find(node_kind::clkf, storage.signal);
    const bool shares_clock = storage.kind == node_kind::d_register || storage.kind == node_kind::latch;
    const int pin = design.macrocell_of(storage.signal).pin;
    const bool follows_pin = shares_clock && (!clock || clock->implied) && pin != 0 && !design.signals[pin].is_unused();
    return follows_pin ? pin : storage.signal;
}

void resolve_clock(const circuit& design, node& storage) {
    const auto& device = design.device;
    const auto& owner = design.signals[clock_owner(design, storage)];
    bool turned = owner.clock_inverted;
    if (storage.kind == node_kind::latch && device.family != series::zolt8)
        turned = !turned && !device.latch_ignores_polarity; // these latches are open while their enable is low
    storage.traits.never_clocked = owner.is_unused();
    storage.traits.clock_inverted = device.clock_polarity && turned && !storage.traits.never_clocked;
}

void resolve_storage(const circuit& design, node& storage) {
    const auto& device = design.device;
    const int signal = storage.signal;
    auto& traits = storage.traits;
    const bool has_one_input = storage.kind != node_kind::jk_flipflop && storage.kind != node_kind::sr_flipflop;

    resolve_clock(design, storage);
    traits.inverted_at_pin = design.inverted_at_pin(signal);
    traits.inverts = (device.xor_storage || device.ra_part) && !traits.inverted_at_pin;
    traits.exchanged = has_one_input && device.family == series::zolt8 && design.exchanges_set_and_reset &&
                       design.drives_inverted_pin(signal);
    traits.reset_wins = device.family != series::zolt8 || design.reset_wins(signal);
    traits.combinatorial = design.is_combinatorial(signal);
    traits.global = signal == device.global_pin;
    traits.under_global =
        device.global_pin != 0 && signal >= design.signals.last_position() && signal > design.device.physical_pins;

    // An input that no equation feeds is inactive.
    if (!design.nodes.has(node_kind::setf, signal))
        storage[port::set] = logic::low;
    if (!design.nodes.has(node_kind::rstf, signal))
        storage[port::reset] = logic::low;
    if (!design.nodes.has(node_kind::clkf, signal) && storage.kind == node_kind::d_register)
        storage[port::clock] = logic::low;
}

/// On the ZOLT devices nothing but a clock edge, or a bypass, lets a change of its data through a register.
bool waits_for_clock(const circuit& design, const node& target) {
    return design.device.family != series::simple &&
           (target.kind == node_kind::t_flipflop ||
            (target.kind == node_kind::d_register && !design.nodes.has(node_kind::cmbf, target.signal)));
}

void resolve_equation(const circuit& design, node& equation) {
    const auto kind = equation.kind;
    for (auto& fed : equation.fanout)
        fed.wakes = fed.input != port::data || !waits_for_clock(design, *fed.target);
    equation.traits.inverts = gives_polarity(kind) && design.signals[equation.signal].output_inverted;
    equation.traits.global = equation.signal != 0 && equation.signal == design.device.global_pin &&
                             (kind == node_kind::setf || kind == node_kind::rstf || kind == node_kind::prld);
}

void resolve_output_enable(const circuit& design, node& enable) {
    const auto& device = design.device;
    enable.traits.inverts = !device.plain_output_enable;
    enable.traits.enabled_when_low = device.enable_pin_active_low && design.enabled_by_pin(enable);
}

} // namespace

void resolve_traits(circuit& design) {
    for (node* pin : design.nodes.all(node_kind::pin))
        resolve_pin(design, *pin);
    for (node* equation : design.nodes.equations())
        resolve_equation(design, *equation);
    for (const auto kind : storage_kinds)
        for (node* storage : design.nodes.all(kind))
            resolve_storage(design, *storage);
    for (node* enable : design.nodes.all(node_kind::output_enable))
        resolve_output_enable(design, *enable);
}

} // namespace zolt::simulator
