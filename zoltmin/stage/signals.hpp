// The signals of the top level by number, with their pairings and groups.
//
// A node that names a pin as its partner shares that pin's macrocell. A pin that names a node feeds that node's input
// register.
#pragma once

#include "lib/support/reporter.hpp"
#include "lib/tree/signal_table.hpp"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zolt::minimiser {

constexpr int no_signal = 0;

/// Groups by name, in any letter case. A group that is defined twice is one group.
class group_registry {
public:
    struct group {
        std::string name;
        std::vector<std::string> members;
    };

    /// Warns of a member that the group has already.
    void add(const std::string& group_name, const std::string& member, support::reporter& log);

    /// The name of the first group that holds a signal, or null.
    const std::string* group_of(const std::string& signal) const;

    const std::vector<group>& groups() const { return groups_; }

private:
    std::vector<group> groups_;
    std::set<std::pair<std::string, std::string>> memberships_; ///< group and member, in upper case
};

class design_signals {
public:
    /// New nodes are declared in `top`, which must outlive this.
    explicit design_signals(tree::block& top);

    int size() const { return table_.size(); }
    const tree::signal_entry& operator[](int signal) const { return table_[signal]; }
    const std::string& name(int signal) const { return table_[signal].name; }
    bool is_pin(int signal) const;

    int find(const std::string& name) const { return table_.find(name); }
    /// A name that is not declared gets a number too, and stays undeclared.
    int number_of(const std::string& name);
    /// Declares a node that the fitter is to place.
    int add_node(const tree::declaration& node);

    /// The signal that this one's declaration names as its partner.
    int partner_of(int signal) const;
    /// The first signal whose declaration names this one as its partner.
    int paired_from(int signal) const;
    /// A node that samples a pin has a D input only, and no exclusive-or gate.
    bool is_input_register(int signal) const { return !is_pin(signal) && paired_from(signal) != no_signal; }

private:
    tree::block& top_;
    tree::signal_table table_;
    std::unordered_map<std::string, int> paired_from_;
};

} // namespace zolt::minimiser
