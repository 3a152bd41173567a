/*
 * Judges a register's clocking from evidence taken in a fixed order, where the first test that
 * answers ends the search: the device, the group name, set and reset, then the signal behind the
 * clock equation. The last step treats pins already placed and pins still floating by different
 * rules. An undecided result means that nothing here rules out either class.
 */
#include "zoltmin/stage/clocks.hpp"

#include "lib/support/text.hpp"

namespace zolt::minimiser {
namespace {

constexpr std::string_view asynchronous_group = "ASYNC_LIST";
constexpr std::string_view synchronous_group = "SYNC_LIST";
constexpr int first_upper_clock = 2;

// A sum without terms is the constant 0, so a control that is present but empty counts the same as
// one that is missing.
bool can_act(const std::optional<equation>& control) {
    return control && !control->logic.terms.empty();
}

/// The signal that a clock equation is, or is the complement of; none when it is anything more.
int clock_signal(const equation& clock) {
    const auto& [inputs, terms] = clock.logic;
    // One term with one literal passes: support 0b0100 has a single bit, and its trailing zero
    // count of 2 is the position looked up. The size test must come first, because front() on an
    // empty list is undefined.
    if (terms.size() != 1 || !std::has_single_bit(terms.front().support()))
        return no_signal;
    return inputs.signal_at(std::countr_zero(terms.front().support()));
}

clock_class class_of_fixed_pin(int pin, const stage_context& context) {
    const auto number = context.device.clock_pin_number(pin);
    if (!number)
        return clock_class::asynchronous;
    const bool upper_are_global = context.device.upper_clocks_global || context.options.upper_clocks_global;
    // Numbers count from 0, so with the upper clocks global the pin numbered 1 stays undecided
    // while the one numbered 2 gives synchronous.
    return *number >= first_upper_clock && upper_are_global ? clock_class::synchronous : clock_class::undecided;
}

/// A floating pin can still go to a clock input, unless something ties it to a macrocell or a block.
clock_class class_of_floating_pin(int pin, const stage_context& context) {
    const auto& signals = context.signals;
    const bool is_tied = signals.paired_from(pin) != no_signal || signals.partner_of(pin) != no_signal ||
                         context.driven.contains(pin) || context.groups.group_of(signals.name(pin));
    return is_tied ? clock_class::asynchronous : clock_class::undecided;
}

} // namespace

clock_class classify_clock(const cell& target, const stage_context& context) {
    if (!context.device.has_clock_modes)
        return clock_class::undecided;
    if (const auto* group = context.groups.group_of(context.signals.name(target.signal()))) {
        if (support::equal_nocase(*group, asynchronous_group))
            return clock_class::asynchronous;
        if (support::equal_nocase(*group, synchronous_group))
            return clock_class::synchronous;
    }
    if (can_act(target[slot::set]) && can_act(target[slot::reset])) // an asynchronous register has only one of them
        return clock_class::synchronous;
    if (!target.has(slot::clock))
        return clock_class::undecided;

    const int clock = clock_signal(*target[slot::clock]);
    if (clock == no_signal || !context.signals.is_pin(clock))
        return clock_class::asynchronous;
    return context.signals[clock].place == tree::signal_place::pin ? class_of_fixed_pin(clock, context)
                                                                   : class_of_floating_pin(clock, context);
}

} // namespace zolt::minimiser
