#include "lib/tree/names.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/result.hpp"

#include <algorithm>
#include <cassert>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zolt::tree {
namespace {

/// What the block declares and defines, by the names that its sections spell.
struct known_names {
    std::unordered_map<std::string, token> signals; ///< with the storage that their declaration gives them
    std::unordered_set<std::string> vectors;        ///< of which some element is a signal
    std::unordered_set<std::string> groups;
    std::unordered_set<std::string> states;     ///< every name that a STATE section gives a state
    std::unordered_set<std::string> conditions; ///< the elements that CONDITIONS define
    /// Each signal of a pair, with the storage that its partner's declaration gives, or none.
    std::unordered_map<std::string, token> partner_storage;

    void add_signal(const std::string& name, token storage = token::none) {
        signals.emplace(name, storage);
        if (const auto element = split_element_name(name))
            vectors.emplace(element->vector);
    }
    bool is_signal(const std::string& name) const { return signals.contains(name); }

    /// The two halves of a pair are one macrocell, and the minimiser gives each the equations of the other.
    void add_pair(const std::string& name, const std::string& partner) {
        const auto storage_of = [&](const std::string& signal) {
            const auto found = signals.find(signal);
            return found == signals.end() ? token::none : found->second;
        };
        partner_storage.emplace(name, storage_of(partner));
        partner_storage.emplace(partner, storage_of(name));
    }
};

void add_states_of(const node& tree, known_names& known) {
    if (tree.token == token::state_name)
        known.states.insert(signal_name(tree));
    for (const auto& child : tree.children)
        add_states_of(child, known);
}

void add_conditions_of(const section& states, known_names& known) {
    const auto heading = std::ranges::find(states.items, token::conditions, &node::token);
    for (auto item = heading; item != states.items.end(); ++item) {
        if (item->token != token::equals || item->children.empty())
            continue;
        const auto& name = item->children.front();
        known.conditions.insert(name.text);
        for (const auto& element : element_names(name).value_or(std::vector<std::string>()))
            known.conditions.insert(element);
    }
}

known_names names_of(const block& owner) {
    known_names known;
    for (const auto* list : {&owner.positions, &owner.floating_pins, &owner.floating_nodes})
        for (const auto& declared : *list)
            if (declared.is_signal())
                known.add_signal(declared.name, declared.storage);
    for (const auto* list : {&owner.positions, &owner.floating_pins, &owner.floating_nodes})
        for (const auto& declared : *list)
            if (declared.is_signal() && !declared.pair.empty())
                known.add_pair(declared.name, declared.pair);
    // A MACREF's instance is a signal, and so is each argument, which the MACREF may be the first to name.
    for (const auto& use : owner.macrefs) {
        known.add_signal(use.instance);
        for (const auto& argument : use.arguments)
            if (argument.token == token::identifier)
                known.add_signal(signal_name(argument));
    }
    for (const auto& each : owner.groups)
        known.groups.insert(each.name);
    for (const auto& part : owner.sections) {
        if (part.kind != token::state)
            continue;
        for (const auto& item : part.items)
            add_states_of(item, known);
        add_conditions_of(part, known);
    }
    return known;
}

/// Where an expression stands, which decides what its names may be.
enum class place { equations, state, conditions, simulation };

/// Walks a part's nodes in the order of their lines, so that each check can name the line of what it refuses.
class walk {
public:
    walk(const known_names& known, const std::vector<int>& lines, bool flattened)
        : known_(known), lines_(lines), flattened_(flattened) {}

    void section_items(const section& part) {
        ++next_; // the section's own line
        copied_as_written_ = part.kind == token::state;
        if (!part.heading.empty() && part.heading.front().token != token::state_name)
            refuse(lines_.at(1),
                   "a STATE section is named with something that is no machine's name" + spelled(part.heading.front()));
        for (const auto& name : part.heading)
            machine_name(name);
        bool defining = false;
        for (const auto& item : part.items) {
            defining |= item.token == token::conditions;
            switch (part.kind) {
            case token::equations: equation(item); break;
            case token::state: defining ? condition_definition(item) : state_item(item); break;
            case token::simulation: simulation_statement(item); break;
            default: skip(item); // an empty section, which holds nothing
            }
        }
        done();
    }

    /// `earlier` are the groups before it, which alone it may hold.
    void group_members(const group& part, std::span<const group> earlier) {
        const int name_line = lines_[next_++];
        if (split_element_name(part.name) || part.name.empty())
            refuse(name_line, "a group's name holds no index");
        // The compiler names no group as a signal. A group of one letter may share a signal's: it is a block's
        // group, whose prefix the way through a PLA file loses
        if (part.name.size() > 1 && known_.is_signal(part.name))
            refuse(name_line, "the group " + part.name + " has a signal's name");
        node members = tree::leaf(token::comma);
        members.children = part.members;
        named_once(members, name_line);
        for (const auto& member : part.members) {
            const int line = enter(member);
            const bool is_earlier_group =
                member.children.empty() && std::ranges::find(earlier, member.text, &group::name) != earlier.end();
            if (member.token == token::identifier && is_earlier_group)
                continue;
            if (member.token == token::identifier)
                signal_names(member, line, false);
            else if (!is_supply(member.token) || !member.children.empty())
                refuse(line, "a group holds something that is no signal" + spelled(member));
        }
        done();
    }

private:
    /// Only an EQUATIONS section moves its MINIMIZE marks to the places of statements, where they have no line and
    /// `equation` passes them over. In any other section a mark is a line like any other, and refused by its kind.
    int enter(const node&) {
        assert(next_ < lines_.size());
        return next_ < lines_.size() ? lines_[next_++] : 0;
    }

    void skip(const node& tree) {
        enter(tree);
        for (const auto& child : tree.children)
            skip(child);
    }

    void done() const { assert(next_ == lines_.size()); }

    [[noreturn]] static void refuse(int line, const std::string& reason) {
        throw read_error(result::unusable, "line " + std::to_string(line) + ": " + reason);
    }

    static std::string quoted(const node& name) { return "\"" + name.text + "\""; }

    /// The operand of an inversion, a suffix or a prefix, which has one.
    static const node& operand_of(const node& line, int number) {
        if (line.children.size() != 1)
            refuse(number, "a line stands below what takes one operand" + spelled(line));
        return line.children.front();
    }

    /// "#h1F": the digits stand below the radix, and must be its digits.
    void radix_digits(const node& literal, int line) {
        skip_all(literal.children);
        if (!literal_value(literal))
            refuse(line, "a number holds digits that its radix does not have");
    }

    /// The signals of a test or a CASE are each named once: a second would be given two bits of one number. As the
    /// compiler does, this passes over a signal under '%' or '^', which takes no level from the number.
    static void named_once(const node& list, int line) {
        std::unordered_set<std::string> seen;
        for (const auto* operand : tree::operands_of(list, token::comma)) {
            while (!operand->children.empty() && operand->token == token::not_op)
                operand = &operand->children.front();
            if (operand->token != token::identifier)
                continue;
            for (const auto& name : element_names(*operand).value_or(std::vector<std::string>()))
                if (!seen.insert(name).second)
                    refuse(line, "a list names \"" + name + "\" twice");
        }
    }

    /// A number, or a word such as VCC, which stands over nothing.
    static void leaf(const node& line, int number) {
        if (!line.children.empty())
            refuse(number, "a line stands below what takes no operand" + spelled(line));
    }

    bool is_loop_variable(const node& name) const {
        return name.token == token::identifier && name.children.empty() &&
               std::ranges::find(loops_, name.text) != loops_.end();
    }

    // Names

    /// The signal names that a name over its index stands for, each of which must be declared; a group's name too
    /// where a group may stand. The index has been checked by then.
    void signal_names(const node& name, int line, bool group_allowed) {
        for (const auto& index : name.children)
            literal_index(index);
        if (group_allowed && name.children.empty() &&
            (known_.groups.contains(name.text) ||
             (copied_as_written_ && flattened_ && is_group_left_behind(name.text))))
            return;
        const auto names = element_names(name);
        if (!names)
            refuse(line, "the index of " + quoted(name) + " is no list of numbers");
        for (const auto& each : *names)
            if (!known_.is_signal(each))
                refuse(line, "the name \"" + each + "\" is not declared");
    }

    /// The post-processor passes on no group whose name is one letter, but leaves its name where it names it: in a
    /// STATE section, which it copies as it stands, and in the condition of a SIMULATION IF or WHILE, which it spells
    /// out only for vectors and numbers.
    static bool is_group_left_behind(const std::string& name) {
        return name.size() == 1 && support::is_letter(name[0]);
    }

    /// A name over an index that may hold FOR variables, as the equations' may: the vector must be declared.
    void computed_signal(const node& name, int line) {
        if (name.children.empty() || std::ranges::all_of(name.children, is_literal_index))
            return signal_names(name, line, false);
        for (const auto& index : name.children)
            computed_index(index);
        if (!known_.vectors.contains(name.text))
            refuse(line, "no element of the vector " + quoted(name) + " is declared");
    }

    static bool is_literal_index(const node& index) {
        if (is_literal(index.token))
            return true;
        return (index.token == token::range || index.token == token::comma) &&
               std::ranges::all_of(index.children, is_literal_index);
    }

    /// Numbers, ranges and lists of them.
    void literal_index(const node& index) {
        const int line = enter(index);
        if (is_radix(index.token))
            return radix_digits(index, line);
        if (index.token == token::range || index.token == token::comma) {
            for (const auto& child : index.children)
                literal_index(child);
            return;
        }
        if (index.token != token::number)
            refuse(line, "an index holds something that is no number" + spelled(index));
        leaf(index, line);
    }

    /// Numbers and FOR variables, and the arithmetic of both.
    void computed_index(const node& index) {
        const int line = enter(index);
        switch (index.token) {
        case token::number: return leaf(index, line);
        case token::binary:
        case token::octal:
        case token::hexadecimal:
        case token::decimal: return radix_digits(index, line);
        case token::or_op:
        case token::and_op:
        case token::minus:
        case token::not_op:
        case token::range:
        case token::comma:
            for (const auto& child : index.children)
                computed_index(child);
            return;
        case token::identifier:
            if (is_loop_variable(index))
                return;
            break;
        default: break;
        }
        refuse(line, "an index holds something that is no number or FOR variable" + spelled(index));
    }

    static std::string spelled(const node& line) {
        if (!line.text.empty())
            return ": " + quoted(line);
        const auto word = keyword_of(line.token);
        return word.empty() ? std::string() : ": " + std::string(word);
    }

    void skip_all(const std::vector<node>& nodes) {
        for (const auto& each : nodes)
            skip(each);
    }

    // EQUATIONS

    void equation(const node& statement) {
        if (is_minimize_mark(statement.token))
            return;
        const int line = enter(statement);
        const auto& parts = statement.children;
        switch (statement.token) {
        case token::statement_group:
            for (const auto& each : parts)
                equation(each);
            return;
        case token::if_statement:
            expression(parts[0], place::equations);
            for (std::size_t i = 1; i < parts.size(); ++i)
                equation(parts[i]);
            return;
        case token::case_statement: return case_statement(statement);
        case token::for_statement: return equation_loop(statement);
        case token::shift_assignment: refuse(line, "\"<<\" is no assignment that a design can hold");
        default: break;
        }
        assert(is_assignment(statement.token));
        target(parts[0], statement.token, line);
        right_side(parts[1], place::equations);
    }

    void case_statement(const node& statement) {
        named_once(statement.children[0], lines_[next_]);
        selector(statement.children[0]);
        const auto& alternatives = statement.children[1];
        enter(alternatives);
        for (std::size_t i = 0; i < alternatives.children.size(); ++i) {
            if (i % 2 != 0) {
                equation(alternatives.children[i]);
                continue;
            }
            const auto& label = alternatives.children[i];
            if (label.token == token::otherwise)
                leaf(label, enter(label));
            else
                literal_index(label);
        }
    }

    void selector(const node& list) {
        const int line = enter(list);
        if (list.token == token::comma) {
            for (const auto& each : list.children)
                selector(each);
            return;
        }
        const auto& name = list.token == token::not_op ? operand_of(list, line) : list;
        if (&name != &list)
            enter(name);
        if (name.token != token::identifier)
            refuse(line, "a CASE selects on something that is no signal" + spelled(name));
        computed_signal(name, line);
    }

    /// FOR over ":=" over the variable and TO with its bounds, which may follow once more.
    void loop_head(const node& head) {
        enter(head);
        const auto& variable = head.children[0];
        const int line = enter(variable);
        // The language's variables are words: "D[1]" is an element of a vector
        if (variable.token != token::identifier || !variable.children.empty() ||
            variable.text.find_first_of("[]") != std::string::npos)
            refuse(line, "a FOR counts with something that is no name" + spelled(variable));
        for (std::size_t i = 1; i < head.children.size(); ++i) {
            const auto& bounds = head.children[i];
            if (bounds.token != token::to) {
                number(bounds);
                continue;
            }
            enter(bounds);
            for (const auto& each : bounds.children)
                number(each);
        }
        loops_.push_back(variable.text);
    }

    void equation_loop(const node& statement) {
        loop_head(statement.children[0]);
        equation(statement.children[1]);
        loops_.pop_back();
    }

    /// The left side of an equation, and what its operator says of the storage.
    void target(const node& side, token assignment, int statement_line) {
        const int line = enter(side);
        int name_line = line;
        const node* subject = &side;
        if (side.token == token::not_op) {
            subject = &operand_of(side, line);
            name_line = enter(*subject);
        }
        const token suffix = is_target_suffix(subject->token) ? subject->token : token::none;
        if (suffix == token::d_input) // the language has none: a register's D input is its own assignment
            refuse(line, "\".D\" is no suffix that the compiler writes");
        if (suffix != token::none) {
            subject = &operand_of(*subject, line);
            name_line = enter(*subject);
        }
        if (subject->token != token::identifier)
            refuse(line, "an equation assigns something that is no signal" + spelled(*subject));
        if (suffix == token::setup) { // one of the device's own macros, whose names only the device table knows
            if (!subject->children.empty() || split_element_name(subject->text))
                refuse(line, quoted(*subject) + " has an index, which no macro of a device has");
            return;
        }
        if (subject->children.empty() && known_.groups.contains(subject->text)) {
            if (flattened_)
                refuse(name_line, "the group " + quoted(*subject) +
                                      " is assigned, but zoltbpp has given each of its members an equation of its own");
            // As for a signal, the compiler writes "=" for a control whatever the source says
            if (is_control_suffix(suffix) && assignment != token::equals)
                refuse(statement_line, "\"" + std::string(keyword_of(assignment)) + "\" cannot assign \"" +
                                           subject->text + std::string(keyword_of(suffix)) + "\", which takes \"=\"");
            return;
        }
        // The compiler takes an index that a FOR variable computes only on a target with a suffix
        if (suffix == token::none)
            signal_names(*subject, line, false);
        else
            computed_signal(*subject, line);
        check_storage(*subject, suffix, assignment, statement_line);
    }

    /// As the stages write it. The compiler assigns a register's input with ":=" whatever the declaration says, a
    /// control of a cell with "=", and a name as its declaration stores it. The post-processor then gives every
    /// equation but a control's and a .T's the storage that its signal is declared with, register inputs included:
    /// so a register input takes ":=" or its signal's declared storage. An element that stands over its index keeps
    /// what the source wrote until the post-processor flattens it. The minimiser writes the equations of a pair for
    /// both of its signals, so a signal of a pair also takes what its partner's declaration, or its partner's
    /// equation where that declares nothing, gives.
    void check_storage(const node& name, token suffix, token assignment, int line) const {
        if (suffix == token::prld || suffix == token::t_input)
            return;
        const auto declared = known_.signals.find(name.text);
        const token storage =
            name.children.empty() && declared != known_.signals.end() ? declared->second : token::none;
        const auto partner =
            name.children.empty() ? known_.partner_storage.find(name.text) : known_.partner_storage.end();
        const bool partner_gives =
            partner != known_.partner_storage.end() && !is_control_suffix(suffix) &&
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

    /// What is read. Which names may stand in it depends on the section.
    void expression(const node& tree, place where) {
        const int line = enter(tree);
        const auto& parts = tree.children;
        switch (tree.token) {
        case token::identifier: return read_name(tree, line, where);
        case token::state_name:
            if (where != place::state && where != place::simulation)
                break;
            skip_all(parts); // a state's index
            if (where == place::simulation && !known_.states.contains(signal_name(tree)))
                refuse(line, "the state " + quoted(tree) + " is not one of the block's");
            return;
        case token::condition_name:
            if (where != place::state && where != place::simulation)
                break;
            for (const auto& index : parts)
                literal_index(index);
            if (!known_.conditions.contains(signal_name(tree)))
                refuse(line, "the condition " + quoted(tree) + " is not defined");
            return;
        case token::vcc:
        case token::gnd:
            if (parts.empty())
                return;
            break;
        case token::not_op:
        case token::or_op:
        case token::and_op:
        case token::xor_op:
        case token::xnor_op:
            for (const auto& each : parts)
                expression(each, where);
            return;
        case token::open_brace: return braces(operand_of(tree, line), where);
        case token::j_input:
        case token::k_input:
        case token::r_input:
        case token::s_input:
        case token::t1_input:
        case token::t2_input:
        case token::t_input: { // what braces held, once the post-processor has taken them away
            const auto& name = operand_of(tree, line);
            const int name_line = enter(name);
            if (name.token != token::identifier)
                break;
            return read_name(name, name_line, where);
        }
        case token::equals: // a test of signals against a number
            named_once(parts[0], line);
            tested_signals(parts[0], where);
            return number(parts[1]);
        case token::power_up:
        case token::start_up:
        case token::hold_state:
        case token::next_state:
        case token::branch:
        case token::default_arrow:
        case token::outf:
        case token::percent:
            if (where != place::state)
                break;
            for (const auto& each : parts)
                expression(each, where);
            return;
        default: break;
        }
        refuse(line, "this cannot stand in an expression" + spelled(tree));
    }

    /// "A, B" of "A, B = 2".
    void tested_signals(const node& list, place where) {
        if (list.token != token::comma)
            return expression(list, where);
        enter(list);
        for (const auto& each : list.children)
            tested_signals(each, where);
    }

    /// An expression, or a number that gives each element of the target its bit.
    void right_side(const node& tree, place where) {
        if (is_literal(tree.token))
            return number(tree);
        expression(tree, where);
    }

    void read_name(const node& name, int line, place where) {
        if (where == place::equations)
            return computed_signal(name, line);
        // A group may be assigned, and a SIMULATION section may name one, but no expression reads it
        signal_names(name, line, where == place::simulation);
    }

    /// {Q.T}, a target that is read.
    void braces(const node& inside, place where) {
        const int line = enter(inside);
        const node* subject = &inside;
        if (subject->token == token::not_op) {
            subject = &operand_of(*subject, line);
            enter(*subject);
        }
        if (is_target_suffix(subject->token)) {
            subject = &operand_of(*subject, line);
            enter(*subject);
        }
        if (subject->token != token::identifier)
            refuse(line, "braces hold something that is no signal" + spelled(*subject));
        read_name(*subject, line, where);
    }

    // STATE

    /// ": M D HIT", the machine's name over its index and the signals that follow it.
    void machine_name(const node& name) {
        enter(name);
        for (const auto& each : name.children) {
            if (!is_literal(each.token)) {
                clause_signal(each);
                continue;
            }
            // The index, over the names when they stand two levels below the machine's name; a radix's digits first
            enter(each);
            const auto names = std::span(each.children).subspan(is_radix(each.token) && !each.children.empty());
            if (names.size() < each.children.size())
                enter(each.children.front());
            for (const auto& signal : names)
                clause_signal(signal);
        }
    }

    /// A signal of a clause, perhaps inverted or unspecified.
    void clause_signal(const node& tree) {
        const int line = enter(tree);
        if (tree.token == token::not_op || tree.token == token::percent)
            return clause_signal(operand_of(tree, line));
        if (tree.token != token::identifier)
            refuse(line, "a clause names something that is no signal" + spelled(tree));
        signal_names(tree, line, true);
    }

    void state_item(const node& item) {
        const int line = enter(item);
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
                expression(each, place::conditions);
            return;
        case token::default_output:
        case token::output_hold:
            for (const auto& each : item.children)
                clause_signal(each);
            return;
        case token::default_branch:
        case token::recover: {
            const auto goes_to = item.children.empty() ? token::none : item.children.front().token;
            if (goes_to != token::state_name && goes_to != token::hold_state && goes_to != token::next_state)
                break; // which state it goes to is lost
            expression(item.children.front(), place::state);
            for (std::size_t i = 1; i < item.children.size(); ++i)
                clause_signal(item.children[i]);
            return;
        }
        case token::equals:
        case token::registered: return state_statement(item);
        case token::for_statement: // no stage reads it: the statement it made stands before it
            skip_all(item.children);
            return;
        default: break;
        }
        refuse(line, "this is no statement of a state machine" + spelled(item));
    }

    /// A state's code ("S = A * /B"), its transitions ("S := C -> T + ... +-> U") or its outputs ("S.OUTF = ...").
    /// A machine's name that a tree written before hung below the statement before it may follow the two sides.
    void state_statement(const node& item) {
        const auto& subject = item.children[0];
        const int line = enter(subject);
        if (subject.token == token::outf) {
            const auto& state = operand_of(subject, line);
            const int state_line = enter(state);
            // The compiler would read "RUN.OUTF" of a signal RUN as the signal's
            if (state.token == token::state_name && known_.is_signal(signal_name(state)))
                refuse(state_line, "the state " + quoted(state) + " whose outputs these are has a signal's name");
            state_subject(state, state_line);
            outputs(item.children[1]);
        } else {
            state_subject(subject, line);
            if (item.token == token::registered)
                transitions(item.children[1]);
            else
                pattern(item.children[1]);
        }
        for (std::size_t i = 2; i < item.children.size(); ++i)
            machine_name(item.children[i]);
    }

    void state_subject(const node& subject) { state_subject(subject, enter(subject)); }

    void state_subject(const node& subject, int line) {
        if (subject.token == token::state_name) {
            for (const auto& index : subject.children)
                literal_index(index);
            return;
        }
        if (subject.token != token::power_up && subject.token != token::start_up)
            refuse(line, "a state machine's statement is for something that is no state" + spelled(subject));
        leaf(subject, line);
    }

    void transitions(const node& tree) {
        const int line = enter(tree);
        const auto& parts = tree.children;
        if (parts.size() != 2)
            refuse(line, "a transition needs a condition and a state" + spelled(tree));
        switch (tree.token) {
        case token::branch: guard(parts[0]); return state_subject(parts[1]);
        case token::or_op:
        case token::default_arrow:
            if (parts[0].token != token::branch)
                break;
            transitions(parts[0]);
            if (tree.token == token::or_op)
                return transitions(parts[1]);
            return state_subject(parts[1]);
        default: break;
        }
        refuse(line, "this is no transition" + spelled(tree));
    }

    void outputs(const node& tree) {
        if (tree.token != token::branch && tree.token != token::or_op && tree.token != token::default_arrow)
            return pattern(tree);
        const int line = enter(tree);
        const auto& parts = tree.children;
        if (parts.size() != 2)
            refuse(line, "an output needs a condition and signals" + spelled(tree));
        if (tree.token == token::branch) {
            guard(parts[0]);
            return pattern(parts[1]);
        }
        if (parts[0].token != token::branch)
            refuse(line, "this is no output of a state" + spelled(tree));
        outputs(parts[0]);
        if (tree.token == token::or_op)
            return outputs(parts[1]);
        pattern(parts[1]);
    }

    /// What a transition or an output is taken on: a condition, a signal, VCC, GND or POWER_UP.
    void guard(const node& tree) {
        const int line = enter(tree);
        switch (tree.token) {
        case token::condition_name:
            for (const auto& index : tree.children)
                literal_index(index);
            if (!known_.conditions.contains(signal_name(tree)))
                refuse(line, "the condition " + quoted(tree) + " is not defined");
            return;
        case token::identifier: return signal_names(tree, line, false);
        case token::not_op: return inverted_signal(tree, line);
        case token::vcc:
        case token::gnd:
        case token::power_up: return leaf(tree, line);
        default: break;
        }
        refuse(line, "a transition or an output is taken on something that is no condition" + spelled(tree));
    }

    /// `/name`, where only a signal may stand under the `/`.
    void inverted_signal(const node& tree, int line) {
        const auto& name = operand_of(tree, line);
        const int name_line = enter(name);
        if (name.token != token::identifier)
            refuse(name_line, "only a signal can be inverted here" + spelled(name));
        signal_names(name, name_line, false);
    }

    /// A product of signals, each perhaps inverted, and VCC or GND.
    void pattern(const node& tree) {
        const int line = enter(tree);
        switch (tree.token) {
        case token::and_op:
            for (const auto& each : tree.children)
                pattern(each);
            return;
        case token::not_op: return inverted_signal(tree, line);
        case token::identifier: return signal_names(tree, line, false);
        case token::vcc:
        case token::gnd: return leaf(tree, line);
        default: break;
        }
        refuse(line, "a state's code or outputs hold something that is no signal" + spelled(tree));
    }

    void condition_definition(const node& item) {
        const int line = enter(item);
        if (item.token == token::conditions && item.children.empty())
            return;
        if (item.token != token::equals || item.children[0].token != token::condition_name)
            refuse(line, "this is no condition that CONDITIONS define" + spelled(item));
        enter(item.children[0]);
        for (const auto& index : item.children[0].children)
            literal_index(index);
        right_side(item.children[1], place::conditions);
    }

    // SIMULATION

    void simulation_statement(const node& statement) {
        enter(statement);
        const auto& parts = statement.children;
        switch (statement.token) {
        case token::statement_group:
            for (const auto& each : parts)
                simulation_statement(each);
            return;
        case token::if_statement:
        case token::while_statement:
            copied_as_written_ = true;
            inquiry(parts[0]);
            copied_as_written_ = false;
            for (std::size_t i = 1; i < parts.size(); ++i)
                simulation_statement(parts[i]);
            return;
        case token::for_statement: {
            loop_head(parts[0]);
            const bool idle = !reads_variable(parts[1], loops_.back());
            idle_loops_ += idle ? 1 : 0;
            simulation_statement(parts[1]);
            idle_loops_ -= idle ? 1 : 0;
            loops_.pop_back();
            return;
        }
        default: break;
        }
        // A PRELOAD may have no signal: the expander writes a state of a machine that has no state bits so.
        const auto takes = operand_kinds_of(statement.token);
        for (const auto& each : parts)
            stimulus(each, takes);
    }

    /// What the operands of a simulation statement may be besides signals.
    struct operand_kinds {
        bool tests = false;       ///< "A, B = 2"
        bool unspecified = false; ///< "%A"
        bool floating = false;    ///< "^A"
        bool supplies = false;    ///< VCC and GND
    };

    static operand_kinds operand_kinds_of(token statement) {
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

    /// An operand of SETF, CHECK and their kin: a signal, a test of signals against a number, or one of a few
    /// prefixes. Only a trace may name VCC or GND.
    void stimulus(const node& operand, operand_kinds takes) {
        const int line = enter(operand);
        const auto& parts = operand.children;
        const operand_kinds names_only{.unspecified = takes.unspecified, .floating = takes.floating};
        switch (operand.token) {
        case token::identifier:
        case token::state_name:
        case token::condition_name: return simulation_name(operand, line);
        case token::vcc:
        case token::gnd:
            if (takes.supplies)
                return leaf(operand, line);
            break;
        case token::not_op: return stimulus(operand_of(operand, line), takes);
        case token::percent:
        case token::caret:
            if (!(operand.token == token::percent ? takes.unspecified : takes.floating))
                break;
            return stimulus(operand_of(operand, line), {});
        case token::comma:
            for (const auto& each : parts)
                stimulus(each, names_only);
            return;
        case token::equals:
            if (!takes.tests)
                break;
            named_once(parts[0], line);
            stimulus(parts[0], names_only);
            return number(parts[1]);
        default: break;
        }
        refuse(line, "this cannot stand among the signals of a simulation statement" + spelled(operand));
    }

    /// zoltbpp spells a group out into its members among the signals of a statement, but not in a condition.
    void simulation_name(const node& name, int line) {
        if (name.token == token::identifier)
            return signal_names(name, line, copied_as_written_ || !flattened_);
        for (const auto& index : name.children)
            literal_index(index);
        const bool is_state = name.token == token::state_name;
        if (!(is_state ? known_.states : known_.conditions).contains(signal_name(name)))
            refuse(line, std::string(is_state ? "the state " : "the condition ") + quoted(name) +
                             " is not one of the block's");
    }

    void number(const node& literal) {
        const int line = enter(literal);
        if (is_radix(literal.token))
            return radix_digits(literal, line);
        if (literal.token != token::number)
            refuse(line, "a number is needed here" + spelled(literal));
        leaf(literal, line);
    }

    /// The condition of an IF or a WHILE: an expression, a test, or a comparison of numbers and FOR variables.
    void inquiry(const node& condition) {
        if (is_relation(condition.token) && condition.token != token::equals) {
            enter(condition);
            for (const auto& each : condition.children)
                quantity(each);
            return;
        }
        if (condition.token != token::equals)
            return expression(condition, place::simulation);
        const int line = enter(condition);
        const auto& left = condition.children[0];
        named_once(left, line);
        if (is_literal(left.token))
            number(left);
        else if (is_compared_variable(left))
            skip(left);
        else {
            refuse_stray_variable(left, next_ < lines_.size() ? lines_[next_] : line);
            stimulus(left, {});
        }
        quantity(condition.children[1]);
        if (!is_literal(left.token) && !is_compared_variable(left))
            refuse_level_compared_with(left, condition.children[1], line);
    }

    /// One signal has the level 0 or 1, and the compiler compares it with nothing else: "A = 2" would never hold.
    void refuse_level_compared_with(const node& left, const node& right, int line) const {
        const node* name = &left;
        while (name->token == token::not_op && name->children.size() == 1)
            name = &name->children.front();
        const auto value = literal_value(right);
        if (name->token == token::identifier && name->children.empty() && !split_element_name(name->text) &&
            known_.is_signal(name->text) && value && *value > 1)
            refuse(line, "the signal " + quoted(*name) + " is compared with " + std::to_string(*value) +
                             ", which is no level");
    }

    /// A FOR variable on the left of a test, perhaps under a '/', which the compiler takes and the simulator passes
    /// over: "/I = 2" is "I = 2".
    bool is_compared_variable(const node& side) const {
        return is_loop_variable(side) ||
               (side.token == token::not_op && side.children.size() == 1 && is_loop_variable(side.children.front()));
    }

    /// A name of one letter that nothing declares may be a group that zoltbpp left behind, which the compiler lets a
    /// test compare with a number. But inside a FOR whose body never uses the FOR's variable it is that variable,
    /// renamed at the head or in the test, and the simulator would never take the branch.
    void refuse_stray_variable(const node& left, int line) const {
        if (idle_loops_ == 0 || !flattened_)
            return;
        const node* name = &left;
        while (name->token == token::not_op && name->children.size() == 1)
            name = &name->children.front();
        if (name->token != token::identifier || !name->children.empty() || !is_group_left_behind(name->text) ||
            known_.is_signal(name->text) || known_.groups.contains(name->text))
            return;
        refuse(line, quoted(*name) +
                         " is compared with a number, but is no variable of a FOR around it, and a FOR around it "
                         "never uses its own");
    }

    /// Whether a FOR's body reads its variable: in the condition of an IF or a WHILE, or in an index. Among the
    /// signals of a statement the name is a signal's, which the variable may hide.
    static bool reads_variable(const node& tree, const std::string& name, bool in_index = false) {
        if (tree.token == token::identifier && tree.text == name && in_index)
            return true;
        const bool is_test = tree.token == token::if_statement || tree.token == token::while_statement;
        for (std::size_t i = 0; i < tree.children.size(); ++i)
            if (reads_variable(tree.children[i], name,
                               in_index || tree.token == token::identifier || (is_test && i == 0)))
                return true;
        return false;
    }

    void quantity(const node& operand) {
        if (!is_loop_variable(operand))
            return number(operand);
        enter(operand);
    }

    const known_names& known_;
    const std::vector<int>& lines_;
    std::size_t next_ = 0;
    std::vector<std::string> loops_; ///< the variables of the FOR statements around what is walked
    int idle_loops_ = 0;             ///< how many FOR statements around what is walked never use their own variable
    bool copied_as_written_ = false; ///< in what the post-processor copies: a STATE section, a SIMULATION condition
    bool flattened_;                 ///< the post-processor has run, and has given each member of a group its equation
};

} // namespace

void check_names(const block& owner, const block_lines& lines, bool flattened) {
    assert(lines.groups.size() == owner.groups.size() && lines.sections.size() == owner.sections.size());
    const auto known = names_of(owner);
    for (std::size_t i = 0; i < owner.groups.size(); ++i)
        walk(known, lines.groups[i], flattened).group_members(owner.groups[i], std::span(owner.groups).first(i));
    for (std::size_t i = 0; i < owner.sections.size(); ++i)
        walk(known, lines.sections[i], flattened).section_items(owner.sections[i]);
}

} // namespace zolt::tree
