// What a block declares, and the check of its GROUP lists.
//
// Every other check of a block's names asks the lists first: a name may stand as a signal only where a list, a MACREF
// or a pair declares it, and as a state or a condition only where a STATE section gives it. So the names are gathered
// once, as a value, before any section is walked.
#pragma once

#include "lib/tree/design.hpp"
#include "lib/tree/token.hpp"

#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace zolt::tree {

/// What the block declares and defines, by the names that its sections spell.
struct known_names {
    std::unordered_map<std::string, token> signals; ///< with the storage that their declaration gives them
    std::unordered_set<std::string> vectors;        ///< of which some element is a signal
    std::unordered_set<std::string> groups;
    std::unordered_set<std::string> states;     ///< every name that a STATE section gives a state
    std::unordered_set<std::string> conditions; ///< the elements that CONDITIONS define
    std::unordered_set<std::string> machines;   ///< the names that STATE sections give their machines
    /// Each signal of a pair, with the storage that its partner's declaration gives, or none.
    std::unordered_map<std::string, token> partner_storage;

    void add_signal(const std::string& name, token storage = token::none);
    bool is_signal(const std::string& name) const { return signals.contains(name); }

    /// The two halves of a pair are one macrocell, and the minimiser gives each the equations of the other.
    void add_pair(const std::string& name, const std::string& partner);
};

known_names names_of(const block& owner);

class name_walk;

/// A group holds declared signals, VCC, GND and the groups before it (`earlier`), each once.
void group_members(name_walk& walk, const group& part, std::span<const group> earlier);

} // namespace zolt::tree
