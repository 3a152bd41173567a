/*
 * Builds one block from its statements, which must arrive in source order. The constructor takes
 * the name and pin list from the head, add sends each later statement to the declarations or to
 * the section that is open, and finish hands the block over. An empty section list means that
 * declarations are still being collected. The first section keyword, or finish if there is none,
 * completes them, and later keywords close the section before them.
 */
#include "compiler/block_builder.hpp"

#include "compiler/declarations.hpp"
#include "lib/support/text.hpp"
#include "lib/tree/file_format.hpp"

#include <algorithm>
#include <utility>

namespace zolt::compiler {
namespace {

bool fits_in_file(const tree::node& item, int level) {
    // The level is tested before the children, so the recursion stops at the first level too many.
    // An item at level 2 with grandchildren needs level 4.
    return level <= tree::deepest_level &&
           std::ranges::all_of(item.children, [&](const tree::node& child) { return fits_in_file(child, level + 1); });
}

} // namespace

// The state machine part takes its device code from pins_, so pins_ has to be initialized before
// it. Members are initialized in the order the class declares them, whatever the order here.
block_builder::block_builder(const syntax_node& head, std::span<const tree::block> macros, context& shared)
    : shared_(shared), macros_(macros), pins_(shared, device_of_head(head, shared)), equations_(shared),
      machine_(shared, pins_.device().code), simulation_(shared) {
    block_.is_macro = head.code == token::macro;
    // A head without children leaves the block unnamed.
    if (!head.children.empty()) {
        const auto& name = strip_inversions(head[0], shared.log).operand.first_leaf();
        block_.name = block_.is_macro ? shared.names.macro_name(name) : shared.names.legal_name(name);
    }
    declare_pin_list(head, pins_, shared);
}

void block_builder::add(syntax_node statement) {
    switch (statement.shape) {
    case form::pin:
    case form::node: return declare_pin_or_node(statement, pins_, shared_);
    case form::group: return add_group(std::move(statement));
    case form::macref: return block_.macrefs.push_back(declare_macref(statement, macros_, shared_));
    case form::sentence: return set_value(statement);
    case form::section: return open_section(statement);
    default: return add_to_section(std::move(statement));
    }
}

void block_builder::set_value(const syntax_node& statement) {
    const bool is_signature = statement.code == token::signature;
    auto& value = is_signature ? block_.signature : block_.collector;
    // A second value draws a warning and still replaces the first.
    if (value)
        shared_.log.warning(support::either<message::second_signature, message::second_collector>(is_signature),
                            statement.at);
    auto text = support::trim_left(statement[0].text);
    // One leading equals sign is dropped along with the blanks around it, so " = AB" is stored as
    // "AB".
    if (text.starts_with('='))
        text = support::trim_left(text.substr(1));
    value = text;
}

void block_builder::add_group(syntax_node statement) {
    block_.groups.push_back(declare_group(statement, shared_));
    // Kept until the declarations are complete, because the check on the members in
    // end_declarations needs the final pins. The move comes last, as declare_group still reads the
    // statement.
    group_statements_.push_back(std::move(statement));
}

void block_builder::end_declarations(position next_keyword) {
    // Only the block_head part is assigned; what block adds to it, such as the sections, is not
    // touched.
    static_cast<tree::block_head&>(block_) = pins_.finish(block_.name, next_keyword);
    // After an error the members are not checked.
    if (shared_.log.failed())
        return;
    for (const auto& statement : group_statements_)
        check_members_remain(statement, shared_);
}

void block_builder::open_section(const syntax_node& keyword) {
    // Conditions do not open a section of their own: they continue the one that is open, with a
    // leaf to mark where they begin.
    if (keyword.code == token::conditions) {
        in_conditions_ = true;
        block_.sections.back().items.push_back(tree::leaf(token::conditions));
        return;
    }
    close_part(keyword.at);
    // Has to be asked before the new section is added, or it would find itself. A repeated section
    // is reported but still opened, so its statements are read as well.
    if (block_.find_section(keyword.code))
        shared_.log.error(message::second_section, keyword.at);
    block_.sections.push_back({.kind = keyword.code});
}

/// Ends the declarations, or the section that is open.
void block_builder::close_part(position next_keyword) {
    if (block_.sections.empty())
        end_declarations(next_keyword);
    else if (block_.sections.back().kind == token::state)
        machine_.end_section(std::exchange(in_conditions_, false));
}

void block_builder::add_to_section(syntax_node statement) {
    has_statements_ = true;
    auto& section = block_.sections.back();
    // Saved now because the statement may be moved away before an error needs its position.
    const auto at = statement.at;
    // One statement can add several items or none, so the depth check starts from this count and
    // covers just the new ones.
    const auto before = section.items.size();
    if (section.kind == token::equations)
        section.items.push_back(equations_.translate(statement));
    else if (section.kind == token::simulation)
        section.items.push_back(simulation_.translate(statement));
    else if (in_conditions_)
        machine_.add_condition(statement, section);
    else
        machine_.add_statement(std::move(statement), section);

    // Items do not start at the same depth in each kind of section, so the count begins at the
    // level that the file format gives.
    const int level = tree::form_of_section(section.kind)->level;
    if (!std::ranges::all_of(std::span(section.items).subspan(before),
                             [&](const tree::node& item) { return fits_in_file(item, level); }))
        shared_.log.error(message::nested_too_deeply, at);
}

tree::block block_builder::finish() {
    // A block without sections gets its declarations completed here; otherwise this closes the
    // last section.
    close_part({});
    // Declarations and bare section keywords do not count as statements.
    if (!has_statements_)
        shared_.log.error_now(message::no_statements);
    // The block is moved out, so the builder is used up after this call.
    return std::move(block_);
}

} // namespace zolt::compiler
