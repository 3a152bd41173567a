// Builds parse trees for the grammar's actions.
//
// Finished trees wait on one stack, and every grammar symbol knows how many of them are its own. A rule without an
// action just passes its trees on, so lists and options need none.
#pragma once

#include "compiler/syntax.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace zolt::compiler {

/// What the parser keeps for each symbol on its stack.
struct phrase {
    position at;
    std::uint32_t trees = 0;
    std::uint32_t depth = 0; ///< of the deepest of them

    /// The phrase that a rule's right side makes up.
    static phrase joined(std::span<const phrase> parts);
};

using statement_handler = std::function<void(syntax_node statement)>;

class tree_builder {
public:
    explicit tree_builder(statement_handler handle) : handle_(std::move(handle)) {}

    void add_leaf(form shape, std::string text, position at) {
        trees_.push_back({shape, token::none, at, std::move(text)});
    }

    // These take the phrase that was just reduced.

    /// Makes its trees the children of a new one.
    void build(phrase& reduced, form shape, token code = token::none);
    /// Hands its one tree over as a finished statement.
    void dispatch(phrase& reduced);
    /// Forgets its trees.
    void ignore(phrase& reduced);

    /// The depth of the deepest tree built so far. Rules that group to the left add to it without using the stack.
    std::size_t deepest() const { return deepest_; }

private:
    statement_handler handle_;
    std::vector<syntax_node> trees_;
    std::uint32_t deepest_ = 0;
};

} // namespace zolt::compiler
