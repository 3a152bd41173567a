/*
 * Carries changes of level through a network of nodes until it rests. A changed value goes from
 * set() to assign() and publish(), which writes it into the input ports of the nodes it feeds and
 * queues those it wakes; settle() takes them off the queues and evaluate() computes their values.
 * Equations read the feedback table instead of ports, and refresh_feedback() renews a pin's two
 * entries there when the pin is published. The phase in the shared context decides how registers,
 * floating inputs and oscillations are treated, and power_up() ends by setting it to running.
 */
#include "simulator/evaluation/engine.hpp"

#include "simulator/network/device_rules.hpp"

namespace zolt::simulator {
namespace {

/// Stops the run: an expression names what it cannot evaluate, such as a GROUP in a condition.
[[noreturn]] void refuse_item(const unreadable_item& item, support::reporter& log) {
    const auto what = item.token != 0     ? "token " + std::to_string(item.token)
                      : item.name.empty() ? std::string("a signal that the design lacks")
                                          : item.name + " is no pin or node of the design";
    log.fatal(message::bad_operand, what);
}

} // namespace

// The feedback table is sized by the last literal of the highest signal, since equations index it
// without a bounds check. Its entries read as maybe until their pin is first published.
engine::engine(circuit& model, deferred_messages& later, support::reporter& log)
    : model_(model), context_{model, later, log},
      queues_(model.nodes.size(), model.device.ra_part || model.device.kvr_part),
      global_(model.device.family != series::simple),
      feedback_(literal{model.signals.highest(), true}.index() + 1, truth::maybe) {
    for (int signal = 1; signal <= model.signals.highest(); ++signal) {
        for (const auto kind : storage_kinds) {
            node* storage = model.nodes.find(kind, signal);
            if (storage)
                registers_.push_back(storage);
            if (storage && storage->traits.under_global)
                registers_under_global_.push_back(storage);
        }
    }
}

void engine::power_up(const std::vector<int>& inputs, logic initial) {
    // No change of an operand would ever start an equation such as "Y = VCC".
    for (node* equation : model_.nodes.equations())
        if (equation->function.has_constant())
            queues_.schedule(*equation);
    for (const int signal : inputs)
        if (level(signal) == logic::unknown)
            drive(signal, initial);

    const auto values = power_up_values(model_);
    // The first round lets the equations settle around the power-up values while store() leaves
    // the global level out. The values are set again in the second, as the first settling may have
    // changed them.
    for (const auto phase : {run_phase::registers_held, run_phase::powering_up}) {
        context_.phase = phase;
        passes_ = 0;
        for (const auto& [storage, value] : values)
            set(*storage, value);
        // Setting a value does not evaluate the register itself, so without this one whose inputs
        // came to rest in the first round might not react to them.
        if (phase == run_phase::powering_up)
            schedule_registers();
        settle();
    }
    context_.phase = run_phase::running;
    // What was queued while powering up is dropped, so that it does not come out with the first
    // statement.
    context_.later.clear();
}

void engine::settle() {
    for (;;) {
        while (node* next = queues_.next())
            evaluate(*next);
        // The queues move on before the limit is checked, because report_oscillation() begins by
        // emptying a pass that is ready to run.
        const bool has_work = queues_.next_pass();
        // Settlings share this count until it is cleared. The pass that finds no work counts too:
        // the 200th call gets by, the 201st is reported.
        if (++passes_ > pass_limit)
            return report_oscillation();
        if (!has_work)
            return;
        if (pass_observer_)
            pass_observer_();
    }
}

/// Lets the network run on for a while, to name the signals that take part.
void engine::report_oscillation() {
    // The first oscillation gets the current pass and up to 200 more; a later one, possible after
    // power-up carried on, gets just the current pass.
    int passes_left = std::exchange(oscillated_, true) ? 0 : pass_limit;
    do {
        while (node* next = queues_.next()) {
            evaluate(*next);
            const auto& owner = model_.signals[next->signal];
            // The set makes sure that a signal is named once, however often its equations are
            // evaluated. Hidden signals enter it but are not named.
            if (is_equation(next->kind) && oscillating_signals_.insert(next->signal).second &&
                owner.direction != direction::hidden)
                context_.log.note(message::signal_oscillates, owner.name);
        }
    } while (queues_.next_pass() && passes_left-- > 0);

    if (context_.phase == run_phase::running)
        context_.log.fatal(message::oscillation);
    context_.log.warning(message::oscillation_at_power_up);
    // The loop would otherwise go on in the next settling.
    queues_.clear();
}

void engine::schedule_registers() {
    for (node* storage : registers_)
        queues_.schedule(*storage);
}

void engine::drive(int signal, logic value) {
    auto& pin = model_.nodes.pin(signal);
    // The port takes the value too, or a later evaluation of the pin would bring back the old
    // level.
    pin[port::data] = value;
    set(pin, value);
}

void engine::force(int signal, logic value) {
    auto& pin = model_.nodes.pin(signal);
    // Without a separate register value to protect, the pin can be driven in the ordinary way,
    // which also updates what it holds.
    if (!model_.has_register(signal) || model_.signals[signal].paired || pin.traits.combinatorial)
        return drive(signal, value);
    pin[port::data] = value;
    // The held value is left alone here, unlike in assign(), so feedback taken from it stays as it
    // was.
    if (std::exchange(pin.value, value) != value)
        publish(pin);
}

void engine::mark(int signal, logic shown) {
    auto& pin = model_.nodes.pin(signal);
    // Nothing is published, so neither fanout nor feedback sees the mark.
    marked_.emplace_back(&pin, std::exchange(pin.value, shown));
}

void engine::remove_marks() {
    // Marks go in reverse order, so a signal marked twice gets its first value back: high, marked
    // A and then B, returns to A and then to high.
    for (; !marked_.empty(); marked_.pop_back())
        marked_.back().first->value = marked_.back().second;
}

truth engine::value_of(const expression& condition) const {
    if (const auto& item = condition.bad_item())
        refuse_item(*item, context_.log);
    return condition.evaluate([&](std::uint32_t index) {
        const int signal = literal::at(index).signal;
        // The entry is negated when just one of the two holds; when both do, they cancel out.
        const bool turned = model_.feeds_back_complement(signal) != model_.is_complemented(signal);
        return turned ? negated(feedback_[index]) : feedback_[index];
    });
}

void engine::assign(node& target, logic value) {
    target.value = value;
    // A floating output, or an unknown one on a three-state pin, says nothing about the register
    // behind it, so the held value survives.
    const bool hides_register = value == logic::floating || (value == logic::unknown && target.traits.three_state);
    if (!hides_register || target.traits.combinatorial)
        target.held = value;
    publish(target);
}

inline void engine::publish(node& source) {
    if (source.kind == node_kind::pin)
        refresh_feedback(source);
    const auto value = strong(source.value);
    for (const auto& [target, input, wakes] : source.fanout) {
        (*target)[input] = value;
        // An input that does not wake its node still gets the new level, to be read when something
        // else schedules that node.
        if (wakes)
            queues_.schedule(*target);
    }
}

inline void engine::refresh_feedback(const node& pin) {
    const auto value = truth_of(pin.traits.feeds_back_level ? pin.value : pin.held);
    // Both polarities are stored, so an equation needs no negation when it reads. With inverts
    // set, the two entries change places.
    feedback_[literal{pin.signal, pin.traits.inverts}.index()] = value;
    feedback_[literal{pin.signal, !pin.traits.inverts}.index()] = negated(value);
}

inline void engine::evaluate(node& target) {
    switch (target.kind) {
    case node_kind::d_register: return store(target, d_register(target, context_));
    case node_kind::jk_flipflop: return store(target, jk_flipflop(target, context_));
    case node_kind::t_flipflop: return store(target, t_flipflop(target, context_));
    case node_kind::sr_flipflop: return store(target, sr_flipflop(target, context_));
    case node_kind::latch: return store(target, latch(target, context_));
    case node_kind::inverter: return set(target, inverted(target.level(port::data)));
    case node_kind::output_enable: return evaluate_output_enable(target);
    case node_kind::bypass_mux:
    case node_kind::observe_mux_1:
    case node_kind::observe_mux_2:
        return set(target, target.level(target.level(port::select) == logic::high ? port::data : port::second_data));
    case node_kind::gray_counter: return evaluate_gray_counter(target);
    case node_kind::pin: return evaluate_pin(target);
    default: return evaluate_equation(target);
    }
}

inline void engine::evaluate_equation(node& equation) {
    if (const auto& item = equation.function.bad_item())
        refuse_item(*item, context_.log);
    const truth* const feedback = feedback_.data();
    const auto value = logic_of(equation.function.evaluate([=](std::uint32_t index) { return feedback[index]; }));
    // The global pin sees the value before inversion, and may absorb it, in which case the
    // equation's own node stays unchanged.
    if (!equation.traits.global || !evaluate_global(equation, value))
        set(equation, inverted_if(equation.traits.inverts, value));
}

/// True when nothing is left to do for the equation's own node.
bool engine::evaluate_global(node& equation, logic value) {
    const auto forced_before = global_.forced_level();
    const auto reaction = global_.react(equation.kind, value);
    // When one control lets go, the other, or the register's own inputs, take over at once.
    if (global_.forced_level() != forced_before)
        for (node* storage : registers_under_global_)
            queues_.schedule(*storage);

    auto& pin = model_.nodes.pin(equation.signal);
    if (reaction.conflict)
        context_.later.queue(message::global_set_and_reset, model_.signals[pin.signal].name);
    // A broadcast needs a shown level, which is read here without a check.
    if (reaction.broadcast)
        broadcast(*reaction.shown);
    if (reaction.shown && pin.fanout.empty()) {
        drive(pin.signal, *reaction.shown);
    } else if (reaction.shown) {
        // Its readers have to wait a pass, or a loop through them would escape the pass limit.
        pin[port::data] = *reaction.shown;
        queues_.schedule(pin);
    }
    return reaction.absorbed;
}

void engine::broadcast(logic value) {
    const auto is_designers = [](const node* equation) { return equation && !equation->implied; };
    for (node* storage : registers_under_global_) {
        // Implied equations do not count as the register's own control.
        const bool has_own = is_designers(model_.nodes.find(node_kind::setf, storage->signal)) ||
                             is_designers(model_.nodes.find(node_kind::rstf, storage->signal));
        if (has_own && !std::exchange(warned_of_global_, true))
            context_.log.warning(message::global_and_own_control, model_.signals[model_.device.global_pin].name);
        set(*storage, value);
    }
}

inline void engine::store(node& storage, logic value) {
    // While registers are held, their power-up values must not give way to a forced level.
    if (storage.traits.under_global && context_.phase != run_phase::registers_held)
        value = global_.forced_level().value_or(value);
    set(storage, value);
}

/// The readers are scheduled even when the level stays, since the held value may have changed.
void engine::evaluate_pin(node& pin) {
    auto value = pin[port::data];
    // Before the run starts, an input that nothing drives counts as unknown rather than floating.
    if (value == logic::floating && context_.phase != run_phase::running &&
        model_.signals[pin.signal].direction == direction::input)
        value = logic::unknown;
    if (value != pin.value)
        assign(pin, value);
    else
        publish(pin);
}

void engine::evaluate_output_enable(node& enable) {
    // Both levels are normalised first: with enabled_when_low, a low select gives a high control,
    // and the data passes.
    const auto control = inverted_if(enable.traits.enabled_when_low, enable.level(port::select));
    const auto data = inverted_if(enable.traits.inverts, enable.level(port::data));
    if (control == logic::high && data != logic::unknown)
        return set(enable, data);

    // The array reads a register ahead of its output buffer, so an enable can depend on its own register.
    set(enable, control == logic::low ? logic::floating : logic::unknown);
    // assign() keeps a floating value out of the held one, so the data is stored here. With the
    // control low and the data high, the output floats while the held value is high.
    if (auto& pin = model_.nodes.pin(enable.signal); !pin.traits.combinatorial) {
        pin.held = data;
        refresh_feedback(pin);
    }
    // The enable's own value may not have changed, so set() alone might not wake the readers.
    for (const auto& reader : enable.fanout)
        queues_.schedule(*reader.target);
}

void engine::evaluate_gray_counter(node& counter) {
    auto& state = model_.counter;
    const auto is_high = [&](port input) { return counter.level(input) == logic::high; };

    // Preset goes before hold and load, and these before counting. An input that is unknown counts
    // as not high.
    if (is_high(port::counter_preset)) {
        state.code = state.preset;
    } else if (is_high(port::counter_hold) && is_high(port::counter_load)) {
        if (context_.phase == run_phase::running)
            context_.later.queue(message::counter_held_and_loaded);
        state.code = 0;
    } else if (is_high(port::counter_load)) {
        state.code = 0;
        // The data ports must follow one another in the enumeration. With bits 0 and 2 high, the
        // code becomes 1 + 4 = 5.
        for (std::size_t bit = 0; bit < gray_counter::bits; ++bit)
            state.code |= is_high(static_cast<port>(static_cast<std::size_t>(port::counter_data) + bit)) << bit;
    } else if (!is_high(port::counter_hold)) {
        const auto clock_before = std::exchange(counter.previous, counter.level(port::counter_clock));
        // Going from low or unknown to high counts once; a clock that stays high does not count
        // again.
        if (is_high(port::counter_clock) && (clock_before == logic::low || clock_before == logic::unknown))
            state.count();
    }
    // Bit 0 goes to the first output: code 5 drives outputs 0 and 2 high and the others low,
    // within the current pass.
    for (std::size_t bit = 0; bit < state.outputs.size(); ++bit)
        drive(state.outputs[bit], level_of((state.code >> bit & 1) != 0));
}

} // namespace zolt::simulator
