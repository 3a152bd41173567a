#include "bpp/equation_set.hpp"

#include "bpp/expressions.hpp"
#include "bpp/messages.hpp"
#include "lib/tree/file_format.hpp"

namespace zolt::bpp {
namespace {

using tree::token;

/// For these the minimiser takes X and /X as the places where X is 1 and where it is 0. Every other target has one
/// equation only.
bool has_off_set(token suffix) {
    return suffix == token::none || suffix == token::t_input || (suffix >= token::j_input && suffix <= token::s_input);
}

std::string operator_text(token op) {
    return " " + std::string(tree::keyword_of(op)) + " ";
}

/// The later equation prevails where it speaks, and the result has a true target: enables, sets and resets have no
/// inverted form in the later stages.
void merge_opposite(equation& later, tree::node earlier) {
    if (later.target.inverted)
        later.expression = expr_and(expr_not(std::move(later.expression)), std::move(earlier));
    else
        later.expression = expr_or(std::move(later.expression), expr_not(std::move(earlier)));
    later.target.inverted = false;
}

} // namespace

void equation_set::store(equation added, support::reporter& log) {
    auto& places = places_[added.target.signal];
    for (const auto place : places) {
        auto& found = equations_[place];
        const bool opposite = found.target.inverted != added.target.inverted;
        if (found.target.suffix != added.target.suffix || (opposite && has_off_set(added.target.suffix)))
            continue;
        added.merges = found.merges + 1;
        if (added.merges > tree::deepest_level)
            log.abandon(message::too_many_assignments, tree::target_text(added.target));
        if (found.op != added.op)
            log.warning(message::operators_differ, operator_text(added.op), operator_text(found.op));
        if (opposite)
            merge_opposite(added, std::move(found.expression));
        else
            added.expression = expr_or(std::move(added.expression), std::move(found.expression));
        found = std::move(added);
        return;
    }
    places.push_back(equations_.size());
    equations_.push_back(std::move(added));
}

const equation* equation_set::find(const tree::equation_target& target) const {
    for (const auto* candidate : of(target.signal))
        if (candidate->target == target)
            return candidate;
    return nullptr;
}

const equation* equation_set::find(const std::string& signal, token suffix) const {
    const auto* true_form = find({signal, suffix, false});
    return true_form ? true_form : find({signal, suffix, true});
}

std::vector<const equation*> equation_set::of(const std::string& signal) const {
    std::vector<const equation*> found;
    if (const auto places = places_.find(signal); places != places_.end())
        for (const auto place : places->second)
            found.push_back(&equations_[place]);
    return found;
}

} // namespace zolt::bpp
