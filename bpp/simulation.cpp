/*
 * Rewrites simulation statements in place, walking nested groups, IF, WHILE and FOR bodies
 * recursively. Conditions are resolved and expanded, while the operands of clock, set, preload and
 * check statements are replaced by a flat list with one node per signal. Groups, vectors and lists
 * all pass through signals_of, which carries an inversion or level mark down to each signal. A
 * value given to several signals is spread over them by inverting those whose bit is 0. An
 * abandoned statement does not stop the ones after it.
 */
#include "bpp/simulation.hpp"

#include "bpp/conditions.hpp"
#include "bpp/expressions.hpp"
#include "bpp/messages.hpp"
#include "bpp/progress.hpp"
#include "lib/tree/indices.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>

namespace zolt::bpp {
namespace {

using tree::node;
using tree::token;

void make_decimal(node& root) {
    // A literal whose value cannot be worked out stays as written. Hexadecimal 1F becomes 31.
    if (const auto value = tree::is_radix(root.token) ? tree::literal_value(root) : std::nullopt)
        root = tree::number_node(*value);
    for (auto& child : root.children)
        make_decimal(child);
}

/// '%' and '^' say something other than a level, so an inversion has nothing to turn round.
node with_other_level(node operand) {
    return operand.token == token::percent || operand.token == token::caret ? std::move(operand)
                                                                            : expr_not(std::move(operand));
}

class simulation_flattener {
public:
    simulation_flattener(const group_table& groups, support::reporter& log) : groups_(groups), log_(log) {}

    void flatten(node& statement) const {
        // A group only holds other statements, which come through here themselves, so a dot for
        // the group would count it on top of them.
        if (statement.token != token::statement_group)
            log_.progress_dot();
        const std::span parts(statement.children);
        switch (statement.token) {
        case token::statement_group: return flatten_all(parts);
        case token::if_statement:
        case token::while_statement: expand_head(parts.front()); return flatten_all(parts.subspan(1));
        // The head of a loop only has its numbers made decimal; the loop is not unrolled here.
        case token::for_statement: make_decimal(parts.front()); return flatten_all(parts.subspan(1));
        case token::trace_on: return expand_trace(statement);
        case token::clockf:
        case token::trace_off:
        case token::check:
        case token::checkq:
        case token::setf:
        case token::prldf:
        case token::preload:
        case token::testf:
            // No loop variables are passed, so an index that uses a name has no value and abandons
            // the statement. This must come before signals_of_all, which expects resolved indices.
            resolve_indices(statement, {}, log_);
            statement.children = signals_of_all(statement.children);
            return;
        default: log_.fatal(message::unknown_statement);
        }
    }

private:
    void flatten_all(std::span<node> statements) const {
        for (auto& statement : statements)
            flatten(statement);
    }

    void expand_head(node& condition) const {
        resolve_indices(condition, {}, log_);
        make_decimal(condition);
        // A condition without lists or ranges already speaks of single signals and is left in the
        // form it was written in.
        if (contains(condition, token::comma) || contains(condition, token::range))
            condition = expand_condition(std::move(condition), log_);
    }

    void expand_trace(node& statement) const {
        std::vector<node> traced;
        for (auto& operand : statement.children) {
            const auto& name = name_in(operand);
            // A group is replaced by its signals even here, whereas a vector stays one operand.
            if (groups_.find(name)) {
                std::ranges::move(signals_of(operand), std::back_inserter(traced));
            } else if (tree::is_name(name.token)) {
                // The indices are resolved on a copy so that a bad one is still reported, while an
                // identifier goes on as it was written. Other names take the resolved copy.
                auto checked = operand;
                resolve_indices(checked, {}, log_);
                // The name refers into the operand, so its token has to be read before the operand
                // is moved; the condition of the choice is evaluated first.
                traced.push_back(name.token == token::identifier ? std::move(operand) : std::move(checked));
            }
        }
        statement.children = std::move(traced);
    }

    std::vector<node> signals_of_all(const std::vector<node>& operands) const {
        std::vector<node> signals;
        for (const auto& operand : operands)
            std::ranges::move(signals_of(operand), std::back_inserter(signals));
        return signals;
    }

    /// One operand for each signal, under whatever stood over the whole.
    std::vector<node> signals_of(const node& operand) const {
        switch (operand.token) {
        case token::comma: return signals_of_all(operand.children);
        // An operand with a value may stand inside a list, so each part of the list can have a
        // number of its own.
        case token::equals: return signals_given(operand.children[0], operand.children[1]);
        case token::not_op:
        case token::percent:
        case token::caret: {
            // The operand is split first and the mark is then put on each part: an inverted list
            // of A and B becomes inverted A and inverted B.
            auto signals = signals_of(operand.children.front());
            for (auto& signal : signals)
                signal = operand.token == token::not_op ? with_other_level(std::move(signal))
                                                        : tree::make_node(operand.token, std::move(signal));
            return signals;
        }
        default: break;
        }
        const auto* members = groups_.find(operand);
        // Something that is neither a group nor a name, such as a literal, is passed on unchanged.
        if (!members)
            return tree::is_name(operand.token) ? elements_of(operand) : std::vector{operand};
        std::vector<node> signals;
        for (const auto& member : *members)
            signals.push_back(tree::name_node(member));
        return signals;
    }

    /// The signals take the value's lowest bits, the last signal the least significant. Unlike an equation, a test
    /// vector may name fewer signals than the number has bits: the higher bits are left out.
    std::vector<node> signals_given(const node& operand, const node& number) const {
        auto signals = signals_of(operand);
        // The width is that of the number type, not the count of signals, so only a number beyond
        // 32 bits is refused.
        const auto value =
            value_for(number, std::numeric_limits<std::uint32_t>::digits, message::constant_too_wide, log_);
        // A 1 leaves the signal as it is and a 0 turns it round. For A, B, C and the value 5,
        // binary 101, only B is inverted; 13, binary 1101, gives the same because its top bit has
        // no signal.
        for (std::size_t i = 0; i < signals.size(); ++i)
            if (!bit_for(value, i, signals.size()))
                signals[i] = with_other_level(std::move(signals[i]));
        return signals;
    }

    const group_table& groups_;
    support::reporter& log_;
};

} // namespace

void flatten_simulation(std::vector<node>& statements, const group_table& groups, support::reporter& log) {
    const simulation_flattener flattener(groups, log);
    for (auto& statement : statements) {
        // The try stands inside the loop, so an error ends one outermost statement with everything
        // nested in it, and the loop goes on.
        try {
            flattener.flatten(statement);
        } catch (const support::step_abandoned&) {
            // Counted, so no result is written; the other statements may have errors of their own to show.
        }
    }
}

} // namespace zolt::bpp
