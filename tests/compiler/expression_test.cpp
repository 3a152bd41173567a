// Random expressions are made together with their truth tables, and the compiled tree must have the same.
#include "lib/support/text.hpp"
#include "lib/tree/indices.hpp"
#include "tests/compiler/compile.hpp"
#include "tests/support/tree_evaluator.hpp"

#include <gtest/gtest.h>
#include <random>

namespace zolt::test {
namespace {

// The index of a name is its bit in the row number, and six inputs give the 64 rows that fill a
// 64-bit table. operand() picks V[0], V[1] and V[10] by their indices 3, 4 and 5, so a change of
// order here must be made there too.
const std::vector<std::string> inputs = {"A", "B", "C", "V[0]", "V[1]", "V[10]"};

/// Bit r is the value in row r, where input i has the value of bit i of r.
using truth_table = std::uint64_t;

// Input 0 is 1 in the odd rows, which gives 0xAAAAAAAAAAAAAAAA; input 5 is 1 in rows 32 to 63.
truth_table table_of_input(std::size_t input) {
    truth_table table = 0;
    for (std::uint64_t row = 0; row < 64; ++row)
        table |= (row >> input & 1) << row;
    return table;
}

// From loosest to tightest, since enclosed() compares the values with <.
enum binding { exclusive, sum, product, atom };

struct term {
    std::string text;
    truth_table low, high; ///< for the two elements of a vector target
    binding binds = atom;
};

class generator {
public:
    generator(unsigned seed, bool with_vectors) : random_(seed), with_vectors_(with_vectors) {}

    // Text and tables grow together from the leaves: each operator written into the text is
    // applied to low and high as well. A depth of 0 forces an operand, so the recursion ends.
    term expression(int depth) {
        if (depth == 0 || pick(6) == 0)
            return operand();
        auto left = expression(depth - 1);
        if (pick(5) == 0)
            return {"/(" + left.text + ")", ~left.low, ~left.high};
        if (pick(6) == 0)
            return as_string(left);
        // Made after left in a statement of its own, so that a seed draws its random numbers in a
        // fixed order.
        const auto right = expression(depth - 1);
        const auto join = [&](std::string symbol, binding level, auto apply) -> term {
            // The line end closes the comment; without it the right operand would become part of
            // the comment.
            symbol += pick(4) == 0 ? " ; a comment\n" : " ";
            return {enclosed(left, level) + " " + symbol + enclosed(right, level), apply(left.low, right.low),
                    apply(left.high, right.high), level};
        };
        switch (pick(6)) {
        case 0: return join(":+:", exclusive, std::bit_xor());
        case 1: return join(":*:", exclusive, [](auto a, auto b) { return ~(a ^ b); });
        case 2:
        case 3: return join("+", sum, std::bit_or());
        default: return join("*", product, std::bit_and());
        }
    }

    const std::string& strings() const { return strings_; }

private:
    unsigned pick(unsigned choices) { return random_() % choices; }

    /// Only where precedence needs it, so that the grammar's precedence is put to the test.
    static std::string enclosed(const term& part, binding level) {
        // Parts of equal level stay bare on the right too, so the compiler may group them
        // otherwise than they were made. The value stays the same: A :+: (B :*: C) and (A :+: B)
        // :*: C are both the inverse of A ^ B ^ C.
        return part.binds < level ? "(" + part.text + ")" : part.text;
    }

    /// Substitution is textual, so the name binds no tighter than its text.
    term as_string(term part) {
        // Declared as S1 but used as s1, so the name must be found whatever its case. A string
        // that holds a sum keeps the level of a sum, and a product therefore writes (s1).
        const auto name = "S" + std::to_string(++string_count_);
        strings_ += name + " '" + part.text + "'\n";
        part.text = support::to_lower(name);
        return part;
    }

    term operand() {
        if (pick(12) == 0)
            return pick(2) ? term{"VCC", ~0ULL, ~0ULL} : term{"GND", 0, 0};
        const auto input = pick(6);
        term result{input == 5 && pick(2) ? "v[#hA]" : inputs[input], table_of_input(input), table_of_input(input)};
        // V[1..0] counts down, so its low element is V[1], input 4, and its high one is V[0],
        // input 3.
        if (with_vectors_ && pick(3) == 0)
            result = pick(2) ? term{"V[1..0]", table_of_input(4), table_of_input(3)}
                             : term{"V[#b0, 10]", table_of_input(3), table_of_input(5)};
        for (auto inversions = pick(4); inversions > 0; --inversions)
            result = {"/" + result.text, ~result.low, ~result.high};
        return result;
    }

    std::mt19937 random_;
    bool with_vectors_;
    std::string strings_;
    int string_count_ = 0;
};

/// One element of a vector expression.
tree::node element_of(tree::node root, std::size_t element) {
    // A lone name stands for both elements; a vector gives the name at the position asked for.
    if (root.token == tree::token::identifier) {
        const auto names = tree::element_names(root).value();
        return tree::identifier(names.at(names.size() == 1 ? 0 : element));
    }
    for (auto& child : root.children)
        child = element_of(child, element);
    return root;
}

truth_table table_of(const tree::node& expression) {
    truth_table table = 0;
    for_each_assignment(inputs, [&](const signal_values& values) {
        // The row is worked out from the values, so the order in which the assignments come does
        // not matter.
        std::size_t row = 0;
        for (std::size_t input = 0; input < inputs.size(); ++input)
            row |= std::size_t{values.at(inputs[input])} << input;
        table |= truth_table{evaluate(expression, values)} << row;
    });
    return table;
}

// A factor may be a leaf or an inverted leaf. In A * (B + C) the second factor has children, so
// the answer is false.
bool is_sum_of_products(const tree::node& expression) {
    for (const auto* term : tree::operands_of(expression, tree::token::or_op))
        for (const auto* factor : tree::operands_of(*term, tree::token::and_op))
            if (!(factor->token == tree::token::not_op ? factor->children[0] : *factor).children.empty())
                return false;
    return true;
}

TEST(expressions, mean_what_their_source_means) {
    for (unsigned seed = 0; seed < 1000; ++seed) {
        generator make(seed, seed % 2);
        // Must come before make.strings(), which is filled during this call.
        const auto meant = make.expression(1 + static_cast<int>(seed % 5));
        const auto source = "CHIP T ZOLT610\nPIN 2 A\nPIN 3 B\nPIN 4 C\nPIN 5..7 V[0..1, 10]\nPIN 8,9 Y[0..1]\n"
                            "PIN 10 Z\nSTRING " +
                            make.strings() + "EQUATIONS\n" + (seed % 2 ? "Y[0..1] = " : "Z = ") + meant.text;
        SCOPED_TRACE(source);
        const auto result = compile_body(source);
        ASSERT_TRUE(result.design) << result.log;
        const auto& written = result.design->top().sections.at(0).items.at(0).children.at(1);
        ASSERT_EQ(table_of(element_of(written, 0)), meant.low);
        ASSERT_EQ(table_of(element_of(written, 1)), meant.high);
        // A fitter takes the tree as it is unless a stage is pending.
        ASSERT_TRUE(is_sum_of_products(written) || result.design->header.flags.pending(tree::stage::minimize));
    }
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    while (times-- > 0)
        result += text;
    return result;
}

TEST(expressions, may_be_as_deep_as_a_tree_file_and_no_deeper) {
    const std::string start = "CHIP T ZOLT610 PIN 2 A PIN 3 Y EQUATIONS\nY = ";
    // 32763 lines of "A +" and a last A make 32764 operands. One more is refused, at the Y that
    // begins the equation and not at the last line.
    const auto deepest = compile_body(start + repeated("A +\n", 32763) + "A");
    ASSERT_TRUE(deepest.design);
    const auto& sum = deepest.design->top().sections.at(0).items.at(0).children.at(1);
    EXPECT_EQ(tree::operands_of(sum, tree::token::or_op).size(), 32764U);

    EXPECT_EQ(compile_body(start + repeated("A +\n", 32764) + "A").messages, "E104@2:1");
    EXPECT_EQ(compile_body(start + repeated("(", 200000)).messages, "104");
    EXPECT_EQ(compile_body(start + "A[1" + repeated("+0", 200000) + "]").messages, "104");
    EXPECT_EQ(compile_body(start + "A CASE A BEGIN " + repeated("0,", 200000) + "1: BEGIN END END").messages, "104");
    // The slashes fill columns 5 to 99004, so the warning is at the A in column 99005. However
    // many they are, they do not count as depth.
    EXPECT_EQ(compile_body(start + repeated("/", 99000) + "A").messages, "W115@2:99005");
    EXPECT_EQ(compile_body(start + repeated("A +\n", 20000) + "A $").messages, "E56@20002:3 52");
}

} // namespace
} // namespace zolt::test
