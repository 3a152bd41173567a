// Numbers for the signals of one block. Nodes hold only texts, so a name is bound by looking it up here.
// Numbers count from 1, as pins do, and 0 stands for no entry.
#pragma once

#include "lib/tree/design.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace zolt::tree {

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
/// a fixed node's is the pin count plus its node number. The undeclared MACREF arguments follow. A number out of
/// range throws `std::out_of_range`.
class signal_table {
public:
    explicit signal_table(const block& owner);

    /// Appends an entry, even when the name is there already, as NC is at every unused pin.
    int add(declaration declared, signal_place place);
    /// The first entry with exactly that name, or 0.
    int find(const std::string& name) const;

    const signal_entry& operator[](int number) const { return entries_.at(static_cast<std::size_t>(number - 1)); }
    const std::vector<signal_entry>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<signal_entry> entries_;
    std::unordered_map<std::string, int> numbers_;
};

} // namespace zolt::tree
