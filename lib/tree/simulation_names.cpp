#include "lib/tree/simulation_names.hpp"

#include "lib/tree/equation_names.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/name_walk.hpp"

namespace zolt::tree {
namespace {

/// What the operands of a simulation statement may be besides signals.
struct operand_kinds {
    bool tests = false;       ///< "A, B = 2"
    bool unspecified = false; ///< "%A"
    bool floating = false;    ///< "^A"
    bool supplies = false;    ///< VCC and GND
};

operand_kinds operand_kinds_of(token statement) {
    switch (statement) {
    case token::setf: return {.tests = true, .unspecified = true};
    case token::clockf:
    case token::preload: return {.tests = true};
    case token::check:
    case token::checkq: return {.tests = true, .unspecified = true, .floating = true};
    case token::testf: return {.unspecified = true, .floating = true};
    case token::prldf: return {.unspecified = true};
    case token::trace_on:
    case token::trace_off: return {.supplies = true};
    default: return {};
    }
}

/// zoltbpp spells a group out into its members among the signals of a statement, but not in a condition.
void simulation_name(name_walk& walk, const node& name, int line) {
    if (name.token == token::identifier)
        return walk.signal_names(
            name, line, walk.copied_as_written() || !walk.flattened() ? group_name::allowed : group_name::refused);
    for (const auto& index : name.children)
        walk.literal_index(index);
    const bool is_state = name.token == token::state_name;
    if (!(is_state ? walk.known().states : walk.known().conditions).contains(signal_name(name)))
        refuse(line,
               std::string(is_state ? "the state " : "the condition ") + quoted(name) + " is not one of the block's");
}

/// An operand of SETF, CHECK and their kin: a signal, a test of signals against a number, or one of a few
/// prefixes. Only a trace may name VCC or GND.
void stimulus(name_walk& walk, const node& operand, operand_kinds takes) {
    const int line = walk.enter(operand);
    const auto& parts = operand.children;
    const operand_kinds names_only{.unspecified = takes.unspecified, .floating = takes.floating};
    switch (operand.token) {
    case token::identifier:
    case token::state_name:
    case token::condition_name: return simulation_name(walk, operand, line);
    case token::vcc:
    case token::gnd:
        if (takes.supplies)
            return refuse_operands(operand, line);
        break;
    case token::not_op: return stimulus(walk, operand_of(operand, line), takes);
    case token::percent:
    case token::caret:
        if (!(operand.token == token::percent ? takes.unspecified : takes.floating))
            break;
        return stimulus(walk, operand_of(operand, line), {});
    case token::comma:
        for (const auto& each : parts)
            stimulus(walk, each, names_only);
        return;
    case token::equals:
        if (!takes.tests)
            break;
        named_once(parts[0], line);
        stimulus(walk, parts[0], names_only);
        return walk.number(parts[1]);
    default: break;
    }
    refuse(line, "this cannot stand among the signals of a simulation statement" + spelled(operand));
}

/// The name under any '/' of the left side of a test.
const node& uninverted(const node& side) {
    const node* name = &side;
    while (name->token == token::not_op && name->children.size() == 1)
        name = &name->children.front();
    return *name;
}

/// One signal has the level 0 or 1, and the compiler compares it with nothing else: "A = 2" would never hold.
void refuse_level_compared_with(const known_names& known, const node& left, const node& right, int line) {
    const auto& name = uninverted(left);
    const auto value = literal_value(right);
    if (name.token == token::identifier && name.children.empty() && !split_element_name(name.text) &&
        known.is_signal(name.text) && value && *value > 1)
        refuse(line,
               "the signal " + quoted(name) + " is compared with " + std::to_string(*value) + ", which is no level");
}

/// A FOR variable on the left of a test, perhaps under a '/', which the compiler takes and the simulator passes
/// over: "/I = 2" is "I = 2".
bool is_compared_variable(const name_walk& walk, const node& side) {
    return walk.is_loop_variable(side) ||
           (side.token == token::not_op && side.children.size() == 1 && walk.is_loop_variable(side.children.front()));
}

/// A name of one letter that nothing declares may be a group that zoltbpp left behind, which the compiler lets a
/// test compare with a number. But inside a FOR whose body never uses the FOR's variable it is that variable,
/// renamed at the head or in the test, and the simulator would never take the branch.
void refuse_stray_variable(const name_walk& walk, const node& left, int line) {
    if (walk.idle_loops() == 0 || !walk.flattened())
        return;
    const auto& name = uninverted(left);
    if (name.token != token::identifier || !name.children.empty() || !is_group_left_behind(name.text) ||
        walk.known().is_signal(name.text) || walk.known().groups.contains(name.text))
        return;
    refuse(line, quoted(name) +
                     " is compared with a number, but is no variable of a FOR around it, and a FOR around it "
                     "never uses its own");
}

/// "A, B = 2", "I = 2" or "2 = 2" as the condition of an IF or a WHILE.
void test(name_walk& walk, const node& condition) {
    const int line = walk.enter(condition);
    const auto& left = condition.children[0];
    named_once(left, line);
    const bool compares_variable = is_compared_variable(walk, left);
    if (is_literal(left.token))
        walk.number(left);
    else if (compares_variable)
        walk.skip(left);
    else {
        refuse_stray_variable(walk, left, walk.line_ahead(line));
        stimulus(walk, left, {});
    }
    walk.quantity(condition.children[1]);
    if (!is_literal(left.token) && !compares_variable)
        refuse_level_compared_with(walk.known(), left, condition.children[1], line);
}

/// The condition of an IF or a WHILE: an expression, a test, or a comparison of numbers and FOR variables.
void inquiry(name_walk& walk, const node& condition) {
    if (is_relation(condition.token) && condition.token != token::equals) {
        walk.enter(condition);
        for (const auto& each : condition.children)
            walk.quantity(each);
        return;
    }
    if (condition.token != token::equals)
        return expression(walk, condition, place::simulation);
    test(walk, condition);
}

/// Where a name stands in a FOR's body: in an index, or in an IF's or a WHILE's condition, it is read as a value.
enum class standing { among_signals, read_as_value };

/// Whether a FOR's body reads its variable. Among the signals of a statement the name is a signal's, which the
/// variable may hide.
bool reads_variable(const node& tree, const std::string& name, standing where) {
    if (tree.token == token::identifier && tree.text == name && where == standing::read_as_value)
        return true;
    const bool is_test = tree.token == token::if_statement || tree.token == token::while_statement;
    for (std::size_t i = 0; i < tree.children.size(); ++i) {
        const bool read = where == standing::read_as_value || tree.token == token::identifier || (is_test && i == 0);
        if (reads_variable(tree.children[i], name, read ? standing::read_as_value : standing::among_signals))
            return true;
    }
    return false;
}

void simulation_loop(name_walk& walk, const node& statement) {
    walk.loop_head(statement.children[0]);
    const int idle =
        reads_variable(statement.children[1], walk.innermost_loop_variable(), standing::among_signals) ? 0 : 1;
    walk.add_idle_loops(idle);
    simulation_statement(walk, statement.children[1]);
    walk.add_idle_loops(-idle);
    walk.leave_loop();
}

} // namespace

void simulation_statement(name_walk& walk, const node& statement) {
    walk.enter(statement);
    const auto& parts = statement.children;
    switch (statement.token) {
    case token::statement_group:
        for (const auto& each : parts)
            simulation_statement(walk, each);
        return;
    case token::if_statement:
    case token::while_statement:
        walk.set_copied_as_written(true);
        inquiry(walk, parts[0]);
        walk.set_copied_as_written(false);
        for (std::size_t i = 1; i < parts.size(); ++i)
            simulation_statement(walk, parts[i]);
        return;
    case token::for_statement: return simulation_loop(walk, statement);
    default: break;
    }
    // A PRELOAD may have no signal: the expander writes a state of a machine that has no state bits so.
    const auto takes = operand_kinds_of(statement.token);
    for (const auto& each : parts)
        stimulus(walk, each, takes);
}

} // namespace zolt::tree
