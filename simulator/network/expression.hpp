// A logic expression, compiled for evaluation. It is one array in prefix order, in which a whole sum or product is
// a single item that knows its extent. A product of plain signals, which is most of what a design consists of, takes
// one load and one AND for each factor.
#pragma once

#include "lib/tree/node.hpp"
#include "simulator/basics/logic.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zolt::simulator {

class signal_table;

/// With these codes the bitwise AND and OR are the logical ones, also for operands that are not known.
enum class truth : std::uint8_t { no = 0b00, maybe = 0b01, yes = 0b11 };

constexpr truth operator&(truth a, truth b) {
    return static_cast<truth>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}

constexpr truth operator|(truth a, truth b) {
    return static_cast<truth>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr truth negated(truth value) {
    return value == truth::maybe ? value : value == truth::no ? truth::yes : truth::no;
}

/// As an operand, whatever is not a definite level counts as unknown.
constexpr truth truth_of(logic value) {
    return strong(value) == logic::high ? truth::yes : strong(value) == logic::low ? truth::no : truth::maybe;
}

constexpr logic logic_of(truth value) {
    return value == truth::maybe ? logic::unknown : level_of(value == truth::yes);
}

/// What an expression holds that cannot be evaluated: a token of the tree, or a name that is no signal.
struct unreadable_item {
    int token = 0; ///< 0 for a name
    std::string name;
};

/// A signal or its complement.
struct literal {
    int signal = 0;
    bool negated = false;

    /// Its place in a table that has both polarities of every signal side by side.
    std::uint32_t index() const { return 2 * static_cast<std::uint32_t>(signal) + negated; }
    static literal at(std::uint32_t index) { return {static_cast<int>(index / 2), index % 2 != 0}; }
};

class expression {
public:
    expression() = default;
    explicit expression(literal operand);
    /// VCC and GND become constants.
    expression(const tree::node& root, const signal_table& signals);

    expression complemented() const;
    expression gated_by(literal enable) const;
    void replace_signal(int old_signal, int new_signal);

    /// Each signal once.
    std::vector<int> signals() const;
    /// Something when the expression is no more than that.
    std::optional<literal> sole_literal() const;
    std::optional<truth> sole_constant() const;
    bool has_constant() const;
    bool is_inversion() const;

    const std::optional<unreadable_item>& bad_item() const { return bad_item_; }

    /// `read` gives the `truth` of a literal from its index.
    template <typename Read>
    truth evaluate(const Read& read) const {
        return value_of(items_.data(), read);
    }

private:
    /// A `product` is an `all` with nothing but literals below it.
    enum class operation : std::uint8_t { literal, constant, product, all, any, differ, same, negate };

    struct item {
        operation what;
        std::uint32_t value; ///< a literal's index, a constant's truth, or how many items an operator has below it

        const item* next() const { return this + 1 + (what > operation::constant ? value : 0); }
    };

    enum class sense { as_written, negated };
    void append(const tree::node& part, const signal_table& signals, sense taken);
    void append_operator(operation what, const std::vector<const tree::node*>& operands, const signal_table& signals);
    expression under(operation what) const;

    template <typename Read>
    static truth value_of(const item* at, const Read& read) {
        if (at->what == operation::literal)
            return read(at->value);
        if (at->what != operation::product)
            return result_of(at, read);
        auto result = truth::yes;
        for (const item& factor : std::span(at + 1, at->value))
            result = result & read(factor.value);
        return result;
    }

    template <typename Read>
    static truth result_of(const item* at, const Read& read) {
        const item* operand = at + 1;
        const item* const end = at->next();
        switch (at->what) {
        case operation::all: {
            auto result = truth::yes;
            for (; operand != end && result != truth::no; operand = operand->next())
                result = result & value_of(operand, read);
            return result;
        }
        case operation::any: {
            auto result = truth::no;
            for (; operand != end && result != truth::yes; operand = operand->next())
                result = result | value_of(operand, read);
            return result;
        }
        case operation::differ:
        case operation::same: {
            const auto left = value_of(operand, read);
            const auto right = value_of(operand->next(), read);
            if (left == truth::maybe || right == truth::maybe)
                return truth::maybe;
            return (left == right) == (at->what == operation::same) ? truth::yes : truth::no;
        }
        case operation::negate: return negated(value_of(operand, read));
        default: return static_cast<truth>(at->value);
        }
    }

    std::vector<item> items_;
    std::optional<unreadable_item> bad_item_;
};

} // namespace zolt::simulator
