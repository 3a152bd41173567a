// What a name stands for when it is more than one signal: the elements of a vector, or the members of a group.
#pragma once

#include "lib/support/reporter.hpp"
#include "lib/tree/design.hpp"

#include <cstdint>
#include <map>

namespace zolt::bpp {

class group_table {
public:
    explicit group_table(const tree::block& block);

    /// The members, one signal each; null when the node is not the name of a group.
    const std::vector<std::string>* find(const tree::node& name) const;

private:
    std::map<std::string, std::vector<std::string>> members_;
};

/// The FOR loops that are being unrolled, innermost last.
using loop_variables = std::vector<std::pair<std::string, std::uint32_t>>;

/// Works out every index that is an expression, and joins each name to its index when that is a single number. What
/// still has an index afterwards is a vector. An index that cannot be worked out abandons the statement.
void resolve_indices(tree::node& root, const loop_variables& loops, support::reporter& log);

/// One leaf for each signal of a name whose indices are resolved, in the order written.
std::vector<tree::node> elements_of(const tree::node& name);

/// The value of a literal that is to be spread over `width` signals. Anything else abandons the statement, a value
/// that needs more bits with `too_wide`.
std::uint32_t value_for(const tree::node& literal, std::size_t width, support::message_taking<""> too_wide,
                        support::reporter& log);

/// The bit of `value` that falls to one of `width` signals. The first signal is the most significant.
bool bit_for(std::uint32_t value, std::size_t position, std::size_t width);

} // namespace zolt::bpp
