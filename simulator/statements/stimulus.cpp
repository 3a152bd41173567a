// SETF and CLOCKF. Both ask of every signal whether a tester could drive it, so that a stimulus cannot hide a fault
// of the design by overwriting what the design drives.
#include "simulator/statements/test_bench.hpp"

namespace zolt::simulator {
namespace {

// Either the declaration or the pin number is enough, so an ordinary signal placed on the device's
// supply pin counts as well.
bool is_power_pin(const circuit& model, int number) {
    return model.signals[number].is_supply() || number == model.device.vcc_pin || number == model.device.gnd_pin;
}

bool has_output_enable(const circuit& model, int number) {
    return model.nodes.has(node_kind::output_enable, number);
}

/// Whether setting the signal can have any effect.
bool is_sensed(const circuit& model, int number) {
    const node* storage = model.storage_of(number);
    // Something reads the pin, or its register is being preloaded from it. The last two terms do
    // not depend on the signal: on such a device each one counts as sensed.
    return !model.nodes.pin(number).fanout.empty() || (storage && storage->level(port::preload) == logic::high) ||
           model.device.enable_pin != 0 || model.device.switched_enable;
}

/// Whether the array sees only the register of this pin, never the pin itself.
bool lacks_pin_feedback(const circuit& model, int number) {
    return model.has_buried_nodes() && model.has_register(number) && !model.cell_has_register(number);
}

/// Queues the reason when SETF may not set the signal, and any doubt when it may.
bool may_set(const test_bench& bench, const operand& named) {
    const auto& model = bench.model;
    const auto& device = model.device;
    const auto& own = model.signals[named.signal];
    // Returns false so that a refusal can end a return statement or a chain of conditions.
    const auto refuse = [&](const support::held_message& why) {
        bench.later.queue(why);
        return false;
    };

    if (named.prefix == prefix::unknown || named.prefix == prefix::floating)
        return refuse({message::setf_without_level, named.name});
    if (model.signals.is_declared_node(named.signal))
        return refuse({message::setf_of_node, "SETF", named.name});
    // An output may be set only while the global pin is at the preload level or the output is
    // open; refuse is evaluated when both tests fail.
    if (own.direction == direction::output)
        return bench.network.level(device.global_pin) == logic::preload ||
               is_open(model.nodes.pin(named.signal).value) ||
               refuse({message::setf_of_output, "SETF", "output", named.name});
    if (is_power_pin(model, named.signal))
        return refuse({message::setf_of_supply, "SETF", named.name});

    // From here on the messages are doubts, not refusals, and the signal is set all the same.
    if (!is_sensed(model, named.signal))
        bench.later.queue(message::nothing_reads_pin, "SETF", named.name);
    else if (lacks_pin_feedback(model, named.signal) && !own.paired && !device.twin_feedback && !device.dual_feedback)
        bench.later.queue(message::setf_without_pin_feedback, named.name);
    return true;
}

/// Queues the reason when a three-state output cannot be driven from outside just now.
bool may_force(const test_bench& bench, const operand& named) {
    const auto& model = bench.model;
    const auto& device = model.device;
    const auto& own = model.signals[named.signal];
    const bool registered = model.has_register(named.signal) && !model.is_combinatorial(named.signal);

    // A warning alone; the checks below still decide whether the pin may be driven.
    if (registered && device.family != series::simple && !own.paired)
        bench.later.queue(message::nothing_reads_pin, "SETF", named.name);
    // Has to precede the checks below, which would refuse a registered or enabled output even
    // during a global preload.
    if (bench.network.global_preload())
        return true;
    if (registered && lacks_pin_feedback(model, named.signal) && !own.pin_with_partner && !device.registered_io &&
        !device.set_and_reset_pass_data) {
        bench.later.queue(message::setf_of_output, "SETF", "output", named.name);
        return false;
    }
    // Reads the enable as it is now, so the network must have settled since the inputs changed.
    if (!model.is_disabled(named.signal)) {
        bench.later.queue(message::output_is_enabled, "SETF", named.name);
        return false;
    }
    return true;
}

void force_output(const test_bench& bench, int signal, logic value) {
    // On these devices the value goes into the D register, inverted, and the pin is not forced:
    // high stores low. A signal without such a register is left as it is.
    if (bench.model.device.set_and_reset_pass_data) {
        if (node* storage = bench.model.nodes.find(node_kind::d_register, signal))
            bench.network.set(*storage, inverted(value));
        return;
    }
    bench.network.force(signal, value);
    // In a global preload the registers take the value along with the pin.
    if (bench.network.global_preload())
        load_registers(bench, signal, value);
}

/// One signal of a SETF that may be set.
struct setting {
    // Points into the operand list of the SETF, which must outlive the setting.
    const operand* named;
    // The level just before this SETF drove the signal; mark_edges needs it to tell an edge from a
    // level that stayed.
    logic before;
    logic value;
};

/// The inputs have settled by now, so one SETF can disable an output and drive it.
void force_outputs(const test_bench& bench, const std::vector<setting>& settings) {
    for (const auto& each : settings) {
        if (bench.model.signals[each.named->signal].direction == direction::three_state) {
            if (!may_force(bench, *each.named))
                continue;
            force_output(bench, each.named->signal, each.value);
        }
        // Settles after each signal, so that an output just forced can still change whether the
        // next one is enabled.
        bench.network.settle();
    }
}

/// On devices whose testers have edge vectors, a clock that SETF has moved is marked as such.
void mark_edges(const test_bench& bench, const std::vector<setting>& settings, bool mixed) {
    for (const auto& each : settings) {
        const int number = each.named->signal;
        const auto& own = bench.model.signals[number];
        // In a mixed list any clock signal counts, even one that is also used as data. Otherwise
        // it must serve as a clock alone or sit on a dedicated clock pin.
        const bool is_clock = mixed ? own.is_clock : own.clock_only() || own.dedicated_clock;
        // The earlier level must be the opposite of the new one, so a pin that was unknown or
        // already had the value gets no mark. From low to high is a rising edge.
        if (is_clock && !has_output_enable(bench.model, number) && each.before == inverted(strong(each.value)))
            bench.network.mark(number, each.before == logic::low ? logic::rising_edge : logic::falling_edge);
    }
}

/// One clock of a CLOCKF.
struct pulse {
    int signal;
    // False for a clock named as low. If the device cannot invert pulses, falls_first is false
    // too, and the clock still goes high and then low.
    bool positive;
    bool falls_first; ///< only some devices can be given a pulse from high to low and back
};

bool may_pulse(const test_bench& bench, const pulse& clock) {
    const auto& own = bench.model.signals[clock.signal];
    const auto level = bench.network.level(clock.signal);
    // A clock numbered beyond the physical pins is a node inside the device, which is accepted
    // although it has no dedicated clock pin.
    const bool buried_clock = own.is_clock && clock.signal > bench.model.signals.physical_pins();

    // A pulse needs an edge to begin with, so a clock that already stands at the level of its
    // first half is refused. The first reason that applies is the one queued.
    if (clock.positive && level == logic::high)
        bench.later.queue(message::clock_already_high, own.name, "CLOCKF");
    else if (clock.falls_first && level == logic::low)
        bench.later.queue(message::clock_already_low, own.name, "CLOCKF");
    else if (!bench.model.device.product_term_clocks && !own.dedicated_clock && !buried_clock)
        bench.later.queue(message::not_a_clock, own.name);
    else
        return true;
    return false;
}

std::vector<pulse> pulses_of(const test_bench& bench, operand_list clocks) {
    const auto& device = bench.model.device;
    std::vector<pulse> pulses;
    for (const auto& named : clocks) {
        // Called for its check alone: an unknown name stops the run before any clock has moved.
        bench.signal_of(named);
        pulses.push_back({.signal = named.signal,
                          .positive = named.means_high,
                          .falls_first = device.inverted_pulses && !named.means_high});
    }
    // The default clock steps in for an empty list only. If the device has none, the list stays
    // empty and run_clockf still records its steps and its vector.
    if (clocks.empty() && device.default_clock != 0)
        pulses.push_back({.signal = device.default_clock, .positive = true, .falls_first = false});
    else if (clocks.empty())
        bench.later.queue(message::no_default_clock);
    return pulses;
}

void drive_fixed_pins(const test_bench& bench) {
    const auto& model = bench.model;
    const auto& signals = model.signals;
    if (model.device.default_clock != 0) {
        bench.network.drive(model.device.default_clock, logic::low);
        // Clocks with an output enable are left alone here. On a device without a default clock
        // this whole block is skipped, and no clock is set low.
        for (int number = 1; number <= signals.last_position(); ++number)
            if (signals[number].is_clock && !has_output_enable(model, number))
                bench.network.drive(number, logic::low);
    }
    // A supply with the VCC name is driven high and any other supply low.
    for (int number = 1; number <= signals.last_named(); ++number)
        if (signals[number].is_supply())
            bench.network.drive(number, level_of(signals[number].name == tree::vcc_name));
    for (const auto& [pin, level] : model.device.jtag_levels) {
        bench.vectors.mark_driven(pin);
        bench.network.drive(pin, level);
    }
}

} // namespace

void power_up(const test_bench& bench, logic initial) {
    const auto& model = bench.model;
    drive_fixed_pins(bench);
    std::vector<int> inputs;
    // Plain outputs, supplies and pins that nothing senses get no initial value.
    for (int number = 1; number <= model.signals.last_floating_pin(); ++number)
        if (model.signals.is_pin(number) && model.signals[number].direction != direction::output &&
            !is_power_pin(model, number) && is_sensed(model, number))
            inputs.push_back(number);
    bench.network.power_up(inputs, initial);
}

void run_setf(const test_bench& bench, operand_list signals) {
    bench.warn_if_empty(signals, "SETF");
    // Counting looks up each operand, so an unknown name stops the run before any pin is driven.
    const auto clocks =
        std::ranges::count_if(signals, [&](auto& named) { return bench.signal_of(named).clock_only(); });
    // One pure clock among three signals is mixed; three out of three, or none, is not.
    const bool mixed = clocks != 0 && clocks != std::ssize(signals);

    std::vector<setting> settings;
    bool names_output = false;
    for (const auto& named : signals) {
        if (!may_set(bench, named))
            continue;
        // The level must be read before the drive below replaces it. A refused signal never gets
        // here, while the rest of the list is still set.
        settings.push_back({&named, bench.network.level(named.signal), applied_level_of(named.means_high)});
        bench.vectors.mark_driven(named.signal);
        if (bench.model.signals[named.signal].direction == direction::input)
            bench.network.drive(named.signal, settings.back().value);
        else
            names_output = true;
    }
    // The inputs take effect together, in one settling, and not one after the other.
    bench.network.settle();
    if (names_output)
        force_outputs(bench, settings);

    bench.steps.add_step(step_marker::setf);
    if (bench.model.device.edge_vectors)
        mark_edges(bench, settings, mixed);
    // The step was recorded before the edges were marked and the vector is written after, so the
    // marks reach the vector but not the step. They must go before the next statement.
    bench.vectors.end_step();
    bench.network.remove_marks();
}

void run_clockf(const test_bench& bench, operand_list clocks) {
    const auto pulses = pulses_of(bench, clocks);
    // The first half of the pulse: an ordinary clock goes high, and one that falls first goes low.
    for (const auto& clock : pulses)
        if (may_pulse(bench, clock))
            bench.network.drive(clock.signal, level_of(!clock.falls_first));
    // Recorded before the network settles, so this step shows the clocks moved and the design yet
    // to respond; the next one shows the response.
    bench.steps.add_step(step_marker::clock);
    bench.network.settle();
    bench.steps.add_step(step_marker::none);

    for (const auto& clock : pulses) {
        bench.vectors.mark_driven(clock.signal);
        // The second half takes each clock the other way: low for an ordinary pulse, high for an
        // inverted one.
        bench.network.drive(clock.signal, level_of(clock.falls_first));
    }
    bench.network.settle();
    bench.steps.add_step(step_marker::none);

    // The three steps become a single vector, in which a mark stands for the whole pulse. It is
    // set last, since the clock has to carry real levels while the network settles.
    for (const auto& clock : pulses)
        bench.network.mark(clock.signal, clock.falls_first ? logic::inverted_pulse : logic::pulse);
    bench.vectors.end_step();
    bench.network.remove_marks();
}

} // namespace zolt::simulator
