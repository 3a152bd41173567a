/*
 * Writes the log line that precedes the messages about a statement. An assignment is announced by
 * a message picked from its target's suffix, together with the target as text; the other announced
 * statements are looked up by kind. Once dots are switched on, a statement gives a dot and no
 * text, except that a CASE statement gives both. The target text is built from the name that
 * name_in finds below the wrappers.
 */
#include "bpp/progress.hpp"

#include "bpp/messages.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

using tree::node;
using tree::token;

/// An equation is announced with its target, by the suffix of the target.
struct target_announcement {
    token suffix;
    support::message_taking<"s"> what;
};
constexpr target_announcement target_announcements[] = {
    {token::setf, message::at_setf},   {token::cmbf, message::at_cmbf},   {token::clkf, message::at_clkf},
    {token::rstf, message::at_rstf},   {token::setup, message::at_setup}, {token::trst, message::at_trst},
    {token::prld, message::at_prld},   {token::turbo, message::at_turbo}, {token::j_input, message::at_j},
    {token::k_input, message::at_k},   {token::r_input, message::at_r},   {token::s_input, message::at_s},
    {token::t1_input, message::at_t1}, {token::t2_input, message::at_t2}, {token::d_input, message::at_d},
    {token::t_input, message::at_t},
};

/// Any other statement by its kind alone.
struct statement_announcement {
    token kind;
    support::message_taking<""> what;
};
constexpr statement_announcement statement_announcements[] = {
    {token::if_statement, message::at_if},
    {token::case_statement, message::at_case},
    {token::for_statement, message::at_for},
};

support::message_taking<"s"> announcement_of_target(token suffix) {
    const auto* found = std::ranges::find(target_announcements, suffix, &target_announcement::suffix);
    // A target without a listed suffix, such as a plain signal, gets the general message.
    return found == std::end(target_announcements) ? message::at_equation : found->what;
}

/// An index as the source has it, as far as it fits on a line.
void append_index(const node& index, std::string& text) {
    constexpr std::size_t longest_index_text = 43;
    const auto append = [&](std::string_view piece) {
        // A piece that would take the text past 43 characters is left out whole, so a number or
        // name is never cut in the middle.
        if (text.size() + piece.size() <= longest_index_text)
            text += piece;
    };
    // The left operand comes before the operator and the right one after it, which restores the
    // written order. With a single child the operator comes first.
    if (index.children.size() > 1)
        append_index(index.children.front(), text);
    append(index.children.empty() ? index.text : tree::keyword_of(index.token));
    if (!index.children.empty())
        append_index(index.children.back(), text);
}

std::string written_target(const node& target) {
    const auto& name = name_in(target);
    std::string index;
    if (!name.children.empty())
        append_index(name.children.front(), index);
    // The suffix is not part of the text, since the message already tells it. An inverted Q with
    // index 3 gives "/Q[3]".
    return (tree::target_of(target).inverted ? "/" : "") + name.text + (index.empty() ? "" : "[" + index + "]");
}

} // namespace

void progress::announce(const tree::equation_item& statement) {
    if (dots_)
        log_.progress_dot();
    if (dots_ && statement.token != token::case_statement)
        return;
    const auto* other = std::ranges::find(statement_announcements, statement.token, &statement_announcement::kind);
    // Assignments are tested first because only they have a target to read. A statement that is
    // neither an assignment nor in the table is not noted.
    if (tree::is_assignment(statement.token))
        log_.note(announcement_of_target(tree::target_of(statement.subject).suffix), written_target(statement.subject));
    else if (other != std::end(statement_announcements))
        log_.note(other->what);
}

// Goes down through any number of inversions and suffixes. The result refers into the tree that
// was passed in, so it is valid only as long as that tree.
const node& name_in(const node& target) {
    const bool is_wrapper = target.token == token::not_op || tree::is_target_suffix(target.token);
    return is_wrapper ? name_in(target.children.front()) : target;
}

} // namespace zolt::bpp
