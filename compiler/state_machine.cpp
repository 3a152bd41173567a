/*
 * Translates the statements of a state machine into the heading and items of a tree section, and
 * tracks the states and conditions they mention. add_statement splits them by shape; loop bodies
 * and statements behind clauses come back to it. part walks the branches of an equation and passes
 * names to state and condition, which record them through note as defined, used or only named.
 * add_condition records definitions in the same way. end_section reads what was recorded, so it
 * must come after the statements.
 */
#include "compiler/state_machine.hpp"

#include "compiler/devices.hpp"

#include <optional>
#include <utility>

namespace zolt::compiler {
namespace {

bool joins_branches(const syntax_node& node) {
    return node.is(form::operation, token::or_op) || node.is(form::operation, token::default_arrow);
}

// A right side at child 0 means that nothing stood left of the operator; a suffix without children
// has no name in front of it.
bool lacks_state_name(const syntax_node& statement) {
    return statement.shape == form::state_equation &&
           (statement[0].shape == form::right_side ||
            (statement[0].shape == form::suffix && statement[0].children.empty()));
}

/// One warning for the names, or several when they are many.
void report_states(const std::vector<std::string>& names, support::message_taking<"s"> warning, diagnostics& log) {
    constexpr std::size_t longest_list = 100;
    std::string list;
    for (const auto& name : names) {
        // The list goes out before a name that would take it past the limit, and exchange leaves
        // it empty for that name. A single name longer than the limit still goes out, alone.
        if (!list.empty() && list.size() + name.size() > longest_list)
            log.warning_now(warning, std::exchange(list, {}));
        list += "\n          " + name;
    }
    if (!list.empty())
        log.warning_now(warning, list);
}

} // namespace

state_machine::state_machine(context& shared, int device_code)
    : shared_(shared), device_code_(device_code), operands_(shared, expressions::place::state_statement) {}

// Takes the statement by value because clauses and loop bodies are moved out of it.
void state_machine::add_statement(syntax_node statement, tree::section& section) {
    shared_.flags.mark_pending(tree::stage::expand);
    if (statement.shape == form::clauses) {
        add_clauses(std::move(statement), section);
    } else if (statement.shape == form::state_equation) {
        section.items.push_back(equation(statement));
    } else if (statement.code == token::for_statement) {
        // The body cannot use the variable, so it says the same on every pass and is written once, with the loop
        // after it, on its own and without effect.
        const open_loop loop(statement, loops_, shared_.log);
        // Built while the loop is open, and before the next line moves the body out of the
        // statement.
        auto head = loop_head(statement, operands_, shared_);
        add_statement(std::move(statement.children.back()), section);
        section.items.push_back(tree::make_node(token::for_statement, std::move(head)));
    } else if (statement.code == token::otherwise) {
        part(statement[0]); // checked, and without effect
    } else {
        section.items.push_back({statement.code, {}, operands_.values(statement.children)});
    }
}

void state_machine::add_clauses(syntax_node statement, tree::section& section) {
    auto& clauses = statement.children;
    std::optional<syntax_node> follower;
    // A last child that is not a clause is a statement that follows the clauses.
    if (clauses.back().shape != form::clause) {
        follower = std::move(clauses.back());
        clauses.pop_back();
        // Must run before the clauses are added: it takes a name from the last clause, which would
        // otherwise be written there as a signal. With no name to spare the equation is dropped,
        // and the clauses still go in.
        if (lacks_state_name(*follower) && !give_back_state_name(clauses.back(), *follower))
            follower.reset();
    }
    for (const auto& clause : clauses)
        add_clause(clause, section);
    if (follower)
        add_statement(std::move(*follower), section);
}

/// Moves the last name of a clause to the equation that it begins. False when the clause has none to spare.
bool state_machine::give_back_state_name(syntax_node& clause, syntax_node& equation) {
    auto& names = clause.children;
    if (!names.empty() && names.back().shape == form::prefix) {
        // The name after % is still taken as the state, so that the statement is checked and its names counted.
        shared_.log.error(message::missing_state_name, names.back().at, tree::keyword_of(token::percent));
        // Goes through a temporary, because the child belongs to the node that it replaces.
        auto name = std::move(names.back()[0]);
        names.back() = std::move(name);
    }
    // A state that the clause itself needs cannot be given away, nor can a keyword.
    if (names.empty() || names.back().shape == form::state_name || names.back().shape == form::word) {
        shared_.log.error(message::missing_state_name, equation.at, tree::keyword_of(equation[0].code));
        return false;
    }
    syntax_node subject{.shape = form::state_name, .at = names.back().at};
    subject.children.push_back(std::move(names.back()));
    names.pop_back();
    // Put in front, the state becomes child 0 and pushes the right side to child 1, where equation
    // expects it. With a suffix it goes inside that suffix. When the last clause ends in A, S1, A
    // stays and S1 begins the equation.
    auto& parts = equation[0].shape == form::suffix ? equation.children.front().children : equation.children;
    parts.insert(parts.begin(), std::move(subject));
    return true;
}

void state_machine::add_clause(const syntax_node& clause, tree::section& section) {
    const bool is_machine_name = clause.code == token::state_name;
    // These clauses have their state or machine name in child 0, so their signals start at child
    // 1; those of other clauses start at 0.
    const bool takes_state = is_machine_name || clause.code == token::default_branch || clause.code == token::recover;

    // The signals after a state hang under that state.
    auto owner = tree::leaf(clause.code);
    if (takes_state)
        owner = is_machine_name ? machine_name(clause[0][0]) : part(clause[0], mention::only_named);
    for (const auto& signal : clause.from(takes_state ? 1 : 0))
        add_clause_signal(signal, owner.children);

    // A machine's owner is already a state_name node with the signals beneath it. Another state
    // gets wrapped in a node of the clause's code, and a clause without a state is that node
    // itself.
    if (is_machine_name)
        section.heading.push_back(std::move(owner));
    else
        section.items.push_back(takes_state ? tree::make_node(clause.code, std::move(owner)) : std::move(owner));
}

void state_machine::add_clause_signal(const syntax_node& node, std::vector<tree::node>& list) {
    const bool is_unspecified = node.shape == form::prefix;
    const reference signal(is_unspecified ? node[0] : node, shared_);
    if (!signal.check_constant_index())
        return;
    // Only a plain name may stand for a group; an indexed one needs a declared vector with these
    // elements.
    if (signal.is_indexed())
        signal.check_elements();
    else if (!signal.is_declared() && !shared_.known.groups.contains(signal.name()))
        shared_.log.error(message::undeclared_name, signal.name_at(), signal.name());

    // Names arrive here without their inversion, so it is put back around each one.
    const auto add = [&](tree::node name) {
        list.push_back(is_unspecified ? tree::make_node(token::percent, std::move(name))
                                      : inverted_if(signal.inverted(), std::move(name)));
    };
    // An index list is written out: /Q[1, 0] adds two entries, each inverted.
    if (!signal.has_index_list())
        return add(signal.to_node());
    for (auto& name : signal.element_names())
        add(tree::identifier(std::move(name)));
}

tree::node state_machine::machine_name(const syntax_node& node) {
    const reference name(node, shared_);
    check_single(name);
    if (name.inverted())
        shared_.log.error(message::inverted_state_or_condition, name.name_at(), name.name());
    // The name is inserted only when no signal or group has it. A failed insert means that a
    // machine of that name exists already.
    if (name.is_declared() || shared_.known.groups.contains(name.name()))
        shared_.log.error(message::signal_as_machine, name.name_at(), name.name());
    else if (!shared_.known.machines.insert(name.name()).second)
        shared_.log.error(message::second_machine, name.name_at(), name.name());
    return name.to_node(token::state_name);
}

tree::node state_machine::equation(const syntax_node& statement) {
    const auto& right = statement[1];
    if (statement[0].is(form::word, token::start_up) && device_code_ != device_code::with_free_start_up)
        check_start_up(right[0]);
    // In its own statement, so that the subject is recorded before the names on the right side.
    auto subject = part(statement[0]);
    return tree::make_node(right.code, std::move(subject), part(right[0]));
}

// Branches are walked in depth, each side again by part, until a state, a condition or a plain
// expression is left. Plain expressions go to operands_ and are not noted here.
tree::node state_machine::part(const syntax_node& node, mention how) {
    if (node.shape == form::state_name)
        return state(node[0], how);
    if (node.shape == form::condition_name)
        return condition(node[0]);
    // An output equation is what defines a state, so the name before the suffix is noted as a
    // definition, whatever how says.
    if (node.shape == form::suffix)
        return tree::make_node(token::outf, part(node[0], mention::definition));
    if (!joins_branches(node) && !node.is(form::operation, token::branch))
        return operands_.value(node);
    auto left = part(node[0]);
    return tree::make_node(node.code, std::move(left), part(node[1]));
}

void state_machine::check_start_up(const syntax_node& branches) const {
    // Looks at the leftmost leaf alone, so power_up has to come first among the branches.
    if (!branches.first_leaf().is(form::word, token::power_up))
        shared_.log.error(message::start_up_without_power_up, branches.at);
}

tree::node state_machine::state(const syntax_node& node, mention how) {
    const reference name(node, shared_);
    // A range or a computed index is reported by check_single and the name is not noted, but a
    // node is returned all the same.
    if (check_single(name))
        note(name, how, shared_.known.states, message::signal_as_state, message::second_state_output);
    if (name.inverted())
        shared_.log.error(message::inverted_state_or_condition, name.name_at(), name.name());
    return name.to_node(token::state_name);
}

tree::node state_machine::condition(const syntax_node& node) {
    const reference name(node, shared_);
    if (check_single(name))
        note(name, mention::use, shared_.known.conditions, message::signal_as_condition, message::second_condition);
    // A declared signal may serve as a condition; it stays an identifier and may be inverted. An
    // undeclared name is taken as a condition, for which inversion is an error.
    if (name.is_declared())
        return inverted_if(name.inverted(), name.to_node());
    if (name.inverted())
        shared_.log.error(message::inverted_state_or_condition, name.name_at(), name.name());
    return name.to_node(token::condition_name);
}

bool state_machine::check_single(const reference& name) const {
    if (name.has_index_list())
        shared_.log.error(message::range_not_allowed, name.at());
    // The && keeps a name with an index list from getting a second message about its index.
    return !name.has_index_list() && name.check_constant_index();
}

void state_machine::note(const reference& name, mention how, mentioned_names& table,
                         support::message_taking<"s"> if_signal, support::message_taking<"s"> if_second) {
    // Signals stay out of the table. Using one is fine here, but defining or only naming one is an
    // error.
    if (name.is_declared()) {
        if (how != mention::use)
            shared_.log.error(if_signal, name.name_at(), name.name());
        return;
    }
    if (!name.name_at().is_in_source())
        return; // made up by a repair
    // add_condition can pass a vector, and each element gets an entry of its own, so C[0] and C[1]
    // are tracked apart.
    for (const auto& element : name.is_indexed() ? name.element_names() : std::vector{name.name()}) {
        auto& entry = table[element];
        // The lookup above adds an entry with both flags false, and a name that is only_named
        // leaves them so. A second definition finds the flag already set and is reported.
        if (how == mention::definition && std::exchange(entry.defined, true))
            shared_.log.error(if_second, name.name_at(), element);
        entry.used |= how == mention::use;
    }
}

void state_machine::add_condition(const syntax_node& definition, tree::section& section) {
    const reference name(definition[0][0], shared_);
    if (name.check_constant_index())
        note(name, mention::definition, shared_.known.conditions, message::signal_as_condition,
             message::second_condition);
    // For a declared signal, note has the error to report.
    if (name.inverted() && !name.is_declared())
        shared_.log.error(message::inverted_state_or_condition, name.name_at(), name.name());

    // A vector of conditions stays one statement, its name over the index list; each element means the whole right
    // side.
    auto meaning = expressions(shared_, expressions::place::condition_definition).value(definition[1]);
    section.items.push_back(tree::make_node(token::equals, name.to_node(token::condition_name), std::move(meaning)));
}

void state_machine::end_section(bool has_conditions) const {
    if (!has_conditions) {
        std::vector<std::string> without_outputs, unused;
        // A state without outputs goes to the first list, used or not; one with outputs that is
        // not used goes to the second. So a state with neither is reported once.
        for (const auto& [name, defined, used] : shared_.known.states.entries())
            if (!defined || !used)
                (defined ? unused : without_outputs).push_back(name);
        report_states(without_outputs, message::states_without_outputs, shared_.log);
        report_states(unused, message::unused_states, shared_.log);
    }
    for (const auto& [name, defined, used] : shared_.known.conditions.entries()) {
        // A condition without a definition is an error, where a state without outputs gets a
        // warning, and it is not reported as unused as well.
        if (!defined)
            shared_.log.error_now(message::undefined_condition, name);
        else if (!used)
            shared_.log.warning_now(message::unused_condition, name);
    }
}

} // namespace zolt::compiler
