// The names that one block, a MACRO or the CHIP, has introduced so far. All are spelled as in the source.
#pragma once

#include "compiler/syntax.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zolt::compiler {

/// States and conditions are not declared. Each mention is noted, and what is missing shows when the section ends.
class mentioned_names {
public:
    struct entry {
        std::string name;
        bool defined = false;
        bool used = false;
    };

    /// Adds the name when it is new.
    entry& operator[](const std::string& name) {
        const auto [place, is_new] = places_.try_emplace(name, entries_.size());
        if (is_new)
            entries_.push_back({name});
        return entries_[place->second];
    }

    bool contains(const std::string& name) const { return places_.contains(name); }

    /// In the order of their first mention.
    const std::vector<entry>& entries() const { return entries_; }

private:
    std::vector<entry> entries_;
    std::unordered_map<std::string, std::size_t> places_;
};

struct scope {
    /// Pins, nodes, macro instances and macro arguments, with their declared storage. A vector is not among them, so
    /// Q and Q[0] are different signals.
    std::unordered_map<std::string, token> signals;
    std::unordered_map<std::string, std::unordered_set<std::uint32_t>> vectors;
    std::unordered_set<std::string> groups;
    std::unordered_set<std::string> machines;
    mentioned_names states;
    mentioned_names conditions;

    /// False when a signal or a group has the name already. An equation for it would go to the group's members.
    bool add_signal(const std::string& name, token storage = token::none) {
        return signals.emplace(name, storage).second && !groups.contains(name);
    }
};

} // namespace zolt::compiler
