/*
 * Takes one recorded line for each node while it checks names, indices and numbers, so that a
 * refusal can name its line. Most methods enter the node they are given and then what stands below
 * it; signal_names and computed_signal expect the caller to have entered the name and to pass its
 * line. A child left unentered would shift the line of every later node, and done() would fail its
 * assertion. FOR variables lie on a stack that loop_head pushes to and leave_loop pops.
 */
#include "lib/tree/name_walk.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace zolt::tree {
namespace {

// An or_op over two numbers is not literal here, although it holds no variable, so computed_signal
// sends it to computed_index.
bool is_literal_index(const node& index) {
    if (is_literal(index.token))
        return true;
    return (index.token == token::range || index.token == token::comma) &&
           std::ranges::all_of(index.children, is_literal_index);
}

} // namespace

int name_walk::take_line() {
    assert(next_ < lines_.size());
    return next_ < lines_.size() ? lines_[next_++] : 0;
}

void name_walk::skip(const node& tree) {
    enter(tree);
    for (const auto& child : tree.children)
        skip(child);
}

void name_walk::skip_all(const std::vector<node>& nodes) {
    for (const auto& each : nodes)
        skip(each);
}

int name_walk::line_ahead(int otherwise) const {
    return next_ < lines_.size() ? lines_[next_] : otherwise;
}

void name_walk::done() const {
    assert(next_ == lines_.size());
}

void name_walk::loop_head(const node& head) {
    enter(head);
    // The head must have at least one child, the variable; what follows it is either a single
    // number or a TO over its bounds.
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
        // Bounds go through number, not quantity, so even the variable of an enclosing FOR is
        // refused as a bound.
        for (const auto& each : bounds.children)
            number(each);
    }
    // Pushed last, so the variable is known in the body but not in its own head. Each call needs a
    // later leave_loop, or the name would still pass as an index after the loop.
    loops_.push_back(variable.text);
}

bool name_walk::is_loop_variable(const node& name) const {
    return name.token == token::identifier && name.children.empty() &&
           std::ranges::find(loops_, name.text) != loops_.end();
}

// The index has been checked before the names that it gives.
void name_walk::signal_names(const node& name, int line, group_name groups) {
    // Besides checking the index, this takes its lines, without which the walk would be out of
    // step.
    for (const auto& index : name.children)
        literal_index(index);
    if (name.children.size() > 1)
        refuse(line, "the name " + quoted(name) + " stands over more than one index");
    // The compiler names no group as a machine
    const bool left_behind =
        copied_as_written_ && flattened_ && is_group_left_behind(name.text) && !known_.machines.contains(name.text);
    // Only a bare group name ends here. With an index, or where groups are refused, the name must
    // resolve to declared signals like any other.
    if (groups == group_name::allowed && name.children.empty() && (known_.groups.contains(name.text) || left_behind))
        return;
    const auto names = element_names(name);
    if (!names)
        refuse(line, "the index of " + quoted(name) + " is no list of numbers");
    for (const auto& each : *names)
        if (!known_.is_signal(each))
            refuse(line, "the name \"" + each + "\" is not declared");
}

// With no index or a literal one, each element can be looked up. Otherwise the elements depend on
// a FOR variable or on arithmetic, so only the vector's name is checked.
void name_walk::computed_signal(const node& name, int line) {
    if (name.children.empty() || std::ranges::all_of(name.children, is_literal_index))
        return signal_names(name, line, group_name::refused);
    for (const auto& index : name.children)
        computed_index(index);
    if (!known_.vectors.contains(name.text))
        refuse(line, "no element of the vector " + quoted(name) + " is declared");
}

void name_walk::literal_index(const node& index) {
    const int line = enter(index);
    // A radix literal has its digits as children, so it is handled before the test that lets a
    // number have none.
    if (is_radix(index.token))
        return radix_digits(index, line);
    if (index.token == token::range || index.token == token::comma) {
        for (const auto& child : index.children)
            literal_index(child);
        return;
    }
    if (index.token != token::number)
        refuse(line, "an index holds something that is no number" + spelled(index));
    refuse_operands(index, line);
}

/// Numbers and FOR variables, and the arithmetic of both.
void name_walk::computed_index(const node& index) {
    const int line = enter(index);
    switch (index.token) {
    case token::number: return refuse_operands(index, line);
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
        // An identifier that is no variable of an open loop leaves the switch and is refused
        // below, like any other token.
        break;
    default: break;
    }
    refuse(line, "an index holds something that is no number or FOR variable" + spelled(index));
}

/// "#h1F": the digits stand below the radix, and must be its digits.
void name_walk::radix_digits(const node& literal, int line) {
    // The digits' lines are taken before the value is judged, so the walk stands behind the whole
    // literal when this returns.
    skip_all(literal.children);
    if (!literal_value(literal))
        refuse(line, "a number holds digits that its radix does not have");
}

void name_walk::number(const node& literal) {
    const int line = enter(literal);
    if (is_radix(literal.token))
        return radix_digits(literal, line);
    if (literal.token != token::number)
        refuse(line, "a number is needed here" + spelled(literal));
    refuse_operands(literal, line);
}

void name_walk::quantity(const node& operand) {
    // Asked first, because number refuses every identifier. The question takes no line, so either
    // way the operand is entered exactly once.
    if (!is_loop_variable(operand))
        return number(operand);
    enter(operand);
}

std::string quoted(const node& name) {
    return "\"" + name.text + "\"";
}

// The text goes before the keyword: a node with text Q1 gives a colon and the quoted Q1. A node
// with neither adds nothing, and the message simply ends.
std::string spelled(const node& line) {
    if (!line.text.empty())
        return ": " + quoted(line);
    const auto word = keyword_of(line.token);
    return word.empty() ? std::string() : ": " + std::string(word);
}

// Here `number` is the line to report, not a count of operands.
const node& operand_of(const node& line, int number) {
    if (line.children.size() != 1)
        refuse(number, "a line stands below what takes one operand" + spelled(line));
    return line.children.front();
}

void refuse_operands(const node& line, int number) {
    if (!line.children.empty())
        refuse(number, "a line stands below what takes no operand" + spelled(line));
}

void named_once(const node& list, int line) {
    std::unordered_set<std::string> seen;
    for (const auto* operand : tree::operands_of(list, token::comma)) {
        // Inversions are stripped, however many are nested, so a signal and its inverse count as
        // the same name. Only the local pointer moves down; the tree stays as it is.
        while (!operand->children.empty() && operand->token == token::not_op)
            operand = &operand->children.front();
        if (operand->token != token::identifier)
            continue;
        // Names are compared element by element, so a range and a single element within it clash.
        // An operand whose elements cannot be listed is passed over.
        for (const auto& name : element_names(*operand).value_or(std::vector<std::string>()))
            if (!seen.insert(name).second)
                refuse(line, "a list names \"" + name + "\" twice");
    }
}

bool is_group_left_behind(const std::string& name) {
    return name.size() == 1 && support::is_letter(name[0]);
}

} // namespace zolt::tree
