/*
 * Reads an equation line into a tree and writes a tree back as text, both from the same two tables
 * of spellings. parse_equation first looks for a lone minimize keyword and otherwise gives the
 * line to a recursive descent parser, which uses up rest_ from the left. equation_text walks the
 * tree and adds parentheses where the parser would otherwise build another tree.
 */
#include "tests/support/equation_text.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <stdexcept>

namespace zolt::test {
namespace {

using tree::node;
using tree::token;

struct spelling {
    std::string_view text;
    token kind;
    int binding = 0;
};

constexpr int operand_binding = 4;
// The first match wins, so "*=" has to stand before "*". A higher binding holds tighter.
constexpr spelling operators[] = {
    {":=", token::registered, 0}, {"*=", token::latched, 0}, {"=", token::equals, 0}, {":+:", token::xor_op, 1},
    {":*:", token::xnor_op, 1},   {"+", token::or_op, 2},    {"*", token::and_op, 3},
};
constexpr spelling suffixes[] = {
    {"SETF", token::setf}, {"RSTF", token::rstf}, {"CLKF", token::clkf}, {"TRST", token::trst},
    {"CMBF", token::cmbf}, {"J", token::j_input}, {"K", token::k_input}, {"R", token::r_input},
    {"S", token::s_input}, {"D", token::d_input}, {"T", token::t_input}, {"T1", token::t1_input},
};

class parser {
public:
    explicit parser(std::string_view line) : line_(line), rest_(line) {}

    node whole() {
        auto root = operation(0);
        if (!support::trim(rest_).empty() || !tree::is_assignment(root.token))
            refuse();
        return root;
    }

private:
    // An operator of another level stays in rest_ for a caller. The right side is read at the same
    // level, so A + B + C becomes A + (B + C).
    node operation(int binding) {
        if (binding == operand_binding)
            return operand();
        auto left = operation(binding + 1);
        rest_ = support::trim_left(rest_);
        const auto* next = std::ranges::find_if(operators, [&](const auto& op) { return rest_.starts_with(op.text); });
        if (next == std::end(operators) || next->binding != binding)
            return left;
        take(next->text);
        return make_node(next->kind, std::move(left), operation(binding));
    }

    node operand() {
        // The operand includes its suffix: /Q.TRST negates Q.TRST.
        if (take("/"))
            return make_node(token::not_op, operand());
        if (take("(")) {
            // Level 1 leaves out the assignments, so (A = B) is refused at the missing
            // parenthesis.
            auto inner = operation(1);
            if (!take(")"))
                refuse();
            return inner;
        }
        auto name = tree::name_node(word());
        if (!take("."))
            return name;
        // The whole word is compared, so T1 is not taken for T.
        const auto* suffix = std::ranges::find(suffixes, word(), &spelling::text);
        if (suffix == std::end(suffixes))
            refuse();
        return make_node(suffix->kind, std::move(name));
    }

    // Skips no blanks itself: "Q. TRST" is refused, while take lets "Q .TRST" pass.
    std::string_view word() {
        const auto text = rest_.substr(0, rest_.find_first_of(" .:=*+/()"));
        if (text.empty())
            refuse();
        rest_.remove_prefix(text.size());
        return text;
    }

    // Leading blanks go even when the text is not found.
    bool take(std::string_view text) {
        rest_ = support::trim_left(rest_);
        const bool found = rest_.starts_with(text);
        rest_.remove_prefix(found ? text.size() : 0);
        return found;
    }

    [[noreturn]] void refuse() const { throw std::runtime_error("no equation: " + std::string(line_)); }

    std::string_view line_;
    std::string_view rest_;
};

std::string text_within(const node& root, int binding) {
    if (const auto* op = std::ranges::find(operators, root.token, &spelling::kind); op != std::end(operators)) {
        // Mirrors the parser: the left side has to bind tighter, so (A + B) + C keeps its
        // parentheses and A + (B + C) is written without.
        const auto text = text_within(root.children.at(0), op->binding + 1) + " " + std::string(op->text) + " " +
                          text_within(root.children.at(1), op->binding);
        return op->binding < binding ? "(" + text + ")" : text;
    }
    if (const auto* suffix = std::ranges::find(suffixes, root.token, &spelling::kind); suffix != std::end(suffixes))
        return text_within(root.children.at(0), operand_binding) + "." + std::string(suffix->text);
    if (root.token == token::not_op)
        return "/" + text_within(root.children.at(0), operand_binding);
    return tree::is_minimize_mark(root.token) ? std::string(keyword_of(root.token)) : tree::signal_name(root);
}

} // namespace

node parse_equation(std::string_view line) {
    for (const auto mark : {token::minimize_on, token::minimize_off})
        if (support::trim(line) == keyword_of(mark))
            return tree::leaf(mark);
    return parser(line).whole();
}

std::string equation_text(const node& root) {
    return text_within(root, 0);
}

} // namespace zolt::test
