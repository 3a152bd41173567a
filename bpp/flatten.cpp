// Flattening. Under the conditions c of the IF and CASE branches around it, Q = e says two things: Q is 1 where e * c,
// and Q is 0 where /e * c. Both are stored, as equations for Q and for /Q, and what the other branches say is added to
// each by OR. Where neither holds nothing was said, and the minimiser is free to choose.
#include "bpp/flatten.hpp"

#include "bpp/conditions.hpp"
#include "bpp/expressions.hpp"
#include "bpp/messages.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <bit>
#include <set>
#include <tuple>

namespace zolt::bpp {
namespace {

using tree::equation_item;
using tree::node;
using tree::token;

constexpr std::uint64_t most_loop_passes = 65536;

/// One branch of an IF or CASE, while its statements are being flattened.
struct open_branch {
    node condition;
    std::vector<equation> complements;
    /// Signal, suffix and polarity of what it and the branches inside it assign, constants apart.
    std::set<std::tuple<std::string, token, bool>> assigned;

    bool assigns_both_polarities(const tree::equation_target& target) const {
        return assigned.contains({target.signal, target.suffix, false}) &&
               assigned.contains({target.signal, target.suffix, true});
    }
};

/// An expression with element `position` of every vector in it.
node element_at(const node& expression, std::size_t position) {
    if (tree::is_name(expression.token) && !expression.children.empty()) {
        const auto index = tree::index_values(expression.children.front()).value().at(position);
        return tree::leaf(expression.token, tree::element_name(expression.text, index));
    }
    node element = tree::leaf(expression.token, expression.text);
    for (const auto& operand : expression.children)
        element.children.push_back(element_at(operand, position));
    return element;
}

bool vectors_have_width(const node& expression, std::size_t width) {
    if (tree::is_name(expression.token))
        return expression.children.empty() || elements_of(expression).size() == width;
    return std::ranges::all_of(expression.children,
                               [&](const node& operand) { return vectors_have_width(operand, width); });
}

/// Whether a number says how wide its vector is, so that no leading zero is assumed.
bool fills(const node& literal, std::uint32_t value, std::size_t width) {
    return std::max<std::size_t>(1, std::bit_width(value)) == width ||
           (literal.token == token::binary && literal.children.front().text.size() == width);
}

class flattener {
public:
    flattener(const group_table& groups, const pin_table& pins, progress& shown, support::reporter& log)
        : groups_(groups), pins_(pins), progress_(shown), log_(log) {}

    equation_set flatten_section(const std::vector<equation_item>& statements) && {
        for (const auto& statement : statements) {
            try {
                flatten(statement);
            } catch (const support::step_abandoned&) {
                branches_.clear();
                loops_.clear();
                loop_passes_ = 1;
            }
        }
        return std::move(equations_);
    }

private:
    void flatten(const equation_item& statement) {
        progress_.announce(statement);
        switch (statement.token) {
        case token::if_statement: return flatten_if(statement);
        case token::case_statement: return flatten_case(statement);
        case token::for_statement: return flatten_for(statement);
        default: return flatten_assignment(statement);
        }
    }

    void flatten_if(const equation_item& statement) {
        auto condition = expand_condition(signals_of(statement.subject), log_);
        flatten_branch(condition, statement.body);
        flatten_branch(expr_not(std::move(condition)), statement.else_body);
    }

    void flatten_case(const equation_item& statement) {
        const auto selector = signals_of(statement.subject);
        std::optional<node> earlier_labels;
        for (const auto& branch : statement.branches) {
            if (branch.label.token == token::otherwise) {
                if (!earlier_labels)
                    log_.fatal(message::otherwise_without_label);
                flatten_branch(expr_not(*earlier_labels), branch.body);
                continue;
            }
            auto condition = case_condition(selector, branch.label, log_);
            earlier_labels = expr_or(condition, std::move(earlier_labels).value_or(constant(false)));
            flatten_branch(std::move(condition), branch.body);
        }
    }

    /// Like a range, a loop runs downwards when its first bound is the larger.
    void flatten_for(const equation_item& statement) {
        const auto& head = statement.subject.children;
        const auto values = tree::index_values(tree::make_node(token::range, head[1].children[0], head[1].children[1]));
        if (!values || loop_passes_ * values->size() > most_loop_passes)
            log_.abandon(message::loop_too_long);
        loop_passes_ *= values->size();
        for (const auto value : *values) {
            loops_.emplace_back(head[0].text, value);
            for (const auto& inner : statement.body)
                flatten(inner);
            loops_.pop_back();
        }
        loop_passes_ /= values->size();
    }

    void flatten_branch(node condition, const std::vector<equation_item>& body) {
        branches_.push_back({std::move(condition)});
        for (const auto& statement : body)
            flatten(statement);
        auto closed = std::move(branches_.back());
        branches_.pop_back();

        // A branch that assigns both Q and /Q has said for itself where Q is 0.
        for (auto complement = closed.complements.rbegin(); complement != closed.complements.rend(); ++complement)
            if (!closed.assigns_both_polarities(complement->target))
                store(std::move(*complement));
        if (!branches_.empty())
            branches_.back().assigned.merge(closed.assigned);
    }

    void flatten_assignment(const equation_item& statement) {
        const auto target = resolved(statement.subject);
        const auto& name = name_in(target);
        if (!tree::is_name(name.token) && !name.children.empty())
            log_.fatal(message::unknown_statement);
        equation model{statement.token, tree::target_of(target), resolved(statement.expression), statement.minimize};
        const bool is_vector = !name_in(statement.subject).children.empty();
        const bool has_braces = contains(model.expression, token::open_brace);
        check_operands(model.expression, is_vector && !has_braces);
        if (has_braces && !branches_.empty())
            log_.abandon(message::brace_in_condition);
        if (has_braces)
            substitute_braces(model.expression);

        const auto* members = groups_.find(name);
        const auto signals = members ? *members : tree::element_names(name).value();
        if (tree::is_literal(model.expression.token) && model.target.suffix != token::setup)
            return assign_number(model, signals, is_vector);
        if (!vectors_have_width(model.expression, signals.size()))
            log_.abandon(message::widths_differ, signals.size());
        for (std::size_t i = 0; i < signals.size(); ++i)
            emit(model, signals[i], element_at(model.expression, i));
    }

    /// A vector takes one bit for each element; a signal, or every member of a group, takes the number's one bit.
    void assign_number(const equation& model, const std::vector<std::string>& signals, bool is_vector) {
        const auto width = is_vector ? signals.size() : 1;
        const auto value = value_for(model.expression, width, message::constant_too_wide, log_);
        if (!fills(model.expression, value, width))
            log_.warning(message::constant_padded);
        for (std::size_t i = 0; i < signals.size(); ++i)
            emit(model, signals[i], constant(bit_for(value, is_vector ? i : 0, width)));
    }

    void substitute_braces(node& expression) {
        if (expression.token != token::open_brace) {
            for (auto& operand : expression.children)
                substitute_braces(operand);
            return;
        }
        const auto wanted = tree::target_of(expression.children.front());
        const auto* same = equations_.find(wanted);
        const auto* found = same ? same : equations_.find(wanted.signal, wanted.suffix);
        if (!found)
            log_.abandon(message::brace_undefined, tree::target_text(wanted));
        if (tree::is_literal(found->expression.token))
            log_.abandon(message::brace_is_number, tree::target_text(wanted));
        expression = same ? found->expression : expr_not(found->expression);
    }

    void emit(const equation& model, const std::string& signal, node expression) {
        equation flat{
            model.op, {signal, model.target.suffix, model.target.inverted}, std::move(expression), model.minimize};
        if (branches_.empty())
            return store(std::move(flat));

        const bool is_constant = tree::is_supply(flat.expression.token);
        if (!is_constant)
            branches_.back().complements.push_back(conditioned(complement_of(flat)));
        if (constant_level(flat.expression) == false && !flat.is_control()) {
            // Of Q.T and /Q.T the first one says when Q toggles, so the written polarity must be there first.
            if (flat.target.suffix == token::t_input)
                store(flat);
            flat = complement_of(flat);
        }
        if (!is_constant)
            branches_.back().assigned.emplace(signal, flat.target.suffix, flat.target.inverted);
        store(conditioned(std::move(flat)));
    }

    static equation complement_of(equation flat) {
        flat.target.inverted = !flat.target.inverted;
        flat.expression = expr_not(std::move(flat.expression));
        return flat;
    }

    equation conditioned(equation flat) const {
        for (auto branch = branches_.rbegin(); branch != branches_.rend(); ++branch)
            flat.expression = expr_and(std::move(flat.expression), branch->condition);
        return flat;
    }

    /// A declared storage prevails over the operator that the source used.
    void store(equation flat) {
        const auto storage = pins_.storage_of(flat.target.signal);
        if (storage != token::none && !flat.is_control() && flat.target.suffix != token::t_input)
            flat.op = storage;
        equations_.store(std::move(flat), log_);
    }

    node resolved(node expression) const {
        resolve_indices(expression, loops_, log_);
        check_elements(expression);
        return expression;
    }

    /// The compiler has checked every name but those whose index has to be worked out.
    void check_elements(const node& expression) const {
        if (tree::split_element_name(expression.text) && !pins_.knows(expression.text))
            log_.abandon(message::element_undeclared, expression.text);
        for (const auto& operand : expression.children)
            check_elements(operand);
    }

    /// A condition or a selector: vectors may stand in it, but groups may not.
    node signals_of(const node& subject) const {
        auto result = resolved(subject);
        check_operands(result, true);
        return result;
    }

    void check_operands(const node& expression, bool vectors_allowed) const {
        if (tree::is_name(expression.token) &&
            (groups_.find(expression) || (!expression.children.empty() && !vectors_allowed)))
            log_.abandon(message::not_one_signal, expression.text);
        if (!tree::is_name(expression.token) && !tree::is_literal(expression.token))
            for (const auto& operand : expression.children)
                check_operands(operand, vectors_allowed);
    }

    const group_table& groups_;
    const pin_table& pins_;
    progress& progress_;
    support::reporter& log_;
    equation_set equations_;
    std::vector<open_branch> branches_; // innermost last
    loop_variables loops_;
    std::uint64_t loop_passes_ = 1; // of all open loops together
};

} // namespace

equation_set flatten_equations(const std::vector<equation_item>& statements, const group_table& groups,
                               const pin_table& pins, progress& shown, support::reporter& log) {
    return flattener(groups, pins, shown, log).flatten_section(statements);
}

} // namespace zolt::bpp
