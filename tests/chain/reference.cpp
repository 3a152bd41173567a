/*
 * Simulates a design over sets of possible values: each signal carries the values it may have, and
 * the operators combine such sets. The constructor first records in which forms the equations give
 * each input, then sets the power-up values and settles them. A change of inputs goes through
 * apply, which copies the model, writes the new levels, clocks the registers that see an edge with
 * data from the copy, and settles the rest. The value of an input comes from input_of, which hears
 * the statements and then decides what an uncovered case gives. An undetermined next state makes
 * apply fail.
 */
#include "tests/chain/reference.hpp"

#include <algorithm>

namespace zolt::chain {
namespace {

constexpr possible either{};
// No value at all. It adds nothing to a union, so unions are built up from it.
constexpr possible impossible{false, false};
constexpr int first_series_with_pin_polarity = 7;

possible operator!(possible a) {
    return {a.asserted, a.negated};
}
// A sure 0 on one side decides the result, so 0 * either is 0. The operands count as independent:
// a * !a is either when a is.
possible operator*(possible a, possible b) {
    return {a.negated || b.negated, a.asserted && b.asserted};
}
possible operator+(possible a, possible b) {
    return !(!a * !b);
}
possible operator^(possible a, possible b) {
    return a * !b + !a * b;
}
/// The one or the other.
possible operator|(possible a, possible b) {
    return {a.negated || b.negated, a.asserted || b.asserted};
}

possible inverted_if(bool inverted, possible value) {
    return inverted ? !value : value;
}

bool contains(const signal_list& signals, signal_id signal) {
    return std::ranges::count(signals, signal) != 0;
}

// An empty result tells a signal that the pattern does not name from one that it names as negated.
std::optional<bool> level_in(const pattern& levels, signal_id signal) {
    const auto found = std::ranges::find(levels, signal, &level::signal);
    return found == levels.end() ? std::nullopt : std::optional(found->asserted);
}

// Relies on the order of the enumerators: the control inputs run from clock on. The test in
// complements relies on it too, but counts clock among the inputs that a '/' complements.
bool is_control(port input) {
    return input >= port::clock;
}

/// Whether the target's '/' complements what is assigned. Before .T it only says how the register holds the signal.
bool complements(const target& assigned) {
    return assigned.inverted && assigned.input != port::t && assigned.input <= port::clock;
}

} // namespace

// Keeps a pointer, so the design must outlive the reference. The forms come first because at_rest
// reads them. It reads no values, so it can be called while values_ is still being filled.
reference::reference(const design& subject) : design_(&subject) {
    note_forms(subject.equations, false, 0);
    for (signal_id id = 0; id < std::ssize(subject.signals); ++id) {
        const auto& each = subject.signals[id];
        // A level becomes a value by the declared polarity: an inverted input that starts low
        // starts as asserted. A placed default clock starts low even if the other inputs start
        // high.
        const bool high = subject.inputs_start_high && !(id == subject.timing.clock && subject.default_clock_placed);
        values_.push_back(each.is_register() ? at_rest(id) : possible::just(high != each.inverted));
    }
    if (!subject.machine.states.empty())
        state_ = subject.machine.first;
    settle();
}

/// Under a condition a constant gives only the form that it makes true, and anything else gives both.
void reference::note_forms(const std::vector<statement>& statements, bool conditional, int pass) {
    for (const auto& one : statements) {
        // The body of a loop is noted once for each pass, and the pass shifts its targets by their
        // stride: signal 3 with stride 2 is signal 5 in pass 1.
        for (int count = 0; count < one.passes; ++count)
            note_forms(one.branches.front().body, conditional, count);
        if (one.kind == construct::choice || one.kind == construct::selection)
            for (const auto& each : one.branches)
                note_forms(each.body, true, pass);

        const auto& [subject, input, inverted] = one.assigned;
        for (std::size_t i = 0; i < subject.signals.size(); ++i) {
            forms given{inverted, !complements(one.assigned), complements(one.assigned)};
            if (conditional && one.value.op == operation::constant) {
                // The constant as it reaches the signal, after a '/' that complements. IF A THEN Q
                // = 0 makes this false, so only the negated form is noted, and input_of gives 1
                // where A is false.
                const bool asserted = evaluate(one.value, {i, subject.signals.size()}).is(!complements(one.assigned));
                given = {input == port::t ? inverted : !asserted, asserted || input == port::t, !asserted};
            } else if (conditional) {
                given = {inverted, true, true};
            }
            // An entry that is already there is left alone, so first_inverted stays that of the
            // first statement, while the other two flags gather over all of them.
            auto& known = forms_.try_emplace({subject.signals[i] + subject.stride * pass, input}, given).first->second;
            known.gives_asserted |= given.gives_asserted;
            known.gives_negated |= given.gives_negated;
        }
    }
}

possible reference::evaluate(const expression& formula, place where) const {
    const auto part = [&](std::size_t i) { return evaluate(formula.parts[i], where); };
    const auto& [signals, stride] = formula.subject;
    switch (formula.op) {
    case operation::constant:
        // A numeric constant is spread over the elements with the top bit first: 5 over three
        // elements gives 1, 0, 1. Any other constant gives its lowest bit to each element.
        return possible::just(formula.value >> (formula.numeric ? where.width - 1 - where.element : 0) & 1);
    // A single signal is read for every element of the target, a longer list element by element.
    case operation::read: return values_[signals[signals.size() == 1 ? 0 : where.element] + stride * where.pass];
    case operation::test: return matches(signals, formula.value, formula.value);
    case operation::braces: return part(0);
    case operation::invert: return !part(0);
    case operation::all: return part(0) * part(1);
    case operation::any: return part(0) + part(1);
    case operation::differ: return part(0) ^ part(1);
    case operation::agree: return !(part(0) ^ part(1));
    }
    return either;
}

/// Whether the number that the signals spell, the first one foremost, is in a range.
possible reference::matches(const signal_list& signals, unsigned first, unsigned last) const {
    // An OR over the numbers in the range, each of them an AND over the bits. For two signals, the
    // number 2 is binary 10 and asks for the first signal and the complement of the second.
    auto any = possible::just(false);
    for (unsigned number = first; number <= last; ++number) {
        auto all = possible::just(true);
        for (std::size_t i = 0; i < signals.size(); ++i)
            all = all * inverted_if((number >> (signals.size() - 1 - i) & 1) == 0, values_[signals[i]]);
        any = any + all;
    }
    return any;
}

/// Two statements speak of one input together only when they have the same form, and are then ORed in that form.
reference::verdict reference::hear(const std::vector<statement>& statements, destination about, int pass) const {
    verdict all;
    for (const auto& one : statements) {
        const auto [said, silent] = hear(one, about, pass);
        // The operators do not pass impossible through, since impossible * 0 is 0, so two values
        // are joined only if both exist.
        const bool both_speak = (said.asserted || said.negated) && (all.said.asserted || all.said.negated);
        // The values are already complemented here, so an OR in the inverted form is an AND of
        // them: /Q = A and /Q = B give Q = /A * /B.
        const auto joined = !both_speak ? impossible : complements(one.assigned) ? all.said * said : all.said + said;
        // Up to three cases may apply at once: both speak, only the earlier statements do, or only
        // this one does.
        all = {joined | (silent ? all.said : impossible) | (all.silent ? said : impossible), all.silent && silent};
    }
    return all;
}

reference::verdict reference::hear(const statement& one, destination about, int pass) const {
    if (one.kind == construct::assignment) {
        const auto& [signals, stride] = one.assigned.subject;
        // Undoes the shift of note_forms before the lookup. The position found picks the element
        // of the value.
        const std::size_t element = std::ranges::find(signals, about.first - stride * pass) - signals.begin();
        if (one.assigned.input != about.second || element == signals.size())
            return {};
        return {inverted_if(complements(one.assigned), evaluate(one.value, {element, signals.size(), pass})), false};
    }
    if (one.kind == construct::loop) {
        verdict heard;
        // The first pass that may speak of the signal gives the whole answer.
        for (int count = 0; count < one.passes && !heard.said.asserted && !heard.said.negated; ++count)
            heard = hear(one.branches.front().body, about, count);
        return heard;
    }

    // Gathers the verdicts of the branches that may be taken, so an undecided condition can leave
    // the values of several.
    verdict heard{.silent = false};
    auto none_yet = possible::just(true);
    for (const auto& each : one.branches) {
        // A branch without ranges is the one left when none before it is taken. The first branch
        // of a choice goes by its condition instead.
        auto taken = each.ranges.empty() ? none_yet : possible::just(false);
        if (one.kind == construct::choice && &each == &one.branches.front())
            taken = evaluate(one.value, {.pass = pass});
        for (const auto& [first, last] : each.ranges)
            taken = taken + matches(one.selector, first, last);
        if (taken.asserted) {
            const auto inner = hear(each.body, about, pass);
            heard = {heard.said | inner.said, heard.silent || inner.silent};
        }
        none_yet = none_yet * !taken;
    }
    // If it may be that no branch is taken, the statement may be silent, and input_of decides what
    // that means.
    heard.silent |= none_yet.asserted;
    return heard;
}

// The inverted form is kept when it is written first, unless the mode is uncovered::zero and the
// asserted form is given too. That exception does not apply to T.
bool reference::keeps_inverted_form(port input, const forms& given) const {
    const bool true_form_wins = design_->uncovered_mode == uncovered::zero && input != port::t;
    return given.first_inverted && !(true_form_wins && given.gives_asserted);
}

possible reference::input_of(signal_id signal, port input) const {
    // With no statement at all an enable is on and the other control inputs are off, while a data
    // input may be anything.
    if (!forms_.contains({signal, input}))
        return is_control(input) ? possible::just(input == port::enable) : either;
    const auto [said, silent] = hear(design_->equations, {signal, input}, 0);
    if (!silent)
        return said;
    const auto& given = forms_.at({signal, input});
    // The statements may still have spoken, so the uncovered value is added to what they said. An
    // enable given only under a condition is off where that fails, unlike one that is never given.
    if (is_control(input) || !given.gives_negated)
        return said | possible::just(false);
    if (!given.gives_asserted)
        return said | possible::just(true);
    if (design_->uncovered_mode == uncovered::free)
        return either;
    return said | possible::just(input != port::t && keeps_inverted_form(input, given));
}

/// Every result that may apply; an empty one stands for "no branch".
template <typename Result>
std::vector<std::optional<Result>> reference::outcomes(const guarded<Result>& table) const {
    std::vector<std::optional<Result>> results;
    for (const auto& [condition, result] : table.branches) {
        if (value(condition).is(true))
            return {result};
        if (value(condition).asserted)
            results.push_back(result);
    }
    results.push_back(table.otherwise);
    return results;
}

// Needs a state. Several possible results leave the next one open; a single empty one means that
// no branch applies, and the machine's fallback decides.
std::optional<int> reference::next_state() const {
    const auto& machine = design_->machine;
    const auto results = outcomes(machine.states[*state_].next);
    if (results.size() > 1)
        return std::nullopt;
    if (results.front())
        return results.front();
    switch (machine.fallback) {
    case default_branch::named: return machine.fallback_state;
    case default_branch::hold: return state_;
    case default_branch::next: return *state_ + 1;
    default: return std::nullopt;
    }
}

possible reference::machine_output(signal_id output) const {
    const auto& machine = design_->machine;
    const auto by_default = level_in(machine.default_outputs, output);
    // What an outcome gives for an output that it does not name: a default goes before holding the
    // present value.
    const auto unnamed = by_default                               ? possible::just(*by_default)
                         : contains(machine.held_outputs, output) ? values_[output]
                                                                  : either;
    // If one possible outcome names 1 and another falls back on a default of 0, the union is
    // either.
    auto result = impossible;
    for (const auto& levels : outcomes(machine.states[*state_].outputs)) {
        const auto named = level_in(levels.value_or(pattern()), output);
        result = result | (named ? possible::just(*named) : unnamed);
    }
    return result;
}

possible reference::data_of(signal_id signal) const {
    return contains(design_->machine.outputs, signal) ? machine_output(signal) : input_of(signal, port::value);
}

possible reference::next_value(signal_id signal) const {
    const auto now = values_[signal];
    if (!now.known()) { // a synchronous clear gives a known value all the same
        // Each present value is tried on a copy, where it is known, so the recursion goes one
        // level deep. T = Q * CLR with CLR at 1 leads to 0 from both, where either ^ either would
        // stay open.
        auto result = impossible;
        for (auto supposed = *this; const bool value : {false, true}) {
            supposed.values_[signal] = possible::just(value);
            result = result | supposed.next_value(signal);
        }
        return result;
    }
    switch (design_->signals[signal].kind) {
    case storage::t: return now ^ input_of(signal, port::t);
    // With J and K both at 1 this toggles: 1 gives !K, which is 0, and 0 gives J, which is 1.
    case storage::jk: return now.asserted ? !input_of(signal, port::k) : input_of(signal, port::j);
    case storage::sr: return now.asserted ? !input_of(signal, port::r) : input_of(signal, port::s);
    default: return data_of(signal);
    }
}

bool reference::clock_of(signal_id signal) const {
    const auto clock = design_->timing.clock;
    if (forms_.contains({signal, port::clock}))
        return input_of(signal, port::clock).asserted;
    const bool by_machine = contains(design_->machine.outputs, signal);
    // Values are relative to the declared polarity, so the comparison with !inverted asks for a
    // high pin. The outputs of the machine go by the asserted clock instead.
    return values_[clock].is(by_machine || !design_->signals[clock].inverted);
}

/// A register holds the right side of its equation, except that from the 7 series on that of a pin holds the pin's
/// level.
possible reference::at_rest(signal_id signal) const {
    const auto& own = design_->signals[signal];
    if (own.follows)
        return at_rest(*own.follows);
    const auto& outward = own.is_node && own.pair ? design_->signals[*own.pair] : own;
    const bool has_xor = design_->series >= first_series_with_pin_polarity;
    // The register holds 0 for a low pin, and low is the asserted level of an active-low one.
    if (has_xor && !outward.is_node)
        return possible::just(outward.inverted);

    const auto given = forms_.find({signal, own.kind == storage::t ? port::t : port::value});
    const bool inverted = given != forms_.end() && keeps_inverted_form(given->first.second, given->second);
    const auto mode = design_->polarity_mode;
    // When the form is sure to stay, a 0 in the register reads as 1 for a signal kept as /Q and as
    // 0 otherwise. The value of a twin is added to that.
    const bool form_stays = mode == polarity::as_written || (mode == polarity::smaller && has_xor) ||
                            mode == (inverted == outward.inverted ? polarity::high : polarity::low);
    return form_stays ? possible::just(inverted) | (own.twin_of ? at_rest(*own.twin_of) : impossible) : either;
}

// Only a sure reset or set forces a register, and reset goes first. A global node, if there is
// one, takes the place of the register's own inputs.
std::optional<possible> reference::forced(signal_id signal) const {
    const auto controlled = design_->global_node.value_or(signal);
    if (input_of(controlled, port::reset).is(true))
        return at_rest(signal);
    if (input_of(controlled, port::set).is(true))
        return !at_rest(signal);
    return std::nullopt;
}

// Expects the new input levels in this object and the levels from before the change in the
// argument.
bool reference::clock_registers(const reference& before) {
    bool sound = true;
    const auto clock = design_->timing.clock;
    for (signal_id id = 0; id < std::ssize(values_); ++id) {
        const auto& own = design_->signals[id];
        if (own.kind < storage::d || own.follows || contains(design_->machine.bits, id) || before.clock_of(id) ||
            !clock_of(id))
            continue;
        // The data come from the old levels, so an input that changes together with the clock is
        // not yet seen, and registers that read each other do not depend on the order of their
        // ids.
        values_[id] = before.next_value(id);
        sound &= own.kind != storage::sr || !(before.input_of(id, port::s) * before.input_of(id, port::r)).asserted;
    }
    // An undetermined next state empties state_ and is reported as false.
    if (state_ && before.values_[clock].is(false) && values_[clock].is(true))
        return (state_ = before.next_state()).has_value() && sound;
    return sound;
}

// Registers and state bits are fixed first, because the transparent signals are computed from
// them.
void reference::settle() {
    const auto& machine = design_->machine;
    if (state_ && design_->global_node && input_of(*design_->global_node, port::reset).is(true))
        state_ = machine.first;
    for (signal_id id = 0; id < std::ssize(values_); ++id)
        if (design_->signals[id].is_register())
            values_[id] = forced(id).value_or(values_[id]);
    if (state_)
        for (const auto& [bit, asserted] : machine.states[*state_].code)
            values_[bit] = design_->signals[bit].hidden ? either : possible::just(asserted);

    const auto is_transparent = [&](signal_id id) {
        const auto& own = design_->signals[id];
        return !own.follows && (own.kind == storage::combinatorial ||
                                (own.kind == storage::latch && clock_of(id) != design_->latches_open_low));
    };
    const auto share = [&] {
        for (signal_id id = 0; id < std::ssize(values_); ++id)
            values_[id] = values_[design_->signals[id].follows.value_or(id)];
    };
    share();
    // One pass in the order of the ids: a transparent signal sees the new value of another only if
    // that one has the lower id. Sharing after each step lets the followers of a signal be read at
    // once.
    for (signal_id id = 0; id < std::ssize(values_); ++id) {
        if (is_transparent(id)) {
            values_[id] = data_of(id);
            share();
        }
    }
}

// Clocking comes before settling, so edges are judged with the new inputs but the old
// combinatorial values. After a refusal by clock_registers nothing is settled, so the values are
// of no further use.
bool reference::apply(const pattern& inputs) {
    const auto before = *this;
    for (const auto& [input, asserted] : inputs)
        values_[input] = possible::just(asserted);
    if (!clock_registers(before))
        return false;
    settle();
    const auto& timing = design_->timing;
    // At most one of these three may be asserted, and a signal that is either counts as asserted.
    return values_[timing.set].asserted + values_[timing.reset].asserted + values_[timing.latch_enable].asserted <= 1;
}

bool reference::preload(const pattern& registers) {
    for (const auto& [signal, asserted] : registers)
        values_[signal] = possible::just(asserted);
    // The copy that apply takes already holds the loaded values, so loading a register that clocks
    // another makes no edge.
    return apply({});
}

} // namespace zolt::chain
