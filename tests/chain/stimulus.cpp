/*
 * Writes a random simulation for a design and moves a reference model along with it, so that the
 * checks can state what the signals should be. Turns of checking and changing alternate. A change
 * is first tried on the model and is written down only if the model accepts it, which keeps
 * statements, recorded steps and model in line. Expectations are numbered as they are made, and
 * the caller can have one of them turned wrong by its number.
 */
#include "tests/chain/stimulus.hpp"

#include "tests/chain/reference.hpp"
#include "tests/chain/source_text.hpp"

#include <algorithm>

namespace zolt::chain {
namespace {

constexpr int steps = 40;

class tester {
public:
    tester(const design& subject, dice& random, std::optional<int> spoiled, checked_signals checking)
        : design_(subject), random_(random), spoiled_(spoiled), checking_(checking), model_(subject) {}

    // Callable on a temporary only, because it moves the result out and leaves the tester spent.
    stimulus run() && {
        using step = void (tester::*)();
        const bool traced = random_.one_in(5);
        if (traced)
            say("TRACE_ON " + name_of(design_.data_inputs[0]) + " " + name_of(std::ssize(design_.signals) - 1));
        set_data();
        for (int i = 0; i < steps; ++i) {
            check();
            // Repetition is weight: half of the entries move a timing input. The pick is drawn in
            // each turn, even when it is not used.
            const auto rare =
                random_.pick<step>({&tester::move_timing_input, &tester::move_timing_input, &tester::move_timing_input,
                                    &tester::move_timing_input, &tester::clock_in_a_loop, &tester::preload,
                                    &tester::check_registers, &tester::clock_if_in_state});
            (this->*(i % 2 == 1 ? &tester::set_data : random_.one_in(3) ? rare : &tester::clock_once))();
        }
        if (traced)
            say("TRACE_OFF");
        return std::move(made_);
    }

private:
    std::string name_of(signal_id id) const { return signals_text(design_, {id}); }
    void say(const std::string& line) { made_.statements += line + "\n"; }

    /// Some runs of the levels are given as numbers.
    std::string operands_text(const pattern& levels) {
        std::string text;
        for (std::size_t first = 0; first < levels.size();) {
            if (!random_.one_in(6)) {
                text += (levels[first].asserted ? " " : " /") + name_of(levels[first].signal);
                ++first;
                continue;
            }
            signal_list signals;
            unsigned value = 0;
            // A run takes up to five levels and stops early at the end of the list. The first
            // signal becomes the highest bit: on, off, on gives 101, written as 5.
            for (int more = random_.between(1, 5); more > 0 && first < levels.size(); --more, ++first) {
                signals.push_back(levels[first].signal);
                value = value << 1 | levels[first].asserted;
            }
            text += " " + signals_text(design_, signals) + " = " + number_text(value, random_);
        }
        return text;
    }

    /// Does all of the changes, one after the other, or none when the reference will not answer for them.
    bool attempt(const std::vector<pattern>& changes) {
        // Tried on a copy, so a refusal halfway through leaves the model as it was.
        auto tried = model_;
        if (!std::ranges::all_of(changes, [&](const pattern& inputs) { return tried.apply(inputs); }))
            return false;
        model_ = tried;
        for (const auto& inputs : changes)
            made_.steps.push_back({.levels = inputs});
        return true;
    }

    void set(const pattern& inputs) {
        if (attempt({inputs}))
            say("SETF" + operands_text(inputs));
    }

    void set_data() {
        pattern inputs;
        // Until something has been checked, all data inputs are set. Later each may be left out,
        // but never all of them, so SETF always has an operand.
        for (const auto input : design_.data_inputs)
            if (inputs.empty() || made_.checked == 0 || !random_.one_in(5))
                inputs.push_back({input, random_.toss()});
        set(inputs);
    }

    void toggle(signal_id input) { set({{input, !model_.value(input).asserted}}); }

    /// A set or reset does not last, lest it hide all else.
    void move_timing_input() {
        const auto& timing = design_.timing;
        const auto input = random_.pick({timing.second_clock, timing.second_clock, timing.second_clock,
                                         timing.latch_enable, timing.latch_enable, timing.set, timing.reset});
        toggle(input);
        // The second clock may stay at its new level, and an input that has just been released
        // needs nothing more. The others are checked while active, through one more change, and
        // then released.
        if (input == timing.second_clock || !model_.value(input).asserted)
            return;
        check();
        random_.toss() ? set_data() : clock_once();
        check();
        toggle(input);
    }

    /// The statements of one full cycle of the clock; nothing when it cannot be given.
    std::optional<std::string> cycles(int count) {
        const auto clock = design_.timing.clock;
        // A cycle goes to the other level and back to this one: from unasserted, the changes are
        // on, off, on, off. All `count` cycles go into the model and the steps, but the text
        // returned is that of one.
        const bool idle = model_.value(clock).asserted;
        std::vector<pattern> changes;
        for (int i = 0; i < 2 * count; ++i)
            changes.push_back({{clock, idle == (i % 2 == 1)}});
        if (!attempt(changes))
            return std::nullopt;
        // CLOCKF is used only where the clock rests unasserted and is not inverted; any other
        // cycle is spelled as two SETF.
        if (design_.default_clock_placed && !idle && !design_.signals[clock].inverted)
            return random_.toss() ? "CLOCKF " + name_of(clock) : "CLOCKF";
        const auto there = operands_text(changes[0]);
        return "SETF" + there + "  SETF" + operands_text(changes[1]);
    }

    void clock_once() {
        // A single edge leaves the clock at its other level, so later cycles also start from
        // there.
        if (random_.one_in(4))
            toggle(design_.timing.clock);
        else if (const auto text = cycles(1))
            say(*text);
    }

    void clock_in_a_loop() {
        const int count = random_.between(1, 4);
        if (const auto text = cycles(count))
            say("FOR PASS := 1 TO " + std::to_string(count) + " DO BEGIN " + *text + " END");
    }

    /// The signals that are registers of their own, and of which it is known which way round they hold their value.
    bool has_plain_register(signal_id id) const {
        const auto& own = design_.signals[id];
        const auto is_partner = [&](const signal& each) { return each.pair == id || each.twin_of == id; };
        // The comparison relies on the order of `storage`, with the registers from `d` on. Pairs
        // and twins are ruled out from both sides, and so are the state bits.
        return own.kind >= storage::d && !own.pair && !own.twin_of &&
               !std::ranges::any_of(design_.signals, is_partner) && !std::ranges::count(design_.machine.bits, id) &&
               model_.at_rest(id).known();
    }

    /// PRELOAD speaks of what a register holds, not of the signal. A disabled pin would be left driven. It loads the
    /// partners of a macrocell together, so a stimulus that is to show what pairing changes does without it.
    void preload() {
        if (checking_ == checked_signals::all)
            return;
        pattern values;
        pattern held;
        for (signal_id id = 0; id < std::ssize(design_.signals); ++id) {
            if (!has_plain_register(id) || !model_.enabled(id).is(true) || random_.toss())
                continue;
            values.push_back({id, random_.toss()});
            // The model is given levels of signals, the statement what the registers hold. Where
            // the signal is asserted at rest the two are opposite: a wanted level of 1 is then
            // loaded as 0.
            held.push_back({id, values.back().asserted != model_.at_rest(id).asserted});
        }
        if (!values.empty() && model_.preload(values)) {
            say("PRELOAD" + operands_text(held));
            made_.steps.push_back({.preload = true, .levels = held});
        }
    }

    // Each call uses up one number, so it must be called exactly once for each expectation. With
    // no `spoiled_` the comparison never holds and nothing is turned.
    bool expected(bool value) { return value != (made_.checked++ == spoiled_); }

    void check() {
        pattern levels;
        std::string floating;
        for (signal_id id = 0; id < std::ssize(design_.signals); ++id) {
            if (design_.signals[id].kind == storage::input || design_.signals[id].hidden)
                continue;
            // "^" marks an output as not driven. The spoiled form leaves the mark out and so
            // claims a level instead.
            if (model_.enabled(id).is(false))
                floating += (expected(true) ? " ^" : " ") + name_of(id);
            else if (model_.enabled(id).known() && model_.value(id).known())
                levels.push_back({id, expected(model_.value(id).asserted)});
            else if (checking_ == checked_signals::all)
                levels.push_back({id, true});
            else
                ++made_.open;
        }
        if (!levels.empty() || !floating.empty())
            say(sometimes_guarded("CHECK" + operands_text(levels) + floating));
        if (const auto state = model_.state())
            say("CHECK " + state_name(expected(true) ? *state : *state == 0));
    }

    /// CHECKQ, too, speaks of what a register holds, but turns it by the declaration.
    void check_registers() {
        pattern held;
        for (signal_id id = 0; id < std::ssize(design_.signals); ++id) {
            const bool content = model_.value(id).asserted != model_.at_rest(id).asserted;
            // The content is turned once more for an inverted signal: one that holds 1 is then
            // expected as 0.
            if (has_plain_register(id) && model_.value(id).known())
                held.push_back({id, expected(content != design_.signals[id].inverted)});
        }
        if (!held.empty())
            say("CHECKQ" + operands_text(held));
    }

    void clock_if_in_state() {
        // Read before cycles() moves the model on, because the IF is evaluated before the clock
        // changes.
        const auto before = model_.state();
        if (const auto text = cycles(1))
            say(before ? "IF " + state_name(*before) + " THEN BEGIN " + *text + " END" : *text);
    }

    /// In the branch of an IF that must be taken. The other branch holds a check that cannot pass.
    std::string sometimes_guarded(const std::string& statement) {
        const auto tested = random_.some(design_.data_inputs, random_.between(1, 3));
        // The value fits the signals tested: three of them allow 0 to 7.
        const expression test{
            .op = operation::test, .subject = {tested}, .value = unsigned(random_.below(1 << tested.size()))};
        if (!random_.one_in(10))
            return statement;
        const auto right = " BEGIN " + statement + " END";
        const auto wrong = " BEGIN SETF %" + name_of(tested[0]) + " END";
        // The model tells which branch will be taken, and the statement goes there.
        const bool holds = model_.value(test).asserted;
        // A comparison of one signal alone would be about the level on its pin.
        const auto condition = tested.size() == 1
                                   ? (test.value == 1 ? "" : "/") + name_of(tested[0])
                                   : signals_text(design_, tested) + " = " + number_text(test.value, random_);
        return "IF " + condition + " THEN" + (holds ? right : wrong) + " ELSE" + (holds ? wrong : right);
    }

    const design& design_;
    dice& random_;
    std::optional<int> spoiled_;
    checked_signals checking_;
    reference model_;
    stimulus made_;
};

} // namespace

stimulus random_stimulus(const design& subject, dice& random, std::optional<int> spoiled, checked_signals checking) {
    return tester(subject, random, spoiled, checking).run();
}

} // namespace zolt::chain
