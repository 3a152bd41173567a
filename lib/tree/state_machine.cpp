#include "lib/tree/state_machine.hpp"

#include "lib/tree/indices.hpp"

#include <optional>
#include <span>

namespace zolt::tree {
namespace {

bool is_output(state_item_kind kind) {
    return kind == state_item_kind::output || kind == state_item_kind::start_up_output;
}

state_item_kind kind_of(const node& item) {
    if (!is_assignment(item.token))
        return state_item_kind::clause;
    const auto& subject = item.children.at(0);
    if (subject.token == token::outf)
        return subject.children.at(0).token == token::start_up ? state_item_kind::start_up_output
                                                               : state_item_kind::output;
    if (subject.token == token::start_up)
        return state_item_kind::start_up_transition;
    return item.token == token::equals ? state_item_kind::assignment : state_item_kind::transition;
}

/// How many children an item has of its own, at the most, that could be state names.
std::size_t own_state_children(token kind) {
    if (is_assignment(kind))
        return 2;
    return kind == token::default_branch || kind == token::recover || kind == token::clkf || kind == token::nclkf;
}

void take_further_name(const node& name, state_machine& machine) {
    if (name.token == token::not_op)
        machine.further_names.push_back('/' + signal_name(name.children.at(0)));
    else
        machine.further_names.push_back(signal_name(name));
}

/// Below the name stand its own index, if it has one, and two levels below it the further names. So with an index
/// they are read as the index's children; trees written before they went two levels down have them beside it.
void take_name(const node& name, state_machine& machine) {
    machine.name = name.text;
    machine.further_names.clear();
    for (const auto& below : name.children) {
        const auto index = literal_value(below);
        if (!index) {
            take_further_name(below, machine);
            continue;
        }
        machine.name = element_name(name.text, *index);
        for (const auto& further :
             std::span(below.children).subspan(is_radix(below.token) && !below.children.empty() ? 1 : 0))
            take_further_name(further, machine);
    }
}

/// A ": NAME" that is not first in its section is one level too deep, so it hangs under the item before it.
void take_stray_name(node& item, state_machine& machine) {
    while (item.children.size() > own_state_children(item.token) && item.children.back().token == token::state_name) {
        take_name(item.children.back(), machine);
        item.children.pop_back();
    }
}

void collect_branches(node part, std::vector<node>& branches, std::optional<node>& fallback) {
    if (part.token == token::or_op || part.token == token::default_arrow) {
        for (auto& child : part.children)
            collect_branches(std::move(child), branches, fallback);
    } else if (part.token == token::branch) {
        branches.push_back(std::move(part));
    } else {
        fallback = std::move(part);
    }
}

void lay_out_branches(state_item& item) {
    auto& children = item.tree.children;
    node right_side = std::move(children.at(1));
    children.resize(1);
    std::optional<node> fallback;
    collect_branches(std::move(right_side), children, fallback);
    const auto place = fallback && is_output(item.kind) ? children.begin() + 1 : children.end();
    children.insert(place, std::move(fallback).value_or(node()));
}

bool has_leading_default(const state_item& item) {
    const auto second = item.tree.children.at(1).token;
    return is_output(item.kind) && second != token::branch && second != token::none;
}

} // namespace

const node& state_item::state() const {
    const auto& subject = tree.children.at(0);
    return is_output(kind) ? subject.children.at(0) : subject;
}

std::span<const node> state_item::branches() const {
    return std::span(tree.children).subspan(has_leading_default(*this) ? 2 : 1, tree.children.size() - 2);
}

const node* state_item::default_target() const {
    const auto& target = has_leading_default(*this) ? tree.children[1] : tree.children.back();
    return target.token == token::none ? nullptr : &target;
}

state_machine state_machine_of(const section& states) {
    state_machine machine;
    for (const auto& name : states.heading)
        take_name(name, machine);
    for (node item : states.items) {
        take_stray_name(item, machine);
        if (item.token == token::for_statement)
            continue; // a loop's body stands before it as items of their own
        if (item.token == token::conditions) {
            machine.has_conditions = true;
        } else if (machine.has_conditions) {
            machine.conditions.push_back(std::move(item));
        } else {
            const auto kind = kind_of(item);
            auto& added = machine.items.emplace_back(state_item{kind, std::move(item)});
            if (kind != state_item_kind::clause && kind != state_item_kind::assignment)
                lay_out_branches(added);
        }
    }
    return machine;
}

} // namespace zolt::tree
