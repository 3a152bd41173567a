/*
 * Fills in the `traits` of pins, equations, storage elements and output enables from the device
 * and the design. For equations it also marks which links need not wake their target, and for
 * storage elements it sets certain unfed inputs low. `resolve_traits` reads the signals'
 * directions and walks the equations' fanout, so both must be in place before it is called.
 */
#include "simulator/network/traits.hpp"

namespace zolt::simulator {
namespace {

void resolve_pin(const circuit& model, node& pin) {
    const int number = pin.signal;
    const auto& own = model.signals[number];
    const bool is_input = own.direction == direction::input;

    // Where the register can be named apart from the pin, the pin's name means the pin.
    const bool named_apart =
        model.has_buried_nodes() && model.has_register(number) && (own.paired || model.cell_has_register(number));
    pin.traits.feeds_back_level = is_input || named_apart;
    pin.traits.three_state = own.direction == direction::three_state;
    pin.traits.combinatorial = model.is_combinatorial(number);
    // Two inversions cancel: a signal declared inverted that also holds its complement gives
    // false, unless the feedback turns it once more.
    pin.traits.inverts = (own.inverted != model.holds_complement(number)) != model.feeds_back_complement(number);
}

/// A buried register without a clock equation of its own has the clock polarity of its I/O pin.
int clock_owner(const circuit& model, const node& storage) {
    const node* clock = model.nodes.find(node_kind::clkf, storage.signal);
    const bool shares_clock = storage.kind == node_kind::d_register || storage.kind == node_kind::latch;
    const int pin = model.macrocell_of(storage.signal).pin;
    // A register that follows its pin takes both the clock polarity and the never-clocked state
    // from there. T, JK and SR flip-flops keep their own, as does a register with an explicit
    // clock equation.
    const bool follows_pin = shares_clock && (!clock || clock->implied) && pin != 0 && !model.signals[pin].is_unused();
    return follows_pin ? pin : storage.signal;
}

void resolve_clock(const circuit& model, node& storage) {
    const auto& device = model.device;
    const auto& owner = model.signals[clock_owner(model, storage)];
    bool turned = owner.clock_inverted;
    // An uninverted enable therefore counts as turned and an inverted one does not; a device that
    // ignores latch polarity gives false for both.
    if (storage.kind == node_kind::latch && device.family != series::zolt8)
        turned = !turned && !device.latch_ignores_polarity; // these latches are open while their enable is low
    storage.traits.never_clocked = owner.is_unused();
    storage.traits.clock_inverted = device.clock_polarity && turned && !storage.traits.never_clocked;
}

void resolve_storage(const circuit& model, node& storage) {
    const auto& device = model.device;
    const int signal = storage.signal;
    auto& traits = storage.traits;
    const bool has_one_input = storage.kind != node_kind::jk_flipflop && storage.kind != node_kind::sr_flipflop;

    resolve_clock(model, storage);
    traits.inverted_at_pin = model.inverted_at_pin(signal);
    // The two inversions exclude each other: where the path to the pin inverts, the data is left
    // as it is.
    traits.inverts = (device.xor_storage || device.ra_part) && !traits.inverted_at_pin;
    traits.exchanged = has_one_input && device.family == series::zolt8 && model.exchanges_set_and_reset &&
                       model.drives_inverted_pin(signal);
    traits.reset_wins = device.family != series::zolt8 || model.reset_wins(signal);
    traits.combinatorial = model.is_combinatorial(signal);
    traits.global = signal == device.global_pin;
    traits.under_global =
        device.global_pin != 0 && signal >= model.signals.last_position() && signal > model.device.physical_pins;

    // An input that no equation feeds is inactive.
    if (!model.nodes.has(node_kind::setf, signal))
        storage[port::set] = logic::low;
    if (!model.nodes.has(node_kind::rstf, signal))
        storage[port::reset] = logic::low;
    // Inputs start as `unknown`, so without these assignments an unfed one would not read as low.
    // For other storage kinds a missing clock is left as it was.
    if (!model.nodes.has(node_kind::clkf, signal) && storage.kind == node_kind::d_register)
        storage[port::clock] = logic::low;
}

/// On the ZOLT devices nothing but a clock edge, or a bypass, lets a change of its data through a register.
bool waits_for_clock(const circuit& model, const node& target) {
    // A `cmbf` node gives a D register a bypass, so its data has to wake it even between edges; on
    // the simple series each data link wakes.
    return model.device.family != series::simple &&
           (target.kind == node_kind::t_flipflop ||
            (target.kind == node_kind::d_register && !model.nodes.has(node_kind::cmbf, target.signal)));
}

void resolve_equation(const circuit& model, node& equation) {
    const auto kind = equation.kind;
    for (auto& fed : equation.fanout)
        fed.wakes = fed.input != port::data || !waits_for_clock(model, *fed.target);
    equation.traits.inverts = gives_polarity(kind) && model.signals[equation.signal].output_inverted;
    // `global_pin` is 0 on a device without a global signal, and signal 0 stands for none, so the
    // first test keeps the two zeros from matching.
    equation.traits.global = equation.signal != 0 && equation.signal == model.device.global_pin &&
                             (kind == node_kind::setf || kind == node_kind::rstf || kind == node_kind::prld);
}

void resolve_output_enable(const circuit& model, node& enable) {
    const auto& device = model.device;
    enable.traits.inverts = !device.plain_output_enable;
    enable.traits.enabled_when_low = device.enable_pin_active_low && model.enabled_by_pin(enable);
}

} // namespace

void resolve_traits(circuit& model) {
    for (node* pin : model.nodes.all(node_kind::pin))
        resolve_pin(model, *pin);
    for (node* equation : model.nodes.equations())
        resolve_equation(model, *equation);
    for (const auto kind : storage_kinds)
        for (node* storage : model.nodes.all(kind))
            resolve_storage(model, *storage);
    for (node* enable : model.nodes.all(node_kind::output_enable))
        resolve_output_enable(model, *enable);
}

} // namespace zolt::simulator
