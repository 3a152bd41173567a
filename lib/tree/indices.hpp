// Number literals, index lists, and the names of vector elements.
//
// The compiler writes Q[3] as the name Q over the number 3, and the later stages as the one text "Q[3]". Ask
// `signal_name` and the two are the same.
#pragma once

#include "lib/tree/node.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::tree {

/// The value of a number or a radix literal. Nothing for another node, for bad digits, and beyond 32 bits.
std::optional<std::uint32_t> literal_value(const node& literal);

node number_node(std::uint64_t value);

/// The values of an index list such as 1..3, 7, in its order; ranges run up or down and include both ends. Nothing
/// when it holds anything but literals, or more values than any vector has elements.
std::optional<std::vector<std::uint32_t>> index_values(const node& list);

/// "Q[3]".
std::string element_name(std::string_view vector, std::uint32_t index);

struct vector_element {
    std::string_view vector;
    std::uint32_t index = 0;
};

/// The parts of "Q[3]"; nothing for a name of another form.
std::optional<vector_element> split_element_name(std::string_view name);

/// The name that a signal, state or condition node stands for, with its index when that is one literal. The tokens
/// NC, VCC, GND and POWER_UP give those words.
std::string signal_name(const node& name);

/// One name for each element that a node with an index list selects; a plain name gives itself. Nothing when
/// `index_values` gives nothing.
std::optional<std::vector<std::string>> element_names(const node& name);

/// Turns every name over one literal, anywhere in a tree, into the one text.
void fold_indices(node& root);

} // namespace zolt::tree
