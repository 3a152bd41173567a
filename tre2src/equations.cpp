// EQUATIONS: assignments, and the IF, CASE and FOR statements that nest them.
#include "tre2src/expressions.hpp"
#include "tre2src/sections.hpp"

namespace zolt::tre2src {
namespace {

using tree::equation_item;
using tree::token;

/// What a CASE branch has counted, after its BEGIN, beyond the place of its statements.
constexpr int branch_overhang = 9;

/// The line of a structured statement counts from the first margin, however deeply it is nested.
line begin_statement(page& sheet, int margin) {
    // The blanks indent the text on the page but are not counted: the returned line starts at
    // margin_step at any depth. A plain assignment, by contrast, counts from its real margin.
    sheet.write_blanks(margin);
    return {sheet, margin_step, margin_step};
}

/// An IF or a CASE puts its subject in parentheses, a FOR does not.
enum class subject_form { bare, parenthesised };

void write_heading(line& out, token keyword, const tree::node& subject, subject_form form) {
    const bool parenthesised = form == subject_form::parenthesised;
    // The flag belongs to the page and not to this line, so it must be cleared again below, or the
    // statements that follow would be printed as part of a heading.
    out.sheet.in_heading = true;
    out.keyword(keyword);
    out.gap();
    if (parenthesised)
        out.keyword(token::open_parenthesis);
    print_node(out, subject);
    if (parenthesised)
        out.keyword(token::close_parenthesis);
    out.gap();
    out.sheet.in_heading = false;
}

/// A keyword on a line of its own. The count goes on from the line before.
void write_alone(line& out, token keyword, int margin) {
    out.sheet.write_blanks(margin);
    out.keyword(keyword);
    out.sheet.write("\n");
}

} // namespace

void equations_writer::write(tree::section equations) {
    sheet_.write("\nEQUATIONS\n\n");
    sheet_.write(equations.text.empty() ? "\n\n" : section_name(equations.text));
    for (const auto& item : tree::equation_items(std::move(equations.items), in_tree_))
        write_item(item, margin_step);
}

void equations_writer::write_item(const equation_item& item, int margin) {
    // A switch line is written only on a change: after on, the sequence off, off, on gives one
    // line before the first off and one before the last on. Nested statements pass through here
    // too, so a change inside a body still holds after its END.
    if (item.minimize != in_source_.on)
        sheet_.write(item.minimize ? "\n     MINIMIZE_ON \n" : "\n     MINIMIZE_OFF \n");
    in_source_.on = item.minimize;

    switch (item.token) {
    case token::if_statement: return write_if(item, margin);
    case token::for_statement: return write_for(item, margin);
    case token::case_statement: return write_case(item, margin);
    default: break;
    }
    sheet_.write_blanks(margin);
    line out{sheet_, margin, margin_step};
    print_definition(out, item.subject, item.token, item.expression);
    out.end();
}

// Calls write_item again for each statement, one step deeper, so nesting can go to any depth.
void equations_writer::write_body(line& out, const std::vector<equation_item>& body, int margin) {
    write_alone(out, token::begin, margin);
    for (const auto& item : body)
        write_item(item, margin + margin_step);
    // The statements in the body count on lines of their own, so `out` still stands where BEGIN
    // left it and is set back for END.
    out.column = margin_step;
    write_alone(out, token::end, margin);
}

void equations_writer::write_if(const equation_item& item, int margin) {
    auto out = begin_statement(sheet_, margin);
    write_heading(out, token::if_statement, item.subject, subject_form::parenthesised);
    // A margin of 0, because the heading has not ended its line and THEN follows on it.
    write_alone(out, token::then_keyword, 0);
    write_body(out, item.body, margin);
    // An ELSE with nothing in it is dropped.
    if (item.else_body.empty())
        return;
    write_alone(out, token::else_keyword, margin);
    write_body(out, item.else_body, margin);
}

void equations_writer::write_for(const equation_item& item, int margin) {
    auto out = begin_statement(sheet_, margin);
    write_heading(out, token::for_statement, item.subject, subject_form::bare);
    write_alone(out, token::do_keyword, 0);
    write_body(out, item.body, margin);
}

// Unlike IF and FOR, the subject ends its line here and BEGIN stands alone below it. The branches
// share one `line`, whose count write_branch resets each time.
void equations_writer::write_case(const equation_item& item, int margin) {
    sheet_.write("\n");
    auto out = begin_statement(sheet_, margin);
    write_heading(out, token::case_statement, item.subject, subject_form::parenthesised);
    sheet_.write("\n");
    write_alone(out, token::begin, margin);
    sheet_.write("\n");
    for (const auto& branch : item.branches)
        write_branch(out, branch, margin);
    write_alone(out, token::end, margin);
}

void equations_writer::write_branch(line& out, const tree::case_branch& branch, int margin) {
    sheet_.write_blanks(margin);
    out.column = margin_step;
    print_node(out, branch.label);
    out.gap();
    // The colon goes straight to the page, so it is not added to the column count that sets the
    // inner margin.
    sheet_.write(":");
    out.gap();
    write_alone(out, token::begin, 0);

    // Must be taken after BEGIN, when the count includes the label, so a longer label pushes its
    // statements further right. With a margin of 5 and a count of 20, they start at 5 + 20 - 9 =
    // 16, and so does the branch's END.
    const int inner_margin = margin + out.column - branch_overhang;
    for (const auto& item : branch.body)
        write_item(item, inner_margin);
    write_alone(out, token::end, inner_margin);
    sheet_.write("\n");
}

} // namespace zolt::tre2src
