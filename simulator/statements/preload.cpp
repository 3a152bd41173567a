// PRELOAD sets registers the way a device programmer does: it disables the outputs, applies the levels to the pins
// with the clock pins at the preload voltage, and lets go again. Which level a pin needs depends on the device.
#include "simulator/statements/test_bench.hpp"

namespace zolt::simulator {
namespace {

/// A pin and its macrocell are one register, which cannot take two values.
void check_pairs(const test_bench& bench, operand_list signals) {
    const auto& model = bench.model;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        for (const auto& other : signals.subspan(i + 1)) {
            const auto [pin, node] = model.macrocell_of(other.signal);
            const int partner = other.signal == pin ? node : pin;
            if (partner == 0 || partner != signals[i].signal)
                continue;
            const auto& pin_name = model.signals[pin].name;
            const auto& node_name = model.signals[node].name;
            if (signals[i].prefix != other.prefix)
                bench.log.abandon(message::pair_preloaded_differently, pin_name, node_name);
            bench.later.queue(message::pair_preloaded_twice, pin_name, node_name);
        }
    }
}

/// Turns the outputs off, when the device has an enable pin that they obey.
bool seize_enable_pin(const test_bench& bench) {
    const auto& model = bench.model;
    const int pin = model.device.enable_pin;
    for (const node* equation : model.nodes.all(node_kind::trst)) {
        const auto operand = equation->function.sole_literal();
        if (pin != 0 && operand && operand->signal == pin) {
            bench.network.drive(pin, level_of(!(operand->negated && model.signals[pin].inverted)));
            return true;
        }
    }
    return false;
}

/// Queues the reason when the signal has no register that can be loaded now.
bool may_preload(const test_bench& bench, const operand& named) {
    const auto& model = bench.model;
    const auto cell = model.macrocell_of(named.signal);
    const int pin = cell.pin != 0 ? cell.pin : cell.node;
    const node* own_register = model.nodes.find(node_kind::d_register, pin);
    const node* enable = model.nodes.find(node_kind::trst, pin);

    const bool has_storage = named.signal != 0 && (model.storage_of(pin) || model.storage_of(cell.node));
    const bool bypassed = model.device.register_bypass && pin == named.signal &&
                          (!own_register || own_register->level(port::select) == logic::high);
    if (!has_storage || bypassed)
        bench.later.queue(message::nothing_to_preload, "PRELOAD", named.name);
    else if (enable && !is_definite(enable->value))
        bench.later.queue(message::preload_with_unknown_enable, "PRELOAD", named.name);
    else
        return true;
    return false;
}

/// A signal, and the level that it shows once its register is loaded.
using loading = std::pair<int, logic>;

/// Applies the levels to the pins. The polarity of a declaration plays no part here.
std::vector<loading> apply_levels(const test_bench& bench, operand_list signals) {
    const auto& device = bench.model.device;
    std::vector<loading> loadings;
    for (const auto& named : signals) {
        // A refused signal keeps what its registers hold. Loading them with the level that its pin shows would,
        // while the output enable is unknown, make unknown a register that nothing asked to change.
        if (!may_preload(bench, named))
            continue;
        const bool high = (named.prefix != prefix::complement) != device.preload_inverted;
        const bool inverts =
            device.preload_xor || (!device.preload_model_1 && bench.model.inverted_at_pin(named.signal));
        loadings.emplace_back(named.signal, level_of(high != inverts));
        bench.network.drive(named.signal, applied_level_of(high));
    }
    return loadings;
}

/// The vectors of a device whose testers cannot preload it are right only up to here.
void end_vectors(const test_bench& bench) {
    bench.later.queue(message::preload_not_in_hardware);
    if (bench.vectors.writing())
        bench.later.queue(message::preload_ends_vectors);
    bench.vectors.finish();
}

/// Holds the device in its preload condition for one listing step and its vectors.
std::vector<loading> present_levels(const test_bench& bench, operand_list signals) {
    const auto& device = bench.model.device;
    auto& network = bench.network;
    const bool seized_enable = seize_enable_pin(bench);
    const auto preload_pin_level = network.level(device.preload_pin);
    if (device.preload_pin != 0)
        network.drive(device.preload_pin, logic::low);
    if (device.set_and_reset_pass_data)
        bench.vectors.end_step();
    network.settle();

    auto loadings = apply_levels(bench, signals);
    bench.steps.add_step(step_marker::preload);
    for (const int clock : device.clock_pins)
        network.mark(clock, logic::preload);
    const auto kind = device.buried_preload_vectors ? vector_kind::buried_preload : vector_kind::preload;
    if (device.buried_preload_vectors)
        bench.vectors.write_buried(kind, signals);
    else
        bench.vectors.end_step(kind);

    if (seized_enable)
        network.drive(device.enable_pin, logic::low);
    if (device.preload_pin != 0)
        network.drive(device.preload_pin, preload_pin_level);
    if (device.set_and_reset_pass_data)
        bench.vectors.end_step(kind);
    network.remove_marks();
    return loadings;
}

} // namespace

void load_registers(const test_bench& bench, int signal, logic value) {
    const auto [pin, node] = bench.model.macrocell_of(signal);
    for (const int member : {signal, signal == pin ? node : pin})
        for (const auto kind : storage_kinds)
            if (auto* storage = bench.model.nodes.find(kind, member))
                bench.network.set(*storage, value);
}

void run_preload(const test_bench& bench, operand_list signals) {
    check_pairs(bench, signals);
    bench.warn_if_empty(signals, "PRELOAD");
    if (bench.model.device.preload_ends_vectors)
        end_vectors(bench);

    for (const auto& [signal, level] : present_levels(bench, signals)) {
        bench.network.drive(signal, level);
        load_registers(bench, signal, inverted_if(bench.model.inverted_at_pin(signal), level));
    }
    bench.network.settle();
    bench.network.schedule_registers();
    bench.network.settle();
}

} // namespace zolt::simulator
