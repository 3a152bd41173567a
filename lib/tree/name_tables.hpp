// Numbers for the names of one block. Nodes hold only texts, so a name is bound by looking it up here.
// All numbers count from 1, as pins do, and 0 stands for no entry.
#pragma once

#include "lib/tree/design.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace zolt::tree {

/// Names in the order of their entry. A number out of range throws `std::out_of_range`.
class name_table {
public:
    /// Appends an entry, even when the name is there already, as NC is at every unused pin.
    int add(const std::string& name);
    /// The name's number; it is appended only when absent.
    int intern(const std::string& name);
    /// The first entry with exactly that name, or 0.
    int find(const std::string& name) const;

    const std::string& name(int number) const { return names_.at(static_cast<std::size_t>(number - 1)); }
    int size() const { return static_cast<int>(names_.size()); }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string, int> numbers_;
};

/// Where a signal is declared.
enum class signal_place {
    pin,
    node,
    floating_pin,
    floating_node,
    undeclared, ///< known only as an argument of a MACREF
};

struct signal_entry : declaration {
    signal_place place = signal_place::undeclared;
};

/// One entry for each declaration of a block, through all three lists, so a fixed pin's number is its pin number and
/// a fixed node's is the pin count plus its node number. The undeclared MACREF arguments follow.
class signal_table {
public:
    explicit signal_table(const block& owner);

    int add(declaration declared, signal_place place);
    int find(const std::string& name) const { return names_.find(name); }

    const signal_entry& operator[](int number) const { return entries_.at(static_cast<std::size_t>(number - 1)); }
    const std::vector<signal_entry>& entries() const { return entries_; }
    int size() const { return names_.size(); }

private:
    name_table names_;
    std::vector<signal_entry> entries_;
};

struct name_tables {
    explicit name_tables(const block& owner);

    signal_table signals;
    name_table states;     ///< those that have a transition, POWER_UP included, in the order of their first
    name_table conditions; ///< in the order of their definitions
};

} // namespace zolt::tree
