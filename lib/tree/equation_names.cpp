#include "lib/tree/equation_names.hpp"

#include "lib/tree/indices.hpp"
#include "lib/tree/name_walk.hpp"

#include <cassert>

namespace zolt::tree {
namespace {

void selector(name_walk& walk, const node& list) {
    const int line = walk.enter(list);
    if (list.token == token::comma) {
        for (const auto& each : list.children)
            selector(walk, each);
        return;
    }
    const auto& name = list.token == token::not_op ? operand_of(list, line) : list;
    if (&name != &list)
        walk.enter(name);
    if (name.token != token::identifier)
        refuse(line, "a CASE selects on something that is no signal" + spelled(name));
    walk.computed_signal(name, line);
}

void case_statement(name_walk& walk, const node& statement) {
    named_once(statement.children[0], walk.line_ahead(0));
    selector(walk, statement.children[0]);
    const auto& alternatives = statement.children[1];
    walk.enter(alternatives);
    for (std::size_t i = 0; i < alternatives.children.size(); ++i) {
        if (i % 2 != 0) {
            equation(walk, alternatives.children[i]);
            continue;
        }
        const auto& label = alternatives.children[i];
        if (label.token == token::otherwise)
            refuse_operands(label, walk.enter(label));
        else
            walk.literal_index(label);
    }
}

void equation_loop(name_walk& walk, const node& statement) {
    walk.loop_head(statement.children[0]);
    equation(walk, statement.children[1]);
    walk.leave_loop();
}

/// The name that the left side of an equation assigns, under its '/' and its suffix.
struct assigned_name {
    const node& name;
    token suffix;
    int line; ///< the name's own
};

assigned_name assigned_of(name_walk& walk, const node& side, int line) {
    int name_line = line;
    const node* subject = &side;
    if (side.token == token::not_op) {
        subject = &operand_of(side, line);
        name_line = walk.enter(*subject);
    }
    const token suffix = is_target_suffix(subject->token) ? subject->token : token::none;
    if (suffix == token::d_input) // the language has none: a register's D input is its own assignment
        refuse(line, "\".D\" is no suffix that the compiler writes");
    if (suffix != token::none) {
        subject = &operand_of(*subject, line);
        name_line = walk.enter(*subject);
    }
    if (subject->token != token::identifier)
        refuse(line, "an equation assigns something that is no signal" + spelled(*subject));
    return {*subject, suffix, name_line};
}

/// A group is assigned only before the post-processor gives each of its members an equation of its own.
void group_target(const name_walk& walk, const assigned_name& assigned, token assignment, int statement_line) {
    const auto& group = assigned.name;
    if (walk.flattened())
        refuse(assigned.line, "the group " + quoted(group) +
                                  " is assigned, but zoltbpp has given each of its members an equation of its own");
    // As for a signal, the compiler writes "=" for a control whatever the source says
    if (is_control_suffix(assigned.suffix) && assignment != token::equals)
        refuse(statement_line, "\"" + std::string(keyword_of(assignment)) + "\" cannot assign \"" + group.text +
                                   std::string(keyword_of(assigned.suffix)) + "\", which takes \"=\"");
}

/// As the stages write it. The compiler assigns a register's input with ":=" whatever the declaration says, a
/// control of a cell with "=", and a name as its declaration stores it. The post-processor then gives every
/// equation but a control's and a .T's the storage that its signal is declared with, register inputs included:
/// so a register input takes ":=" or its signal's declared storage. An element that stands over its index keeps
/// what the source wrote until the post-processor flattens it. The minimiser writes the equations of a pair for
/// both of its signals, so a signal of a pair also takes what its partner's declaration, or its partner's
/// equation where that declares nothing, gives.
void check_storage(const known_names& known, const node& name, token suffix, token assignment, int line) {
    if (suffix == token::prld || suffix == token::t_input)
        return;
    const auto declared = known.signals.find(name.text);
    const token storage = name.children.empty() && declared != known.signals.end() ? declared->second : token::none;
    const auto partner = name.children.empty() ? known.partner_storage.find(name.text) : known.partner_storage.end();
    const bool partner_gives =
        partner != known.partner_storage.end() && !is_control_suffix(suffix) &&
        (partner->second == assignment || (partner->second == token::none && suffix == token::none));
    token wanted = storage;
    if (is_control_suffix(suffix))
        wanted = token::equals;
    else if ((is_register_input(suffix) && assignment == token::registered) || partner_gives)
        return;
    else if (is_register_input(suffix) && storage == token::none)
        wanted = token::registered;
    if (wanted != token::none && wanted != assignment)
        refuse(line, "\"" + std::string(keyword_of(assignment)) + "\" cannot assign \"" + signal_name(name) +
                         (suffix == token::none ? "" : std::string(keyword_of(suffix))) + "\", which takes \"" +
                         std::string(keyword_of(wanted)) + "\"");
}

/// The left side of an equation, and what its operator says of the storage.
void target(name_walk& walk, const node& side, token assignment, int statement_line) {
    const int line = walk.enter(side);
    const auto assigned = assigned_of(walk, side, line);
    const auto& name = assigned.name;
    if (assigned.suffix == token::setup) { // one of the device's own macros, whose names only the device table knows
        if (!name.children.empty() || split_element_name(name.text))
            refuse(line, quoted(name) + " has an index, which no macro of a device has");
        return;
    }
    if (name.children.empty() && walk.known().groups.contains(name.text))
        return group_target(walk, assigned, assignment, statement_line);
    // The compiler takes an index that a FOR variable computes only on a target with a suffix
    if (assigned.suffix == token::none)
        walk.signal_names(name, line, group_name::refused);
    else
        walk.computed_signal(name, line);
    check_storage(walk.known(), name, assigned.suffix, assignment, statement_line);
}

void read_name(name_walk& walk, const node& name, int line, place where) {
    if (where == place::equations)
        return walk.computed_signal(name, line);
    // A group may be assigned, and a SIMULATION section may name one, but no expression reads it
    walk.signal_names(name, line, where == place::simulation ? group_name::allowed : group_name::refused);
}

/// {Q.T}, a target that is read.
void braces(name_walk& walk, const node& inside, place where) {
    const int line = walk.enter(inside);
    const node* subject = &inside;
    if (subject->token == token::not_op) {
        subject = &operand_of(*subject, line);
        walk.enter(*subject);
    }
    if (is_target_suffix(subject->token)) {
        subject = &operand_of(*subject, line);
        walk.enter(*subject);
    }
    if (subject->token != token::identifier)
        refuse(line, "braces hold something that is no signal" + spelled(*subject));
    read_name(walk, *subject, line, where);
}

/// A register input that is read, as braces held it once the post-processor has taken them away; false where no
/// signal stands under it.
bool read_input(name_walk& walk, const node& tree, int line, place where) {
    const auto& name = operand_of(tree, line);
    const int name_line = walk.enter(name);
    if (name.token != token::identifier)
        return false;
    read_name(walk, name, name_line, where);
    return true;
}

/// A state or a condition, which a STATE or a SIMULATION section may read.
void machine_reference(name_walk& walk, const node& tree, int line, place where) {
    if (tree.token == token::state_name) {
        walk.skip_all(tree.children); // a state's index
        if (where == place::simulation && !walk.known().states.contains(signal_name(tree)))
            refuse(line, "the state " + quoted(tree) + " is not one of the block's");
        return;
    }
    for (const auto& index : tree.children)
        walk.literal_index(index);
    if (!walk.known().conditions.contains(signal_name(tree)))
        refuse(line, "the condition " + quoted(tree) + " is not defined");
}

/// "A, B" of "A, B = 2".
void tested_signals(name_walk& walk, const node& list, place where) {
    if (list.token != token::comma)
        return expression(walk, list, where);
    walk.enter(list);
    for (const auto& each : list.children)
        tested_signals(walk, each, where);
}

constexpr bool is_logic_operator(token kind) {
    return kind == token::not_op || kind == token::or_op || kind == token::and_op || kind == token::xor_op ||
           kind == token::xnor_op;
}

/// What only the transitions and outputs of a state machine hold.
constexpr bool is_machine_operator(token kind) {
    return kind == token::power_up || kind == token::start_up || kind == token::hold_state ||
           kind == token::next_state || kind == token::branch || kind == token::default_arrow || kind == token::outf ||
           kind == token::percent;
}

} // namespace

void equation(name_walk& walk, const node& statement) {
    if (is_minimize_mark(statement.token))
        return;
    const int line = walk.enter(statement);
    const auto& parts = statement.children;
    switch (statement.token) {
    case token::statement_group:
        for (const auto& each : parts)
            equation(walk, each);
        return;
    case token::if_statement:
        expression(walk, parts[0], place::equations);
        for (std::size_t i = 1; i < parts.size(); ++i)
            equation(walk, parts[i]);
        return;
    case token::case_statement: return case_statement(walk, statement);
    case token::for_statement: return equation_loop(walk, statement);
    case token::shift_assignment: refuse(line, "\"<<\" is no assignment that a design can hold");
    default: break;
    }
    assert(is_assignment(statement.token));
    target(walk, parts[0], statement.token, line);
    right_side(walk, parts[1], place::equations);
}

void expression(name_walk& walk, const node& tree, place where) {
    const int line = walk.enter(tree);
    const auto kind = tree.token;
    const bool in_machine = where == place::state || where == place::simulation;
    if (kind == token::identifier)
        return read_name(walk, tree, line, where);
    if ((kind == token::state_name || kind == token::condition_name) && in_machine)
        return machine_reference(walk, tree, line, where);
    if (is_supply(kind) && tree.children.empty())
        return;
    if (is_logic_operator(kind) || (is_machine_operator(kind) && where == place::state)) {
        for (const auto& each : tree.children)
            expression(walk, each, where);
        return;
    }
    if (kind == token::open_brace)
        return braces(walk, operand_of(tree, line), where);
    if (is_register_input(kind) && kind != token::d_input && read_input(walk, tree, line, where))
        return;
    if (kind == token::equals) { // a test of signals against a number
        named_once(tree.children[0], line);
        tested_signals(walk, tree.children[0], where);
        return walk.number(tree.children[1]);
    }
    refuse(line, "this cannot stand in an expression" + spelled(tree));
}

void right_side(name_walk& walk, const node& tree, place where) {
    if (is_literal(tree.token))
        return walk.number(tree);
    expression(walk, tree, where);
}

} // namespace zolt::tree
