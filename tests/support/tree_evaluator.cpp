/*
 * Works out what a design's flat equations say, so that tests can compare designs by behaviour.
 * The constructor files each assignment under its signal and suffix; value() evaluates one such
 * entry for given signal levels, and next() combines the entries of a register into its level
 * after a clock. Signals without a given level are evaluated through their own equations, by
 * recursion through level_of. An empty optional means that the equations leave the result open,
 * while contradictions and missing equations throw.
 */
#include "tests/support/tree_evaluator.hpp"

#include "lib/tree/equations.hpp"
#include "lib/tree/indices.hpp"

#include <stdexcept>

namespace zolt::test {
namespace {

using tree::token;

template <typename Lookup>
bool evaluate_with(const tree::node& expression, const Lookup& level_of) {
    const auto operand = [&](std::size_t i) { return evaluate_with(expression.children.at(i), level_of); };
    switch (expression.token) {
    case token::vcc: return true;
    case token::gnd: return false;
    case token::identifier: return level_of(tree::signal_name(expression));
    case token::not_op: return !operand(0);
    // AND and OR leave the right operand alone when the left one decides, so a signal without a
    // level goes unnoticed there; XOR and XNOR always ask for both.
    case token::and_op: return operand(0) && operand(1);
    case token::or_op: return operand(0) || operand(1);
    case token::xor_op: return operand(0) != operand(1);
    case token::xnor_op: return operand(0) == operand(1);
    default: throw std::runtime_error("no Boolean operator: " + std::to_string(static_cast<int>(expression.token)));
    }
}

int products_in(const tree::node& expression) {
    // Sums over OR, XOR and XNOR and takes anything else as one product, except constants, which
    // cost none. A & B # !C gives 2. An OR beneath an AND or a NOT is not looked into.
    if (expression.token == token::or_op || expression.token == token::xor_op || expression.token == token::xnor_op)
        return products_in(expression.children.at(0)) + products_in(expression.children.at(1));
    return expression.token != token::vcc && expression.token != token::gnd;
}

/// Q.D is another way to write Q.
token without_d(token suffix) {
    return suffix == token::d_input ? token::none : suffix;
}

} // namespace

void for_each_assignment(const std::vector<std::string>& names,
                         const std::function<void(const signal_values&)>& visit) {
    constexpr std::size_t most_names = 24;
    if (names.size() > most_names)
        throw std::runtime_error("too many signals to try every combination");
    signal_values values;
    // Bit i is the level of names[i]: with two names, 2 means 0 for the first and 1 for the
    // second. No names still give one visit. The map is reused, so a visitor that keeps it must
    // copy it.
    for (unsigned bits = 0; bits < 1U << names.size(); ++bits) {
        for (std::size_t i = 0; i < names.size(); ++i)
            values[names[i]] = (bits >> i & 1) != 0;
        visit(values);
    }
}

bool evaluate(const tree::node& expression, const signal_values& values) {
    return evaluate_with(expression, [&](const std::string& name) { return values.at(name); });
}

tree_evaluator::tree_evaluator(const tree::design& design) {
    for (const auto& section : design.top().sections) {
        if (section.kind != token::equations)
            continue;
        for (const auto& item : section.items) {
            if (tree::is_minimize_mark(item.token))
                continue;
            if (!tree::is_assignment(item.token))
                throw std::runtime_error("the equations are not flat");
            const auto assigned = tree::target_of(item.children.at(0));
            auto& forms = equations_[{assigned.signal, without_d(assigned.suffix)}];
            // A signal and suffix may have two forms, one for the signal and one for its
            // complement, but not two of the same kind. As D counts as no suffix, Q and Q.D clash
            // as well.
            for (const auto& earlier : forms)
                if (earlier.inverted == assigned.inverted)
                    throw std::runtime_error(assigned.signal + " is assigned twice");
            forms.push_back({item, assigned.inverted});
        }
    }
}

bool tree_evaluator::has(const std::string& signal, token suffix) const {
    return equations_.contains({signal, without_d(suffix)});
}

std::optional<bool> tree_evaluator::value(const std::string& signal, token suffix, const signal_values& values) const {
    const auto& forms = forms_of(signal, suffix);
    const auto holds = [&](const form& one) {
        return evaluate_with(one.statement.children.at(1),
                             [&](const std::string& name) { return level_of(name, values); });
    };
    // The result when the first form's expression is true: 1 for Q, 0 for !Q. For T it is 1 either
    // way, because a register and its complement toggle together.
    const bool where_first_holds = suffix == token::t_input || !forms.front().inverted;
    const bool first = holds(forms.front());
    // A single form implies its opposite, so only a pair can clash or leave a gap. With A = X and
    // !A = Y, X = 1 and Y = 0 give 1, both 0 give no value, and both 1 throw.
    const bool second = forms.size() == 1 ? !first : holds(forms.back());
    if (first && second)
        throw std::runtime_error(signal + " is 1 and 0 at once");
    if (!first && !second)
        return std::nullopt;
    return first == where_first_holds;
}

std::optional<bool> tree_evaluator::next(const std::string& signal, const signal_values& values) const {
    if (has(signal))
        return value(signal, token::none, values);
    if (has(signal, token::j_input))
        return next_from_inputs(signal, token::j_input, token::k_input, values);
    if (has(signal, token::s_input))
        return next_from_inputs(signal, token::s_input, token::r_input, values);
    // T is the last resort, so a signal without any of these equations throws here. A toggle of 1
    // turns a present level of 1 into 0.
    const auto toggles = value(signal, token::t_input, values);
    return toggles ? std::optional(*toggles != level_of(signal, values)) : std::nullopt;
}

const tree::node* tree_evaluator::statement(const std::string& signal, token suffix) const {
    return has(signal, suffix) ? &forms_of(signal, suffix).front().statement : nullptr;
}

int tree_evaluator::product_terms(const std::string& signal, token suffix) const {
    // Of a pair of forms, only the one assigned first is counted.
    return products_in(forms_of(signal, suffix).front().statement.children.at(1));
}

const std::vector<tree_evaluator::form>& tree_evaluator::forms_of(const std::string& signal, token suffix) const {
    const auto found = equations_.find({signal, without_d(suffix)});
    if (found == equations_.end())
        throw std::runtime_error("no equation for " + signal + " " + std::string(tree::keyword_of(suffix)));
    return found->second;
}

bool tree_evaluator::level_of(const std::string& name, const signal_values& values) const {
    // Given levels come first, and that also ends the recursion: a signal that feeds back into its
    // own equation must therefore be in `values`. Only an equation with a plain equals sign may
    // stand in for a level; the present state of a register has to be given.
    if (const auto given = values.find(name); given != values.end())
        return given->second;
    const auto* definition = statement(name);
    const auto level =
        definition && definition->token == token::equals ? value(name, token::none, values) : std::nullopt;
    if (!level)
        throw std::runtime_error(name + " has no value");
    return *level;
}

std::optional<bool> tree_evaluator::next_from_inputs(const std::string& signal, token set, token reset,
                                                     const signal_values& values) const {
    const auto sets = value(signal, set, values);
    const auto resets = value(signal, reset, values);
    // S and R both at 1 have no defined result, and an unknown one counts as 1 here. J and K skip
    // this test, as both at 1 toggle.
    if (set == token::s_input && sets.value_or(true) && resets.value_or(true))
        return std::nullopt;
    // At 0 only the set input matters, at 1 only the reset input. With J = K = 1 this gives 1 from
    // 0 and 0 from 1; an unknown input that matters leaves the result open.
    if (!level_of(signal, values))
        return sets;
    return resets ? std::optional(!*resets) : std::nullopt;
}

} // namespace zolt::test
