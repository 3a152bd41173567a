/*
 * Gathers from the design what pairing must know beyond the equations, then runs the pairing steps
 * in order. The constructor walks state machines, macro arguments and groups once and keeps the
 * resulting names in the context. Declarations can be checked from that alone, while apply joins
 * the context with one section's equations and changes both those and the pin table.
 */
#include "bpp/pairing.hpp"

#include "bpp/automatic_pairs.hpp"
#include "bpp/declared_pairs.hpp"
#include "bpp/pair_equations.hpp"
#include "bpp/propagation.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/indices.hpp"
#include "lib/tree/state_machine.hpp"

#include <algorithm>

namespace zolt::bpp {
namespace {

using tree::node;
using tree::token;

/// The first child of a branch is its condition, which is read, not driven.
enum class conditions { passed_over, collected };

// Walks the tree depth first and adds the names at its identifiers. One identifier may yield
// several names, and one whose names cannot be had adds nothing.
void collect_signals(const node& root, std::set<std::string>& signals, conditions of_branches) {
    if (root.token == token::identifier) {
        for (auto& name : tree::element_names(root).value_or(std::vector<std::string>()))
            signals.insert(std::move(name));
        return;
    }
    // For a branch with children C, A and B, passing over starts at index 1 and collects only A
    // and B. Nested branches are treated likewise.
    const bool skips_condition = root.token == token::branch && of_branches == conditions::passed_over;
    for (std::size_t i = skips_condition ? 1 : 0; i < root.children.size(); ++i)
        collect_signals(root.children[i], signals, of_branches);
}

std::set<std::string> signals_driven_by_states(const tree::block& block) {
    std::set<std::string> signals;
    for (const auto& section : block.sections) {
        if (section.kind != token::state)
            continue;
        // Clock items are left out, so that a signal named only there does not count as driven.
        for (const auto& item : tree::state_machine_of(section).items)
            if (item.tree.token != token::clkf && item.tree.token != token::nclkf)
                collect_signals(item.tree, signals, conditions::passed_over);
    }
    return signals;
}

std::set<std::string> signals_named_elsewhere(const tree::block& block) {
    std::set<std::string> signals;
    for (const auto& section : block.sections)
        if (section.kind == token::state)
            for (const auto& item : section.items)
                collect_signals(item, signals, conditions::collected);
    for (const auto& use : block.macrefs) // what a macro is given it may read
        for (const auto& argument : use.arguments)
            collect_signals(argument, signals, conditions::collected);
    return signals;
}

std::map<std::string, std::set<char>> block_letters_of(const tree::block& block) {
    std::map<std::string, std::set<char>> letters;
    // Exactly one letter must follow the prefix: ZOLT_SEG_b gives its members the letter B, while
    // ZOLT_SEG_AB is ignored. A signal in several such groups collects all their letters.
    for (const auto& group : block.groups)
        if (group.name.starts_with(tree::block_group_prefix) &&
            group.name.size() == tree::block_group_prefix.size() + 1 && support::is_letter(group.name.back()))
            for (const auto& member : group.signal_names())
                letters[member].insert(support::to_upper(group.name.back()));
    return letters;
}

} // namespace

bool pairing::is_possible(const device::database& device) {
    return !device.record().pin_map.empty() || device.routes_outputs() ||
           device.record().code == support::unplaced_device_code;
}

// The block is read only here, but the device, pin table, log and options are held by reference
// and must outlive this object.
pairing::pairing(const tree::block& block, const device::database& device, pin_table& pins, const options& chosen,
                 support::reporter& log)
    : context_{device,
               pins,
               log,
               signals_driven_by_states(block),
               signals_named_elsewhere(block),
               block_letters_of(block)},
      options_(chosen) {}

void pairing::check_declarations() const {
    // Where any pin pairs with any node, there is no pinout to hold the declarations against.
    if (!context_.pairs_freely())
        check_declared_pairs(context_);
}

void pairing::apply(equation_set& equations) const {
    // The context refers to the caller's set, so equations stored by a step reach the caller and
    // the steps after it.
    const equation_context context{context_, equations};
    // The design's own pairs come first: this may drop some or add node equations, and the
    // automatic search must start from that result.
    check_pair_equations(context);
    auto_pair(context, options_);
    propagate_functions(context);
}

} // namespace zolt::bpp
