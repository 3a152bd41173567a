/*
 * Turns names into nodes, spells out the members of a group, and finds sections and header items
 * by their token. The finders hand out pointers and references into the design's own vectors, so
 * adding or removing entries there can leave them dangling.
 */
#include "lib/tree/design.hpp"

#include "lib/tree/indices.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zolt::tree {

node name_node(std::string_view name) {
    for (const auto fixed : {token::nc, token::vcc, token::gnd})
        if (name == keyword_of(fixed))
            return leaf(fixed);
    return identifier(std::string(name));
}

std::vector<std::string> group::signal_names() const {
    std::vector<std::string> names;
    // A member for which element_names gives no list counts as one signal under its own text.
    for (const auto& member : members)
        std::ranges::move(element_names(member).value_or(std::vector{member.text}), std::back_inserter(names));
    return names;
}

const section* block::find_section(token kind) const {
    const auto found = std::ranges::find(sections, kind, &section::kind);
    return found == sections.end() ? nullptr : &*found;
}

section* block::find_section(token kind) {
    // The cast only takes off the const that as_const added, since this overload runs on a
    // non-const block.
    return const_cast<section*>(std::as_const(*this).find_section(kind));
}

const std::string& design_header::text(token item) const {
    const auto found = std::ranges::find(items, item, &node::token);
    if (found == items.end())
        throw std::invalid_argument("no such header item");
    return found->text;
}

std::string& design_header::text(token item) {
    return const_cast<std::string&>(std::as_const(*this).text(item));
}

} // namespace zolt::tree
