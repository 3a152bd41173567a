/*
 * Computes the next output of a storage element from the levels at its ports and the rules of the
 * device. Each model first reads its controls, which also stores the clock in the node, and then
 * returns the old value while the registers are held. After that the first test that applies
 * decides, so the order of the tests is the order of precedence. Where controls contradict each
 * other and no device rule decides, the result is X, and a message is queued only while the
 * simulation is running.
 */
#include "simulator/evaluation/storage_models.hpp"

namespace zolt::simulator {
namespace {

using enum logic;

/// The control inputs of a storage element at one moment.
struct controls {
    logic clock;
    logic set;
    logic reset;
    bool edge;
    bool preloading;

    bool any_unknown() const { return clock == unknown || set == unknown || reset == unknown; }
    bool set_and_reset() const { return set == high && reset == high; }
};

/// Also remembers the clock, so that one edge is seen once.
inline controls read_controls(node& storage) {
    const auto clock = inverted_if(storage.traits.clock_inverted, storage.level(port::clock));
    // Each call overwrites the remembered clock, so a model must read its controls once per
    // evaluation. A second read would find high before and high now, and miss the edge.
    const auto before = std::exchange(storage.previous, clock);
    const bool exchanged = storage.traits.exchanged;
    // An edge needs a definite low before it: a clock that goes from X to high gives none.
    return {.clock = clock,
            .set = storage.level(exchanged ? port::reset : port::set),
            .reset = storage.level(exchanged ? port::set : port::reset),
            .edge = before == low && clock == high,
            .preloading = storage.level(port::preload) == high};
}

const std::string& name_of(const node& storage, const model_context& context) {
    return context.model.signals[storage.signal].name;
}

// The result is X in every phase, so the trouble also spreads during power-up, only without a
// message.
logic conflict(const model_context& context, const support::held_message& trouble) {
    if (context.phase == run_phase::running)
        context.later.queue(trouble);
    return unknown;
}

logic preload_conflict(const node& storage, const model_context& context, support::message_taking<"ss"> id,
                       const char* element) {
    return conflict(context, {id, element, name_of(storage, context)});
}

logic set_and_reset_conflict(const node& storage, const model_context& context, const char* type) {
    return conflict(context, {message::set_and_reset_together, name_of(storage, context), type});
}

/// The ZOLT devices define what set and reset together do.
logic winner_of_set_and_reset(const node& storage) {
    return level_of(!storage.traits.reset_wins);
}

logic d_register_set(const node& storage, const controls& now, const model_context& context) {
    const auto& device = context.model.device;
    if (now.preloading)
        return preload_conflict(storage, context, message::set_during_preload, "Register");
    // This stands before the global test, so on a clocked_reset device even a global register
    // gives low without an edge.
    if (device.clocked_reset && !now.edge)
        return low;
    if (storage.traits.global)
        return storage.value;
    if (device.clocked_set && now.edge)
        return high;
    // A clocked_set device gets here only without an edge, and then keeps its value unless the
    // levels are swapped.
    return device.swapped_set_and_reset_levels ? low : device.clocked_set ? storage.value : high;
}

logic d_register_reset(const node& storage, const controls& now, const model_context& context) {
    const auto& device = context.model.device;
    if (now.preloading)
        return preload_conflict(storage, context, message::reset_during_preload, "Register");
    if (storage.traits.global)
        return storage.value;
    // With swapped levels the answer is high with or without an edge. Only otherwise does a
    // clocked_reset device wait for the edge and keep its old value until then.
    if (device.swapped_set_and_reset_levels || (device.clocked_reset && now.edge))
        return high;
    return device.clocked_reset ? storage.value : low;
}

logic d_register_set_and_reset(const node& storage, const controls& now, const model_context& context) {
    const auto& device = context.model.device;
    if (device.family != series::simple)
        return winner_of_set_and_reset(storage);
    // High data gives low here, or high if the signal is inverted at its pin.
    if (device.set_and_reset_pass_data)
        return inverted_if(!storage.traits.inverted_at_pin, storage.level(port::data));
    // Between edges the rules for set alone apply, including their check for preload.
    if ((device.clocked_set || device.clocked_reset) && !now.edge)
        return d_register_set(storage, now, context);
    // A register whose name begins with an underscore keeps its value and causes no message.
    const bool made_by_device = name_of(storage, context).starts_with('_');
    return made_by_device ? storage.value : set_and_reset_conflict(storage, context, "D");
}

/// On the 8 series an open latch passes its data whatever set and reset say. Its enable opens it when high.
logic transparent_first_latch(const node& storage, const controls& now) {
    if (now.clock == high)
        return storage.level(port::data);
    if (now.set_and_reset())
        return winner_of_set_and_reset(storage);
    return now.set == high ? high : now.reset == high ? low : storage.value;
}

/// What a JK or SR flip-flop does on a clock edge; `both` is its answer when both inputs are high.
logic clocked_by_two_inputs(const node& storage, logic both) {
    const auto up = storage.level(port::data);
    const auto down = storage.level(port::second_data);
    if (!is_definite(up) || !is_definite(down))
        return unknown;
    // High data with low second data gives high, the reverse gives low, and with both low the old
    // value stays.
    return up != down ? up : up == high ? both : storage.value;
}

} // namespace

logic d_register(node& storage, const model_context& context) {
    const auto& device = context.model.device;
    auto now = read_controls(storage);
    // Dropping the edge here leaves select and the levels of set and reset in force.
    now.edge = now.edge && !storage.traits.never_clocked;
    // The clock has been stored by now. A return before read_controls would leave an older level
    // behind, and a later evaluation could see an edge that never was.
    if (context.phase == run_phase::registers_held)
        return storage.value;

    // A clocked set or reset may be X and still get past this test. It then counts as not high
    // below.
    if (now.clock == unknown || (now.set == unknown && !device.clocked_set) ||
        (now.reset == unknown && !device.clocked_reset))
        return unknown;
    // A high select passes the data without an edge and ahead of set and reset.
    if (storage.level(port::select) == high)
        return storage.level(port::data);
    if (now.set == high)
        return now.reset == high ? d_register_set_and_reset(storage, now, context)
                                 : d_register_set(storage, now, context);
    if (now.reset == high)
        return d_register_reset(storage, now, context);
    if (!now.edge)
        return storage.value;
    if (now.preloading)
        return preload_conflict(storage, context, message::clock_during_preload, "Register");
    return inverted_if(storage.traits.inverts, storage.level(port::data));
}

logic latch(node& storage, const model_context& context) {
    const auto& device = context.model.device;
    const auto now = read_controls(storage);
    if (context.phase == run_phase::registers_held)
        return storage.value;
    if (now.any_unknown())
        return unknown;
    if (device.family == series::zolt8)
        return transparent_first_latch(storage, now);

    // This exception must stand before the next test, which would answer X while running.
    if (now.set_and_reset() && device.family == series::zolt6 && now.clock == high)
        return low;
    // During power-up set and reset together go on to the tests below. If the latch is not opened
    // by a low enable, set comes first there and gives high unless preload is active.
    if (now.set_and_reset() && context.phase == run_phase::running)
        return conflict(context, {message::latch_set_and_reset, name_of(storage, context)});

    if (now.clock == low && device.latch_enable_polarity) {
        if (now.preloading)
            return preload_conflict(storage, context, message::enable_during_preload, "Register");
        if (now.set == high || now.reset == high)
            return conflict(context, {message::latch_open_during_set_or_reset, name_of(storage, context)});
        return storage.level(port::data);
    }
    if (now.set == high)
        return now.preloading ? preload_conflict(storage, context, message::set_during_preload, "Latch") : high;
    if (now.reset == high)
        return now.preloading ? preload_conflict(storage, context, message::reset_during_preload, "Latch") : low;
    // With the enable low, or on a device without latch_enable_high, the latch holds its value.
    return now.clock == high && device.latch_enable_high ? storage.level(port::data) : storage.value;
}

logic sr_flipflop(node& storage, const model_context& context) {
    const auto now = read_controls(storage);
    if (context.phase == run_phase::registers_held)
        return storage.value;
    // Tested before the unknown controls, so set and reset together are reported even if the clock
    // is X. In jk_flipflop the tests stand the other way round, and that case gives X without a
    // message.
    if (now.set_and_reset())
        return set_and_reset_conflict(storage, context, "SR");
    if (now.any_unknown())
        return unknown;
    // Both high is ruled out by now, so the level of set is itself the answer for either input.
    if (now.set == high || now.reset == high)
        return now.set;
    if (!now.edge)
        return storage.value;
    if (storage.level(port::data) == high && storage.level(port::second_data) == high)
        context.log.fatal(message::s_and_r_together, name_of(storage, context), name_of(storage, context));
    return clocked_by_two_inputs(storage, unknown);
}

logic jk_flipflop(node& storage, const model_context& context) {
    const auto now = read_controls(storage);
    if (context.phase == run_phase::registers_held)
        return storage.value;
    if (now.any_unknown())
        return unknown;
    if (now.set_and_reset())
        return set_and_reset_conflict(storage, context, "JK");
    if (now.set == high || now.reset == high)
        return now.set;
    // Both inputs high toggle the flip-flop: a stored low becomes high.
    return now.edge ? clocked_by_two_inputs(storage, inverted(storage.value)) : storage.value;
}

logic t_flipflop(node& storage, const model_context& context) {
    const auto& device = context.model.device;
    const auto now = read_controls(storage);
    if (context.phase == run_phase::registers_held)
        return storage.value;
    if (now.any_unknown())
        return unknown;
    if (now.set_and_reset())
        return device.family != series::simple ? winner_of_set_and_reset(storage)
                                               : set_and_reset_conflict(storage, context, "T");
    // On such a device an inverted pin turns a set into low and a reset into high.
    if (now.set == high || now.reset == high)
        return inverted_if(device.active_low_t_flipflop && storage.traits.inverted_at_pin, now.set);
    if (!now.edge)
        return storage.value;
    // High flips a stored low to high, low keeps what is stored, and X gives X whatever was
    // stored.
    const auto toggle = inverted_if(storage.traits.inverts, storage.level(port::data));
    return is_definite(toggle) ? inverted_if(toggle == high, storage.value) : unknown;
}

} // namespace zolt::simulator
