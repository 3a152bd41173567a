// A reference is a name with its inversions and its index: A, /A, Q[3], /Q[7..0, 9] or Q[I + 1].
//
// Declarations, equations, state machines and simulation all name signals this way. Reading a reference reports what
// is wrong with it as such, so each is read once; what the name must stand for is the reader's business.
#pragma once

#include "compiler/context.hpp"
#include "lib/tree/node.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace zolt::compiler {

struct uninverted {
    const syntax_node& operand;
    bool inverted;
};

/// Warns when there is more than one inversion.
uninverted strip_inversions(const syntax_node& node, diagnostics& log);

class reference {
public:
    reference(const syntax_node& node, context& shared);

    position at() const { return node_.at; }
    const std::string& name() const { return node_.first_leaf().text; } ///< as the source has it
    position name_at() const { return node_.first_leaf().at; }
    const std::string& legal_name() const { return legal_name_; } ///< as the tree has it
    bool inverted() const { return inverted_; }

    bool is_indexed() const { return !node_.is_plain_name(); }
    bool has_index_list() const { return node_.shape == form::vector; }
    bool has_computed_index() const { return node_.has_computed_index(); }

    /// Empty for a computed index, and for a faulty one.
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    /// The tree's names of the signals that are meant: the name itself, or one for each of `indices`.
    std::vector<std::string> element_names() const;

    /// Whether all that it names are declared signals.
    bool is_declared() const;
    /// For an indexed reference: reports a vector or an element that was not declared.
    void check_elements() const;
    /// Reports a computed index. False when there is one.
    bool check_constant_index() const;

    /// The name over its index, without the inversion.
    tree::node to_node(token kind = token::identifier) const;

private:
    void read_indices();
    tree::node index_expression(const syntax_node& node) const;

    const syntax_node& node_;
    context& shared_;
    bool inverted_;
    std::string legal_name_;
    std::vector<std::uint32_t> indices_;
};

} // namespace zolt::compiler
