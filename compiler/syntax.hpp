// The parse tree of one statement. It lives only until the statement has been checked and translated.
#pragma once

#include "compiler/position.hpp"
#include "lib/tree/token.hpp"

#include <span>
#include <string>
#include <vector>

namespace zolt::compiler {

using tree::token;

/// What a node is, and what its children are. Where forms differ only in their keyword, the node's `code` tells it.
enum class form {
    // Leaves.
    name,
    text, ///< digits, a sentence or a line of a STRING
    word, ///< a keyword that stands for itself, such as VCC, OTHERWISE or REGISTERED

    // Operands.
    literal,   ///< the digits; the code is the radix
    range,     ///< two literals
    inversion, ///< the operand
    element,   ///< a name, perhaps inverted, and one index expression
    vector,    ///< a name, perhaps inverted, and literals and ranges
    suffix,    ///< the signal or state before .CLKF, .OUTF and the like
    prefix,    ///< the signal after % or ^
    braces,    ///< the target whose equation is meant
    brackets,  ///< [A], which the grammar knows and nothing gives a meaning
    operation, ///< two operands
    test,      ///< signals, and the value that they are compared with or set to
    variable,  ///< the name of a FOR variable

    // Declarations.
    header,            ///< sentences
    sentence,          ///< the text
    head,              ///< CHIP or MACRO: a name, the device, and the pin list
    strings,           ///< string definitions
    string_definition, ///< the name, and the list of its lines if a text was given
    list,              ///< pin numbers, CASE labels, the signals of a CASE or the lines of a STRING
    any_number,        ///< "?"
    pin,               ///< the numbers, the signal, and attributes
    node,              ///< likewise
    pairing,           ///< the partner
    group,             ///< its name, and the members
    macref,            ///< the macro, the instance, and the arguments
    section,           ///< the keyword that opens one

    // Statements.
    assignment,     ///< the target and the value; the code is the operator
    statement,      ///< any other, with its parts in source order; the code is its keyword
    clauses,        ///< clauses that end in a list of names, and perhaps the statement into which the last one runs
    clause,         ///< the state, if it takes one, and signals; the code of ": NAME" is `token::state_name`
    state_equation, ///< the subject, unless a clause took its name, and the right side
    right_side,     ///< branches or a product; the code is the operator
    state_name,     ///< the name
    condition_name, ///< likewise
};

struct syntax_node {
    form shape = form::name;
    token code = token::none;
    position at;
    std::string text; ///< of a name or a text
    std::vector<syntax_node> children;

    const syntax_node& operator[](std::size_t child) const { return children.at(child); }
    std::span<const syntax_node> from(std::size_t child) const { return std::span(children).subspan(child); }

    bool is(form wanted, token wanted_code) const { return shape == wanted && code == wanted_code; }

    // Of a signal.
    bool is_plain_name() const { return shape == form::name || shape == form::inversion; }
    bool has_computed_index() const { return shape == form::element && children[1].shape != form::literal; }

    /// For a signal, however inverted, indexed or suffixed, this is its name.
    const syntax_node& first_leaf() const { return children.empty() ? *this : children.front().first_leaf(); }
};

/// The last source line that a name, number or text of the tree stands on; of line 0 when it has none.
position last_place(const syntax_node& tree);

} // namespace zolt::compiler
