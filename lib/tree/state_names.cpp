/*
 * Checks a state machine's statements name by name and refuses the first that stands where its
 * kind does not belong. machine_statement sends codes, transitions and outputs on to
 * state_statement and the operands of clauses to clause_signal or expression, while
 * condition_definition serves the items after CONDITIONS. Nodes are entered once, parent before
 * children and left to right, so a helper either enters its node or is handed the line by a caller
 * that has.
 */
#include "lib/tree/state_names.hpp"

#include "lib/tree/equation_names.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/name_walk.hpp"

#include <span>
#include <string>
#include <unordered_set>

namespace zolt::tree {
namespace {

/// A signal of a clause, perhaps inverted or unspecified.
void clause_signal(name_walk& walk, const node& tree) {
    const int line = walk.enter(tree);
    // Prefixes are peeled off one at a time by recursion, in any order and number, until the
    // identifier is reached. Unlike in a code or a guard, that identifier may name a group.
    if (tree.token == token::not_op || tree.token == token::percent)
        return clause_signal(walk, operand_of(tree, line));
    if (tree.token != token::identifier)
        refuse(line, "a clause names something that is no signal" + spelled(tree));
    walk.signal_names(tree, line, group_name::allowed);
}

/// `/name`, where only a signal may stand under the `/`.
void inverted_signal(name_walk& walk, const node& tree, int line) {
    const auto& name = operand_of(tree, line);
    const int name_line = walk.enter(name);
    if (name.token != token::identifier)
        refuse(name_line, "only a signal can be inverted here" + spelled(name));
    walk.signal_names(name, name_line, group_name::refused);
}

/// A product of signals, each perhaps inverted, and VCC or GND.
void pattern(name_walk& walk, const node& tree) {
    const int line = walk.enter(tree);
    // For A * /B the product is entered first, then A, then the inversion and the B below it. An
    // OR has no case here and ends in the refusal.
    switch (tree.token) {
    case token::and_op:
        for (const auto& each : tree.children)
            pattern(walk, each);
        return;
    case token::not_op: return inverted_signal(walk, tree, line);
    case token::identifier: return walk.signal_names(tree, line, group_name::refused);
    case token::vcc:
    case token::gnd: return refuse_operands(tree, line);
    default: break;
    }
    refuse(line, "a state's code or outputs hold something that is no signal" + spelled(tree));
}

/// What a transition or an output is taken on: a condition, a signal, VCC, GND or POWER_UP.
void guard(name_walk& walk, const node& tree) {
    const int line = walk.enter(tree);
    switch (tree.token) {
    case token::condition_name:
        // CONDITIONS come after the transitions in a section, so the known conditions must have
        // been gathered before this walk begins.
        for (const auto& index : tree.children)
            walk.literal_index(index);
        if (!walk.known().conditions.contains(signal_name(tree)))
            refuse(line, "the condition " + quoted(tree) + " is not defined");
        return;
    case token::identifier: return walk.signal_names(tree, line, group_name::refused);
    // Takes an identifier only, so a condition's name under a `/` is refused.
    case token::not_op: return inverted_signal(walk, tree, line);
    case token::vcc:
    case token::gnd:
    case token::power_up: return refuse_operands(tree, line);
    default: break;
    }
    refuse(line, "a transition or an output is taken on something that is no condition" + spelled(tree));
}

// For a subject that the caller has entered already, so that it is not entered twice. A state may
// carry literal indices, while POWER_UP and START_UP may have nothing below them. The states that
// transitions go to pass the same check.
void state_subject(name_walk& walk, const node& subject, int line) {
    if (subject.token == token::state_name) {
        for (const auto& index : subject.children)
            walk.literal_index(index);
        return;
    }
    if (subject.token != token::power_up && subject.token != token::start_up)
        refuse(line, "a state machine's statement is for something that is no state" + spelled(subject));
    refuse_operands(subject, line);
}

void state_subject(name_walk& walk, const node& subject) {
    state_subject(walk, subject, walk.enter(subject));
}

// The chain leans to the right: C -> T + D -> U +-> V is an or_op over the branch C -> T and a
// default_arrow, which in turn stands over the branch D -> U and the state V. The left part of
// either operator has to be a branch, so recursion on the right part alone reaches the rest of the
// chain.
void transitions(name_walk& walk, const node& tree) {
    const int line = walk.enter(tree);
    const auto& parts = tree.children;
    if (parts.size() != 2)
        refuse(line, "a transition needs a condition and a state" + spelled(tree));
    switch (tree.token) {
    case token::branch: guard(walk, parts[0]); return state_subject(walk, parts[1]);
    case token::or_op:
    case token::default_arrow:
        if (parts[0].token != token::branch)
            break;
        transitions(walk, parts[0]);
        if (tree.token == token::or_op)
            return transitions(walk, parts[1]);
        return state_subject(walk, parts[1]);
    default: break;
    }
    refuse(line, "this is no transition" + spelled(tree));
}

// Has the shape of transitions, with products of signals in place of target states. A right side
// without a condition goes straight to pattern, which enters the node itself, so this function may
// enter it only after that test. By the same path a chain may end in a product behind a plain `+`.
void outputs(name_walk& walk, const node& tree) {
    if (tree.token != token::branch && tree.token != token::or_op && tree.token != token::default_arrow)
        return pattern(walk, tree);
    const int line = walk.enter(tree);
    const auto& parts = tree.children;
    if (parts.size() != 2)
        refuse(line, "an output needs a condition and signals" + spelled(tree));
    if (tree.token == token::branch) {
        guard(walk, parts[0]);
        return pattern(walk, parts[1]);
    }
    if (parts[0].token != token::branch)
        refuse(line, "this is no output of a state" + spelled(tree));
    outputs(walk, parts[0]);
    if (tree.token == token::or_op)
        return outputs(walk, parts[1]);
    pattern(walk, parts[1]);
}

/// A state's code ("S = A * /B"), its transitions ("S := C -> T + ... +-> U") or its outputs ("S.OUTF = ...").
/// A machine's name that a tree written before hung below the statement before it may follow the two sides.
void state_statement(name_walk& walk, const node& item, std::unordered_set<std::string>& states_with_outputs) {
    const auto& subject = item.children[0];
    const int line = walk.enter(subject);
    if (subject.token == token::outf) {
        const auto& state = operand_of(subject, line);
        const int state_line = walk.enter(state);
        // The compiler would read "RUN.OUTF" of a signal RUN as the signal's
        if (state.token == token::state_name && walk.known().is_signal(signal_name(state)))
            refuse(state_line, "the state " + quoted(state) + " whose outputs these are has a signal's name");
        // The insertion both tests and records the name. POWER_UP and START_UP are not state names
        // and are not tracked.
        if (state.token == token::state_name && !states_with_outputs.insert(signal_name(state)).second)
            refuse(state_line, "the state " + quoted(state) + " has a second .OUTF, where the compiler joins them");
        state_subject(walk, state, state_line);
        outputs(walk, item.children[1]);
    } else {
        state_subject(walk, subject, line);
        if (item.token == token::registered)
            transitions(walk, item.children[1]);
        else
            pattern(walk, item.children[1]);
    }
    for (std::size_t i = 2; i < item.children.size(); ++i)
        machine_name(walk, item.children[i]);
}

/// DEFAULT_BRANCH and RECOVER name the state that they go to, and perhaps signals; false where no state follows.
bool goes_to_state(name_walk& walk, const node& item) {
    // An item without operands yields token::none and fails the test below just as a wrong operand
    // does. No operand has been entered by then, and the caller turns the false into its refusal.
    const auto goes_to = item.children.empty() ? token::none : item.children.front().token;
    if (goes_to != token::state_name && goes_to != token::hold_state && goes_to != token::next_state)
        return false; // which state it goes to is lost
    expression(walk, item.children.front(), place::state);
    for (std::size_t i = 1; i < item.children.size(); ++i)
        clause_signal(walk, item.children[i]);
    return true;
}

} // namespace

void machine_name(name_walk& walk, const node& name) {
    const int line = walk.enter(name);
    const auto& known = walk.known();
    if (known.is_signal(signal_name(name)) || known.groups.contains(signal_name(name)))
        refuse(line, "the machine " + quoted(name) + " has the name of a signal or a group");
    // A child that is no literal is a signal that stands beside the index, or directly below a
    // name without one.
    for (const auto& each : name.children) {
        if (!is_literal(each.token)) {
            clause_signal(walk, each);
            continue;
        }
        // The index, over the names when they stand two levels below the machine's name; a radix's digits first
        walk.enter(each);
        // The flag is used as the number of children to drop. A radix over its digits, D and HIT
        // leaves two names out of three children, so the digits are entered on their own below; a
        // plain number over D and HIT drops nothing.
        const auto names = std::span(each.children).subspan(is_radix(each.token) && !each.children.empty());
        if (names.size() < each.children.size())
            walk.enter(each.children.front());
        for (const auto& signal : names)
            clause_signal(walk, signal);
    }
}

void machine_statement(name_walk& walk, const node& item, std::unordered_set<std::string>& states_with_outputs) {
    const int line = walk.enter(item);
    // A case that accepts its statement returns; a break leads to the refusal at the end, shared
    // with the tokens that have no case.
    switch (item.token) {
    case token::mealy_machine:
    case token::moore_machine:
    case token::master_reset:
    case token::output_enable:
        if (item.children.empty())
            return;
        break;
    case token::clkf:
    case token::nclkf: // the clock is an expression of signals, as a condition is
        for (const auto& each : item.children)
            expression(walk, each, place::conditions);
        return;
    case token::default_output:
    case token::output_hold:
        for (const auto& each : item.children)
            clause_signal(walk, each);
        return;
    case token::default_branch:
    case token::recover:
        if (goes_to_state(walk, item))
            return;
        break;
    case token::equals:
    case token::registered: return state_statement(walk, item, states_with_outputs);
    case token::for_statement: // no stage reads it: the statement it made stands before it
        walk.skip_all(item.children);
        return;
    default: break;
    }
    refuse(line, "this is no statement of a state machine" + spelled(item));
}

void condition_definition(name_walk& walk, const node& item) {
    const int line = walk.enter(item);
    // The CONDITIONS keyword itself comes through here as an item and defines nothing.
    if (item.token == token::conditions && item.children.empty())
        return;
    // The token is tested first, so the children are read only for an `=`, which must have both
    // its sides.
    if (item.token != token::equals || item.children[0].token != token::condition_name)
        refuse(line, "this is no condition that CONDITIONS define" + spelled(item));
    walk.enter(item.children[0]);
    for (const auto& index : item.children[0].children)
        walk.literal_index(index);
    right_side(walk, item.children[1], place::conditions);
}

} // namespace zolt::tree
