// Reads the statements of a STATE section into a machine. They are taken in their order, since the DEFAULT clauses and
// OUTPUT_HOLD act only on the statements that follow them.

#include "expander/expansion.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/state_machine.hpp"

#include <algorithm>
#include <set>

namespace zolt::expander {
namespace {

using tree::node;
using tree::state_item;
using tree::state_item_kind;
using tree::token;

// Any token other than these two, token::equals and token::none included, reads as COMBINATORIAL.
// The words serve only the messages about mixed outputs.
std::string_view storage_word(token storage) {
    return storage == token::registered ? "REGISTERED" : storage == token::latched ? "LATCHED" : "COMBINATORIAL";
}

/// A signal of a code or an output list, under its "/", "%" or "^" if it has one.
struct listed_signal {
    signal target;
    token mark = token::none;
};

// Works in two passes: list_states first numbers the states, then every item is taken in its
// order. A clause changes only the defaults kept in machine_ and default_has_signal_, and a later
// transition or output statement copies whatever defaults stand at that moment. So moving a clause
// past a statement changes the result for that statement.
class intake {
public:
    explicit intake(expansion& work) : work_(work), machine_(work.machine), log_(work.log) {}

    void read(const tree::state_machine& source) {
        // The states must be known first, because a code, a branch or an output statement may name
        // a state whose own transition comes later in the section.
        list_states(source.items);
        for (const auto& item : source.items)
            attempt([&] { take_item(item); });
        // Conditions can wait until the items are done, since checked() accepts a condition's name
        // without looking it up.
        for (const auto& condition : source.conditions)
            attempt([&] { take_condition(condition); });
        // This can be told only now, as any assignment may add to state_bits. If A gives values to
        // q1 and q0 but B only to q1, then q0 stays open in B and the codes are not complete.
        // Without state bits, has_code alone decides.
        machine_.codes_complete = std::ranges::all_of(machine_.states, [this](const state& each) {
            for (std::size_t bit = 0; bit < machine_.state_bits.size(); ++bit)
                if (!is_level(each.code[bit]))
                    return false;
            return each.has_code;
        });
    }

private:
    // A step that reports through abandon() ends here, and the reading goes on with the next
    // statement. Only a step that runs to its end gives a progress dot. What a step wrote before
    // it was abandoned stays written, so the steps test what they can before they store.
    template <typename Step>
    void attempt(const Step& step) {
        try {
            step();
            log_.progress_dot();
        } catch (const support::step_abandoned&) {
        }
    }

    /// A name is a state by having a transition.
    void list_states(const std::vector<state_item>& items) {
        auto& states = machine_.states;
        for (const auto& item : items) {
            // A state that has only a code or outputs gets no entry, and the statement that names
            // it is refused later by state_named().
            if (item.kind != state_item_kind::transition || !is_state(item.state()))
                continue;
            const auto name = signal_name(item.state());
            // Repeated transitions of a state are passed over here. take_transitions() reports the
            // second one.
            if (!machine_.state_indices.try_emplace(name, states.size()).second)
                continue;
            states.push_back({.name = name});
            // The power-up state must have index 0. Given A, B and then the power-up state P, the
            // indices go from A=0, B=1, P=2 to P=0, B=1, A=2. Swapping just the names is enough
            // because a state holds nothing else yet, and this must happen before any index is
            // handed out. If P comes first, both swaps change nothing.
            if (item.state().token == token::power_up) {
                std::swap(machine_.state_indices[states.front().name], machine_.state_indices[name]);
                std::swap(states.front().name, states.back().name);
                machine_.power_up_state = 0;
            }
        }
    }

    void take_item(const state_item& item) {
        switch (item.kind) {
        case state_item_kind::clause: return take_clause(item.tree);
        case state_item_kind::assignment: return take_assignment(item.tree);
        case state_item_kind::transition: return take_transitions(item);
        case state_item_kind::output: return take_outputs(item);
        case state_item_kind::start_up_transition: return take_start_up(item);
        case state_item_kind::start_up_output: return take_start_up_outputs(item);
        }
    }

    // The clauses that take no operand set a flag and nothing else. RECOVER goes the same way as
    // the default branch.
    void take_clause(const node& clause) {
        switch (clause.token) {
        case token::moore_machine: machine_.moore = true; break;
        case token::mealy_machine: machine_.mealy = true; break;
        case token::master_reset: machine_.master_reset = true; break;
        case token::output_enable: machine_.output_enable = true; break;
        case token::clkf:
        case token::nclkf: return take_clock(clause);
        case token::default_branch:
        case token::recover: return take_default_branch(clause);
        case token::default_output: return take_default_outputs(clause);
        case token::output_hold: return take_held_outputs(clause);
        default: log_.abandon(message::bad_clause);
        }
    }

    void take_clock(const node& clause) {
        if (clause.token == token::nclkf) {
            // The inverted clock is tested against the device before the machine is told of it, as
            // only some devices can choose the polarity.
            if (!work_.device.has_clock_polarity())
                log_.fatal(message::no_clock_polarity, work_.device.name());
            machine_.clock_inverted = true;
        }
        machine_.clock = checked(clause.children.at(0), message::bad_clause);
    }

    void take_default_branch(const node& clause) {
        // Refused before the reset below, so that a clause with too many targets leaves the
        // earlier default in force.
        if (clause.children.size() > 1)
            log_.abandon(message::bad_default_branch);
        // Each clause replaces the one before it completely. One without a target therefore
        // cancels it: the kind is named_state with no state, and later transitions without a
        // default of their own get an empty result. States read earlier keep what they were given.
        machine_.default_branch = default_branch_kind::named_state;
        machine_.default_state.reset();
        default_has_signal_ = false;
        if (clause.children.empty())
            return;
        const auto& target = clause.children.front();
        if (target.token == token::hold_state)
            machine_.default_branch = default_branch_kind::hold_state;
        else if (target.token == token::next_state)
            machine_.default_branch = default_branch_kind::next_state;
        else if (is_state(target))
            take_default_state(target);
        else
            log_.abandon(message::bad_default_branch);
    }

    /// Below the state hang its index, if it has one, and then the default signal.
    void take_default_state(node name) {
        const auto first_signal = std::ranges::find_if_not(name.children, tree::is_literal, &node::token);
        // The signals must be copied out before the erase, which destroys them and invalidates
        // first_signal.
        const std::vector<node> signals(first_signal, name.children.end());
        name.children.erase(first_signal, name.children.end());
        machine_.default_state = state_named(name, message::unknown_default_state);
        if (signals.empty())
            return;
        if (signals.front().token != token::identifier)
            log_.abandon(message::bad_default_branch);
        const auto named = declared(signals.front());
        // Only a signal with a fixed place can be compared with the device's list, so an unplaced
        // one is refused even if it might have been placed suitably.
        if (!named.is_placed() || std::ranges::count(work_.device.default_branch_signals(), named.number) == 0)
            log_.fatal(message::bad_default_signal, named.name);
        machine_.default_signal = named;
        // default_signal outlives the clause for the states that already use it. This flag tells
        // whether the latest clause has one, and it is what take_transitions() copies into a
        // state.
        default_has_signal_ = true;
    }

    void take_default_outputs(const node& clause) {
        std::vector<listed_signal> listed;
        for (const auto& element : clause.children) {
            listed.push_back(listed_signal_of(element, message::bad_default_output));
            if (listed.back().mark == token::percent)
                listed.back().mark = token::not_op; // a default is always a level
        }
        // Values are laid over those of earlier clauses: an output named again gets the new value,
        // and the others keep theirs.
        fill(machine_.default_outputs, machine_.outputs, values_of(listed), keyword_of(clause.token));
    }

    void take_held_outputs(const node& clause) {
        std::vector<signal_value> values;
        for (const auto& element : clause.children) {
            if (element.token != token::identifier)
                log_.abandon(message::bad_held_output);
            const auto output = declared(element);
            // A placed output needs a cell that the device has. One that is not placed passes
            // unless it is a floating node.
            if (output.is_placed() ? !work_.device.cell_of(output).exists
                                   : output.place == tree::signal_place::floating_node)
                log_.fatal(message::bad_default_output, output.name);
            // Holding needs a register or latch. An output declared without any storage passes
            // here, since its statements may still settle that.
            if (output.storage == token::equals)
                log_.fatal(message::held_output_has_no_register, output.name);
            values.push_back({output, held});
        }
        // Held outputs share one code with the default outputs, so for an output named in both
        // kinds of clause the later clause wins.
        fill(machine_.default_outputs, machine_.outputs, values, keyword_of(clause.token));
    }

    // The first code to name a signal gives it its position in state_bits. If A is coded q1 and
    // not q0, q1 has position 0 and q0 position 1, and a later code that names q0 first still
    // writes to position 1. Signals that a code leaves out stay open in it.
    void take_assignment(const node& assignment) {
        auto& coded = machine_.states[state_named(assignment.children[0], message::code_for_unknown_state)];
        const auto bits = product_values(assignment.children[1]);
        if (coded.has_code)
            log_.abandon(message::second_code, coded.name);
        coded.has_code = true;
        fill(coded.code, machine_.state_bits, bits, coded.name);
    }

    // Turns the branches into entries in their order and adds one more entry without a condition
    // for the default. A statement with two branches gives three entries, and the last one may
    // have an empty result.
    void take_transitions(const state_item& item) {
        if (item.tree.token != token::registered)
            log_.abandon(message::bad_transition_operator);
        if (!is_state(item.state()))
            log_.abandon(message::bad_transition);
        const auto index = machine_.find_state(signal_name(item.state())).value();
        auto& from = machine_.states[index];
        std::vector<transition> entries;
        for (const auto& branch : item.branches())
            entries.push_back({checked(branch.children[0], message::bad_transition), target(branch.children[1], from)});
        // The reference stays valid only because nothing is added to entries after it.
        auto& fallback = entries.emplace_back().result;
        if (item.default_target())
            fallback = target(*item.default_target(), from);

        // The previous default branch asked for the next state, which is this one: its last entry,
        // the default, gets this index. It is done after the branches are checked, so a statement
        // abandoned above is passed over and the following one is taken as the next. If none
        // follows, that result stays empty.
        if (const auto waiting = std::exchange(machine_.awaiting_next_state, std::nullopt))
            machine_.states[*waiting].transitions.back().result = index;
        // A state that has been read holds at least its default entry, so a list that is not empty
        // proves an earlier statement.
        if (!from.transitions.empty())
            log_.abandon(message::second_transition, from.name);
        // Only a statement without its own default falls back on the clause. With next_state,
        // default_state is empty, so the result stays open until the following transition fills it
        // in.
        if (!fallback) {
            fallback = machine_.default_branch == default_branch_kind::hold_state ? index : machine_.default_state;
            if (machine_.default_branch == default_branch_kind::next_state)
                machine_.awaiting_next_state = index;
            // A default written in the statement itself does not use the signal, which belongs to
            // the clause.
            from.uses_default_signal = default_has_signal_;
        }
        from.transitions = std::move(entries);
    }

    void take_outputs(const state_item& item) {
        if (item.tree.token == token::shift_assignment || !is_state(item.state()))
            log_.abandon(message::bad_output_statement);
        auto& owner = machine_.states[state_named(item.state(), message::outputs_for_unknown_state)];
        // Values and storage are settled before the test for a second statement, so even a
        // statement that is then abandoned has its outputs checked.
        const auto written = output_values(item);
        settle_storage(item.tree.token, written, owner.name);
        machine_.has_outputs = true;
        if (!owner.outputs.empty())
            log_.abandon(message::second_output_statement, owner.name);

        // Each result starts from a copy of the default outputs, not from the statement's
        // unconditional outputs. A value marked "%" is written as open and so removes the default
        // for that output.
        const auto over_defaults = [&](const std::vector<signal_value>& values) {
            cube code = machine_.default_outputs;
            fill(code, machine_.outputs, values, owner.name);
            return code;
        };
        // Worked out before the branches though it is stored after them, because fill() gives new
        // outputs their positions in the order in which it meets them. As an entry without a test
        // it closes the list, just as the default does among the transitions.
        const cube unconditional = over_defaults(written.defaults);
        for (const auto& branch : written.branches)
            owner.outputs.push_back({branch.test, over_defaults(branch.result)});
        owner.outputs.push_back({.result = unconditional});
    }

    /// The declarations of a statement's outputs overrule its operator, and all statements must come out alike.
    void settle_storage(token written_as, const output_statement& outputs, const std::string& state_name) {
        token storage = token::none;
        const auto compare = [&](const std::vector<signal_value>& values) {
            for (const auto& [output, value] : values) {
                if (storage == token::none)
                    storage = output.storage;
                else if (output.storage != token::none && output.storage != storage)
                    log_.error(message::mixed_outputs, state_name, storage_word(storage), storage_word(output.storage),
                               output.number, output.name, storage_word(output.storage), storage_word(storage));
            }
        };
        compare(outputs.defaults);
        for (const auto& branch : outputs.branches)
            compare(branch.result);

        // The machine keeps the storage of the latest statement. The set remembers all of them, so
        // a registered statement after a latched one gives an error that names both, and the
        // reading goes on.
        machine_.output_storage = storage == token::none ? written_as : storage;
        storages_seen_.insert(machine_.output_storage);
        for (const token other : {token::equals, token::registered, token::latched})
            if (other != machine_.output_storage && storages_seen_.contains(other))
                log_.error(message::mixed_output_statements, state_name, storage_word(machine_.output_storage),
                           storage_word(other));
    }

    void take_start_up(const state_item& item) {
        if (!machine_.start_up.empty())
            log_.abandon(message::second_transition, keyword_of(token::start_up));
        for (const auto& branch : item.branches())
            machine_.start_up.push_back({checked(branch.children[0], message::bad_transition),
                                         state_named(branch.children[1], message::unknown_start_up_state)});
    }

    // These are kept as plain signal values: the default outputs are not laid under them, and
    // their signals are not entered in the machine's outputs.
    void take_start_up_outputs(const state_item& item) {
        if (machine_.start_up_outputs)
            log_.abandon(message::second_output_statement, keyword_of(token::start_up));
        machine_.start_up_outputs = output_values(item);
    }

    void take_condition(const node& definition) {
        const auto& name = definition.children[0];
        if (name.token != token::condition_name)
            log_.abandon(message::bad_condition);
        // The expression is checked once and then stored under each element's name, so a vector of
        // three elements gives three equal conditions.
        const auto& expression = checked(definition.children[1], message::bad_condition);
        const auto elements = element_names(name); // each element of a vector means the whole expression
        if (!elements)
            log_.abandon(message::bad_condition);
        // The first definition of a name stands. The elements entered before the repeated one
        // remain.
        for (const auto& element : *elements)
            if (!machine_.conditions.try_emplace(element, expression).second)
                log_.abandon(message::second_condition, element);
    }

    // One message serves both for a name that is no state and for a state without a transition.
    // The caller picks it to suit its statement. The dereference relies on fatal() not returning.
    state_index state_named(const node& name, support::message_taking<"s"> when_unknown) {
        const auto found = is_state(name) ? machine_.find_state(signal_name(name)) : std::nullopt;
        if (!found)
            log_.fatal(when_unknown, signal_name(name));
        return *found;
    }

    // Unlike state_named(), this tells the two faults apart, and for an unknown state it also
    // names the state that the branch leaves.
    state_index target(const node& name, const state& from) {
        if (!is_state(name))
            log_.abandon(message::bad_branch, signal_name(name));
        const auto found = machine_.find_state(signal_name(name));
        if (!found)
            log_.fatal(message::unknown_next_state, from.name, signal_name(name));
        return *found;
    }

    signal declared(const node& name) {
        // A name that still has children is an index that was not folded into the text, so it
        // cannot be looked up. read_machine() folds the indices before any statement gets here.
        const auto found = name.children.empty() ? work_.signals.find(name.text) : std::nullopt;
        if (!found)
            log_.abandon(message::undeclared_signal, name.text);
        return *found;
    }

    /// An expression that is plain logic over signals, conditions and states. A comparison is `refusal`.
    const node& checked(const node& expression, support::message_taking<""> refusal) {
        switch (expression.token) {
        case token::vcc:
        case token::gnd:
        case token::power_up:
        case token::state_name:
        case token::condition_name: return expression;
        case token::identifier: declared(expression); return expression;
        case token::not_op:
            // An inversion may stand over a product or sum, and over another inversion of a single
            // signal. A double inversion of a compound, such as not (not (a and b)), is refused.
            if (expression.children.size() != 1 || is_inverted_compound(expression.children[0]))
                log_.abandon(message::bad_inversion);
            break;
        case token::and_op:
        case token::or_op:
        case token::xor_op:
        case token::xnor_op:
            if (expression.children.size() != 2)
                log_.abandon(message::bad_operator);
            break;
        // The caller's message is for comparisons only. Any other token is a bad expression
        // wherever it stands.
        default: log_.abandon(is_relation(expression.token) ? refusal : message::bad_expression);
        }
        for (const auto& operand : expression.children)
            checked(operand, refusal);
        return expression;
    }

    static bool is_inverted_compound(const node& operand) {
        return operand.token == token::not_op && operand.children[0].children.size() > 1;
    }

    // Takes off one mark at most. A name under two marks is refused, because what remains under
    // the first is not an identifier.
    listed_signal listed_signal_of(const node& element, support::message_taking<"s"> refusal) {
        const bool marked =
            element.token == token::not_op || element.token == token::percent || element.token == token::caret;
        const auto& name = marked ? element.children[0] : element;
        if (name.token != token::identifier)
            log_.abandon(refusal, signal_name(name));
        return {declared(name), marked ? element.token : token::none};
    }

    std::vector<signal_value> values_of(const std::vector<listed_signal>& listed) {
        std::vector<signal_value> values;
        for (const auto& [named, mark] : listed) {
            // The signal is reported and left out, while the rest of the list still counts.
            if (mark == token::caret)
                log_.error(message::floating_value, named.name);
            else
                values.push_back({named, mark == token::none     ? field::high
                                         : mark == token::not_op ? field::low
                                                                 : field::open});
        }
        return values;
    }

    std::vector<signal_value> product_values(const node& product) {
        std::vector<listed_signal> listed;
        for (const node* factor : operands_of(product, token::and_op))
            listed.push_back(listed_signal_of(*factor, message::bad_branch));
        return values_of(listed);
    }

    output_statement output_values(const state_item& item) {
        output_statement outputs;
        // Without a default the list stays empty, and in take_outputs() the unconditional result
        // is then the default outputs alone.
        if (item.default_target())
            outputs.defaults = product_values(*item.default_target());
        for (const auto& branch : item.branches())
            outputs.branches.push_back(
                {checked(branch.children[0], message::bad_output_statement), product_values(branch.children[1])});
        return outputs;
    }

    /// Writes values into a code whose fields belong to `owners`, in the order in which those were first named.
    void fill(cube& code, std::vector<signal>& owners, const std::vector<signal_value>& values,
              std::string_view statement) {
        // Marks what this call has named. The code itself cannot tell, as it may already hold
        // defaults, which are there to be overwritten.
        cube named;
        for (const auto& [owner, value] : values) {
            const auto position =
                static_cast<std::size_t>(std::ranges::find(owners, owner.name, &signal::name) - owners.begin());
            // An unknown signal gets the position one past the end, so this is reached only when
            // the list is full, and before it grows beyond what a code can hold.
            if (position == cube::width)
                throw too_many_variables();
            if (position == owners.size())
                owners.push_back(owner);
            // The first value stands when a signal is named twice in one statement.
            if (named[position] != field::open)
                log_.error(message::signal_named_twice, owner.name, statement);
            else
                code.set(position, value);
            named.set(position, field::high);
        }
    }

    expansion& work_;
    machine& machine_;
    support::reporter& log_;
    bool default_has_signal_ = false;
    std::set<token> storages_seen_;
};

} // namespace

// Takes the section by value so that the indices can be folded in place. This must come first,
// since states and signals are looked up by their finished names.
void read_machine(expansion& work, tree::section states) {
    for (auto& item : states.items)
        fold_indices(item);
    intake(work).read(state_machine_of(states));
}

} // namespace zolt::expander
