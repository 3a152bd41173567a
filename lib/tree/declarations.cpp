/*
 * Gathers the names that a block declares or defines into one known_names value, and checks a
 * GROUP list against such a value. names_of reads the declaration lists, the MACREFs, the groups
 * and the STATE sections, with add_signal and add_pair filling the maps that carry storage.
 * group_members then follows one group along a name_walk, whose known() must already hold the
 * block's signals, and refuses a name that does not fit.
 */
#include "lib/tree/declarations.hpp"

#include "lib/tree/indices.hpp"
#include "lib/tree/name_walk.hpp"

#include <algorithm>
#include <vector>

namespace zolt::tree {
namespace {

void add_states_of(const node& tree, known_names& known) {
    // The spelling comes from signal_name, as it does where machine_reference looks a state up;
    // the two must stay alike or a defined state would not be found.
    if (tree.token == token::state_name)
        known.states.insert(signal_name(tree));
    for (const auto& child : tree.children)
        add_states_of(child, known);
}

void add_conditions_of(const section& states, known_names& known) {
    const auto heading = std::ranges::find(states.items, token::conditions, &node::token);
    for (auto item = heading; item != states.items.end(); ++item) {
        // The loop starts on the CONDITIONS leaf itself, which this test passes over. Without that
        // leaf it starts at the end and adds nothing.
        if (item->token != token::equals || item->children.empty())
            continue;
        const auto& name = item->children.front();
        known.conditions.insert(name.text);
        for (const auto& element : element_names(name).value_or(std::vector<std::string>()))
            known.conditions.insert(element);
    }
}

void add_declared_signals(const block& owner, known_names& known) {
    for (const auto* list : {&owner.positions, &owner.floating_pins, &owner.floating_nodes})
        for (const auto& declared : *list)
            if (declared.is_signal())
                known.add_signal(declared.name, declared.storage);
    // Pairs wait for a second pass because add_pair looks up the storage of both names: a partner
    // declared in a later list would otherwise be recorded with none.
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
}

} // namespace

void known_names::add_signal(const std::string& name, token storage) {
    // emplace keeps the first entry, so a MACREF argument that names a declared signal does not
    // replace its storage with none.
    signals.emplace(name, storage);
    if (const auto element = split_element_name(name))
        vectors.emplace(element->vector);
}

void known_names::add_pair(const std::string& name, const std::string& partner) {
    const auto storage_of = [&](const std::string& signal) {
        const auto found = signals.find(signal);
        return found == signals.end() ? token::none : found->second;
    };
    // Both directions are entered, so it is enough that one half names the other. With A
    // registered and its partner B declared without storage, A maps to none and B to registered.
    partner_storage.emplace(name, storage_of(partner));
    partner_storage.emplace(partner, storage_of(name));
}

known_names names_of(const block& owner) {
    known_names known;
    add_declared_signals(owner, known);
    for (const auto& each : owner.groups)
        known.groups.insert(each.name);
    for (const auto& part : owner.sections) {
        if (part.kind != token::state)
            continue;
        for (const auto& name : part.heading)
            if (name.token == token::state_name)
                known.machines.insert(signal_name(name));
        for (const auto& item : part.items)
            add_states_of(item, known);
        add_conditions_of(part, known);
    }
    return known;
}

void group_members(name_walk& walk, const group& part, std::span<const group> earlier) {
    const int name_line = walk.take_line();
    if (split_element_name(part.name) || part.name.empty())
        refuse(name_line, "a group's name holds no index");
    // The compiler names no group as a signal. A group of one letter may share a signal's: it is a block's
    // group, whose prefix the way through a PLA file loses
    if (part.name.size() > 1 && walk.known().is_signal(part.name))
        refuse(name_line, "the group " + part.name + " has a signal's name");
    node members = tree::leaf(token::comma);
    members.children = part.members;
    named_once(members, name_line);
    for (const auto& member : part.members) {
        const int line = walk.enter(member);
        // Only a bare name can mean a group; with an index list it is walked as a signal. The
        // group itself and later ones are not in `earlier`, so a group cannot contain itself.
        const bool is_earlier_group =
            member.children.empty() && std::ranges::find(earlier, member.text, &group::name) != earlier.end();
        if (member.token == token::identifier && is_earlier_group)
            continue;
        if (member.token == token::identifier)
            walk.signal_names(member, line, group_name::refused);
        else if (!is_supply(member.token) || !member.children.empty())
            refuse(line, "a group holds something that is no signal" + spelled(member));
    }
    walk.done();
}

} // namespace zolt::tree
