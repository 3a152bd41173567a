/*
 * Turns the tree of a statement into a `statement` in one recursive pass. prepare_statement makes
 * a builder, whose build() chooses by token what to read: a condition, loop bounds, traced names
 * or, for other kinds, an operand list. Nested statements go back through build(), while the names
 * of the enclosing loops lie on a stack that comparisons search before the signal table. A name
 * that fits no signal is not refused here but noted in the result, for its user to judge.
 * first_statement searches such results.
 */
#include "simulator/prepared/statement.hpp"

#include "lib/tree/indices.hpp"

#include <algorithm>
#include <set>

namespace zolt::simulator {
namespace {

using tree::token;

prefix prefix_of(const tree::node& written) {
    switch (written.token) {
    case token::not_op: return prefix::complement;
    case token::percent: return prefix::unknown;
    case token::caret: return prefix::floating;
    default: return prefix::none;
    }
}

const tree::node& without_prefix(const tree::node& written) {
    return prefix_of(written) == prefix::none ? written : written.children.at(0);
}

bool is_state_name(const tree::node& name) {
    return name.token == token::state_name || name.token == token::condition_name;
}

/// The first state or condition of a state machine that an expression names; empty when it names none.
std::string state_name_in(const tree::node& expression) {
    std::vector<const tree::node*> open{&expression};
    while (!open.empty()) {
        const auto* next = open.back();
        open.pop_back();
        if (is_state_name(*next))
            return next->text;
        // Pushed last to first, so that the leftmost child is popped next and the name found is
        // the first in written order.
        for (auto child = next->children.rbegin(); child != next->children.rend(); ++child)
            open.push_back(&*child);
    }
    return {};
}

void note_state_name(statement& built, const std::string& name) {
    if (built.state_name.empty())
        built.state_name = name;
}

/// One signal, or one element of a vector: what is left of an operand once zoltbpp has spelled it out.
bool is_one_signal(const tree::node& name) {
    if (name.token != token::identifier)
        return name.token == token::nc || tree::is_supply(name.token) || name.token == token::power_up;
    // D[3] passes, as its only subscript is a literal; a subscript without a literal value does
    // not.
    return name.children.empty() || (name.children.size() == 1 && tree::literal_value(name.children.front()));
}

// A list or range is a node with two children, so "7..4,0" comes from recursion on both sides of
// each sign. A literal is written in decimal, anything else as its own text.
std::string subscript_text(const tree::node& part) {
    if (part.token == token::comma || part.token == token::range)
        return subscript_text(part.children.at(0)) + std::string(tree::keyword_of(part.token)) +
               subscript_text(part.children.at(1));
    const auto value = tree::literal_value(part);
    return value ? std::to_string(*value) : part.text;
}

/// "/D[7..4,0]".
std::string source_text(const tree::node& written) {
    const auto& name = without_prefix(written);
    // A name without a prefix is the same node as `written`, so the count is 0 and the zero
    // character of prefix::none stays out of the text.
    std::string text(&name == &written ? 0 : 1, static_cast<char>(prefix_of(written)));
    if (name.children.empty())
        return text + tree::signal_name(name);
    text += name.text + '[';
    for (const auto& subscript : name.children)
        text += subscript_text(subscript);
    return text + ']';
}

std::string echo_of(const tree::node& source) {
    constexpr std::size_t indent = 10;
    constexpr std::size_t widest_line = 64;
    if (source.children.empty())
        return {};
    std::string text(indent, ' ');
    std::size_t width = indent;
    for (const auto& written : source.children) {
        // This also keeps the nested statements of an IF or a loop out of its echo.
        if (without_prefix(written).token != token::identifier)
            continue;
        const auto entry = source_text(written) + "  ";
        // The indent and the two blanks after each name count. Entries of 6 characters, such as
        // D[3] with its blanks, fit nine to a line, since 10 + 9 * 6 = 64 is not over the limit;
        // the tenth begins a new line. An entry is never split.
        if (width + entry.size() > widest_line) {
            text.append("\n").append(indent, ' ');
            width = indent;
        }
        text += entry;
        width += entry.size();
    }
    return text + '\n';
}

traced_name traced_name_of(const tree::node& written) {
    const auto& name = without_prefix(written);
    traced_name traced{source_text(written), prefix_of(written) == prefix::complement};
    // An element named twice, as in D[3,3], keeps its first place.
    std::set<std::string> seen;
    // Indices that give no list leave the name as written, which names no signal either.
    for (auto& element : tree::element_names(name).value_or(std::vector{source_text(name)}))
        if (seen.insert(element).second)
            traced.elements.push_back(std::move(element));
    return traced;
}

class statement_builder {
public:
    explicit statement_builder(const signal_table& signals) : signals_(signals) {}

    statement build(const tree::node& source) {
        statement built{.kind = source.token};
        const std::span parts(source.children);
        // A group is only a container; the statements in it bring their own echoes.
        if (source.token != token::statement_group)
            built.echo = echo_of(source);

        switch (source.token) {
        case token::statement_group: built.body = build_all(parts); break;
        case token::if_statement:
        case token::while_statement:
            // The condition is the first child and the rest is the body, so in an IF body[0] is
            // the THEN part and body[1], if there is one, the ELSE part.
            built.condition = condition_of(parts[0], built);
            built.body = build_all(parts.subspan(1));
            break;
        case token::for_statement: build_loop(parts[0], parts.subspan(1), built); break;
        case token::trace_on:
            // Traced names do not pass through read_operands, so a vector or a repeated name sets
            // no flag here.
            std::ranges::transform(parts, std::back_inserter(built.traced), traced_name_of);
            for (const auto& written : parts)
                note_state_name(built, state_name_in(written));
            break;
        default: read_operands(parts, built);
        }
        return built;
    }

private:
    std::vector<statement> build_all(std::span<const tree::node> sources) {
        std::vector<statement> built;
        for (const auto& source : sources)
            built.push_back(build(source));
        return built;
    }

    void build_loop(const tree::node& head, std::span<const tree::node> body, statement& built) {
        const auto& bounds = head.children.at(1).children;
        // A bound without a literal value becomes 0.
        built.first = tree::literal_value(bounds.at(0)).value_or(0);
        built.last = tree::literal_value(bounds.at(1)).value_or(0);
        loop_variables_.push_back(head.children.at(0).text);
        built.body = build_all(body);
        loop_variables_.pop_back();
    }

    void read_operands(std::span<const tree::node> list, statement& built) const {
        std::set<std::string> seen;
        for (const auto& written : list) {
            if (is_state_name(without_prefix(written)))
                note_state_name(built, without_prefix(written).text);
            else
                built.names_a_vector |= !is_one_signal(without_prefix(written));
            operand named{.name = tree::signal_name(without_prefix(written)), .prefix = prefix_of(written)};
            named.signal = signals_.find(named.name);
            // True when both or neither of '/' and an inverted declaration apply: the pin is then
            // high for a true operand. With just one of them it is low. A name that was not found
            // reads entry 0 of the table.
            named.means_high = (named.prefix == prefix::complement) == signals_[named.signal].inverted;
            // Names are compared without their prefix, so A and /A are a repeat. The insertion
            // comes first in the test so that it runs for each name. Only the first repeat is
            // noted, and the operand is added all the same.
            if (!seen.insert(named.name).second && !built.repeated_name)
                built.repeated_name = named.name;
            built.operands.push_back(std::move(named));
        }
    }

    condition condition_of(const tree::node& source, statement& built) const {
        note_state_name(built, state_name_in(source));
        // Without a relation the whole source is one logic expression, and `relation` keeps its
        // `none`.
        if (!tree::is_relation(source.token))
            return {.function = expression(source, signals_)};
        // A side may be one signal, a state name or a literal. The flag is only ever added to, so
        // the right side cannot clear what the left side set.
        for (const auto& side : source.children) {
            const auto& named = side.token == token::not_op ? side.children.at(0) : side;
            if (named.token == token::identifier)
                built.names_a_vector |= !is_one_signal(named);
            else if (!is_state_name(named))
                built.names_a_vector |= !tree::literal_value(side).has_value();
        }
        condition test{source.token, comparand_of(source.children.at(0)), comparand_of(source.children.at(1))};
        // A name that is no signal and no FOR variable, such as a group of one letter, cannot be compared: the run
        // refuses it when it comes to the test, as it refuses it in an expression
        for (const auto& side : source.children) {
            const auto& named = side.token == token::not_op ? side.children.at(0) : side;
            const auto name = tree::signal_name(named);
            // Loop variables are excluded because they need not be in the signal table, where 0
            // means not found.
            if (named.token == token::identifier && std::ranges::find(loop_variables_, name) == loop_variables_.end() &&
                signals_.find(name) == 0)
                test.function = expression(named, signals_);
        }
        return test;
    }

    /// A loop variable hides a signal of the same name.
    comparand comparand_of(const tree::node& source) const {
        const bool negated = source.token == token::not_op;
        const auto& named = negated ? source.children.at(0) : source;
        if (named.token != token::identifier)
            return {.constant = tree::literal_value(source).value_or(0)};
        const auto name = tree::signal_name(named);
        // Counts down from the innermost loop, so that of two nested variables with one name the
        // inner one is taken.
        for (auto loop = loop_variables_.size(); loop-- > 0;)
            if (loop_variables_[loop] == name)
                return {.loop = loop};
        return {.level = literal{signals_.find(name), negated}};
    }

    const signal_table& signals_;
    std::vector<std::string> loop_variables_;
};

} // namespace

// Each call has its own builder and so an empty loop stack: `source` is taken to stand in no loop.
statement prepare_statement(const tree::node& source, const signal_table& signals) {
    return statement_builder(signals).build(source);
}

// Tests a statement before its body, and its body before the next statement. The result points
// into the given statements and is valid only while they stay in place.
const statement* first_statement(std::span<const statement> statements, bool (*test)(const statement&)) {
    for (const auto& each : statements) {
        if (test(each))
            return &each;
        if (const auto* inner = first_statement(each.body, test))
            return inner;
    }
    return nullptr;
}

} // namespace zolt::simulator
