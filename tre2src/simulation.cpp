// SIMULATION: one statement to a line; a loop or an IF runs on into the BEGIN of its body.
#include "lib/tree/simulation.hpp"

#include "tre2src/expressions.hpp"
#include "tre2src/sections.hpp"

#include <algorithm>
#include <span>

namespace zolt::tre2src {
namespace {

using tree::node;
using tree::token;

constexpr token simple_statements[] = {token::clockf, token::trace_on, token::trace_off, token::check, token::setf,
                                       token::prldf,  token::preload,  token::checkq,    token::testf};

void write_statement(line& out, const node& statement, int margin);

void write_simple(line& out, const node& statement, int margin) {
    const bool nested = margin > margin_step;
    if (statement.token == token::testf && nested)
        out.keyword("TEST"); // the language spells it so between BEGIN and END
    else
        out.keyword(statement.token);

    const int wrapped_indent = out.column + margin_step;
    for (const auto& operand : statement.children) {
        out.indent = wrapped_indent;
        out.gap();
        out.indent = std::min(wrapped_indent, out.column); // the first operand stays by its keyword
        print_node(out, operand);
    }
    out.end();
}

/// IF, FOR or WHILE.
void write_control(line& out, const node& statement, int margin) {
    out.sheet.in_heading = true;
    out.keyword(statement.token);
    out.gap();
    print_node(out, statement.children.at(0));
    out.gap();
    out.keyword(statement.token == token::if_statement ? token::then_keyword : token::do_keyword);
    for (const auto& part : std::span(statement.children).subspan(1))
        write_statement(out, part, margin);
}

void write_else(line& out) {
    out.sheet.in_heading = true;
    out.keyword(token::else_keyword);
    out.gap();
    out.gap();
}

void write_block(line& out, const node& block, int margin) {
    out.gap();
    out.keyword(token::begin);
    out.end();
    for (const auto& statement : block.children)
        write_statement(out, statement, margin + margin_step);
    out.indent = margin;
    out.keyword(token::end);
    out.end();
    out.sheet.in_heading = false;
}

void write_statement(line& out, const node& statement, int margin) {
    // The expander leaves a PRELOAD of a machine that has no state bits without a signal, which the language cannot
    // say; it loads nothing.
    if (statement.token == token::preload && statement.children.empty())
        return;
    out.indent = margin;
    if (std::ranges::find(simple_statements, statement.token) != std::end(simple_statements))
        return write_simple(out, statement, margin);
    switch (statement.token) {
    case token::if_statement:
    case token::for_statement:
    case token::while_statement: return write_control(out, statement, margin);
    case token::else_keyword: return write_else(out);
    case token::statement_group: return write_block(out, statement, margin);
    default: out.gap(); return print_node(out, statement);
    }
}

} // namespace

void write_simulation(page& sheet, tree::section simulation) {
    sheet.write("\n\nSIMULATION");
    sheet.write(simulation.text.empty() ? "\n\n" : section_name(simulation.text));
    line out{sheet};
    for (const auto& statement : tree::simulation_statements(std::move(simulation.items)))
        write_statement(out, statement, margin_step);
}

} // namespace zolt::tre2src
