/*
 * Checks a block's names by leading a fresh walk through each group and then each section, all
 * against one set of known names gathered beforehand. In a section the walk takes the section's
 * own line, the heading and the items, in the order in which their lines were recorded. The first
 * refusal throws, so nothing after it is looked at.
 */
#include "lib/tree/names.hpp"

#include "lib/tree/declarations.hpp"
#include "lib/tree/equation_names.hpp"
#include "lib/tree/name_walk.hpp"
#include "lib/tree/simulation_names.hpp"
#include "lib/tree/state_names.hpp"

#include <cassert>
#include <string>
#include <unordered_set>

namespace zolt::tree {
namespace {

void state_heading(name_walk& walk, const section& part) {
    // The name has not been entered yet, so its line is looked up ahead without being taken.
    if (!part.heading.empty() && part.heading.front().token != token::state_name)
        refuse(walk.line_ahead(0),
               "a STATE section is named with something that is no machine's name" + spelled(part.heading.front()));
    for (const auto& name : part.heading)
        machine_name(walk, name);
}

void section_items(name_walk& walk, const section& part) {
    walk.take_line(); // the section's own
    walk.set_copied_as_written(part.kind == token::state);
    state_heading(walk, part);
    bool defining = false;
    std::unordered_set<std::string> states_with_outputs;
    for (const auto& item : part.items) {
        // Once set, this stays set: the CONDITIONS item itself and all items after it go to
        // condition_definition, those before it to machine_statement.
        defining |= item.token == token::conditions;
        switch (part.kind) {
        case token::equations: equation(walk, item); break;
        case token::state:
            defining ? condition_definition(walk, item) : machine_statement(walk, item, states_with_outputs);
            break;
        case token::simulation: simulation_statement(walk, item); break;
        default: walk.skip(item); // an empty section, which holds nothing
        }
    }
    walk.done();
}

} // namespace

void check_names(const block& owner, const block_lines& lines, post_processing stage) {
    assert(lines.groups.size() == owner.groups.size() && lines.sections.size() == owner.sections.size());
    const auto known = names_of(owner);
    for (std::size_t i = 0; i < owner.groups.size(); ++i) {
        name_walk walk(known, lines.groups[i], stage);
        // A group is given only the groups before it: the first gets an empty span, the third gets
        // two.
        group_members(walk, owner.groups[i], std::span(owner.groups).first(i));
    }
    for (std::size_t i = 0; i < owner.sections.size(); ++i) {
        name_walk walk(known, lines.sections[i], stage);
        section_items(walk, owner.sections[i]);
    }
}

} // namespace zolt::tree
