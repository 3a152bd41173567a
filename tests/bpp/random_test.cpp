// Flattening against an interpreter that runs the statements themselves.
#include "bpp/conditions.hpp"
#include "lib/tree/indices.hpp"
#include "tests/bpp/processed.hpp"
#include "tests/support/tree_evaluator.hpp"

#include <array>
#include <random>
#include <sstream>

namespace zolt::bpp {
namespace {

using tree::token;

// Six inputs give 64 combinations, few enough to try them all for each program. The generator also
// writes the highest index, 5, directly into its texts.
constexpr int input_count = 6;
constexpr int output_count = 6;

/// Inputs are the bits of a number. An output that no statement assigns stays empty.
using outputs = std::array<std::optional<bool>, output_count>;

// The same condition twice, as source text and as a function of the input bits. The test is only
// as good as the agreement of the two.
struct formula {
    std::string text;
    std::function<bool(unsigned)> value;
};

// The default run does nothing, so an empty statement can stand for a missing ELSE or a missing
// rest and leaves its outputs unassigned.
struct statement {
    std::string text;
    std::function<void(unsigned, outputs&)> run = [](unsigned, outputs&) {};
};

/// Which of the two forms, Q and /Q, the statements give an output.
struct forms {
    // inverse_first tells whether the first form given was /Q. It stays empty for an output that
    // no statement mentions.
    bool on = false, off = false;
    std::optional<bool> inverse_first;
};

/// Makes statements over X[0..5] that assign Q[0..5], each at most once on any path.
class generator {
public:
    explicit generator(unsigned seed) : random_(seed) {}

    // Shares out the outputs first to first + count - 1: the head takes the first own of them and
    // the rest gets those behind. With six outputs and own = 2, the head assigns within Q[0..1]
    // and the rest within Q[2..5], so no path assigns an output twice.
    statement block(int first, int count, int depth) {
        if (count == 0)
            return {};
        const int own = 1 + below(count);
        // At depth 0 only an assignment is possible, which ends the recursion.
        const auto head = depth > 0 && below(4) != 0 ? branching(first, own, depth - 1) : assignment(first, own);
        // One time in five the remaining outputs are dropped, so that some stay unassigned.
        const auto rest = below(5) == 0 ? statement() : block(first + own, count - own, depth);
        return {head.text + "\n" + rest.text, [=](unsigned x, outputs& q) { head.run(x, q), rest.run(x, q); }};
    }

    std::array<forms, output_count> forms_of;

private:
    // The bound must be above zero. The standard fixes the sequence of mt19937, but not that of
    // its distributions, so the plain remainder lets a seed give the same draws with any library.
    int below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }
    static std::string text(int number) { return std::to_string(number); }
    static bool bit(unsigned x, int index) { return (x >> index & 1) != 0; }

    formula expression(int depth) {
        if (depth == 0 || below(3) == 0) {
            const int index = below(input_count);
            const bool inverted = below(2);
            return {(inverted ? "/X[" : "X[") + text(index) + "]",
                    [=](unsigned x) { return bit(x, index) != inverted; }};
        }
        const auto a = expression(depth - 1), b = expression(depth - 1);
        switch (below(3)) {
        case 0: return {"(" + a.text + " * " + b.text + ")", [=](unsigned x) { return a.value(x) && b.value(x); }};
        // A NOR, computed as neither operand being true.
        case 1: return {"/(" + a.text + " + " + b.text + ")", [=](unsigned x) { return !a.value(x) && !b.value(x); }};
        default: return {"(" + a.text + " :+: " + b.text + ")", [=](unsigned x) { return a.value(x) != b.value(x); }};
        }
    }

    /// Three neighbouring inputs in either direction, and the number that they spell.
    std::pair<std::string, std::function<int(unsigned)>> selector() {
        // low is at most 3, so low + 2 is still an input.
        const int low = below(input_count - 2);
        if (below(2))
            return {"X[" + text(low + 2) + ".." + text(low) + "]", [=](unsigned x) { return int(x >> low & 7); }};
        // In a list the first signal is the highest bit, so X[low] counts 4, X[low+1] counts 2 and
        // the inverted X[low+2] counts 1. With low = 0 and only X[0] high this spells 4 + 0 + 1 =
        // 5.
        return {"X[" + text(low) + ".." + text(low + 1) + "], /X[" + text(low + 2) + "]",
                [=](unsigned x) { return 4 * bit(x, low) + 2 * bit(x, low + 1) + !bit(x, low + 2); }};
    }

    statement branching(int first, int count, int depth) {
        const auto group = [](const statement& inner) { return " BEGIN " + inner.text + " END\n"; };
        const auto select = selector();
        // low is 0 to 6 and high is low + 1 to 7, so a label range always has at least two values
        // and fits the three selector bits.
        const int low = below(7), high = low + 1 + below(7 - low);
        // Both branches may assign the same outputs, since only one of them runs. They are made in
        // the order of the text, which inverse_first relies on.
        const auto then_part = block(first, count, depth);
        const auto else_part = below(2) ? block(first, count, depth) : statement();
        formula condition;
        std::string source;
        if (below(2)) {
            condition.value = [=](unsigned x) { return select.second(x) >= low && select.second(x) <= high; };
            source = "CASE (" + select.first + ") BEGIN " + text(high) + ".." + text(low) + ":" + group(then_part) +
                     "OTHERWISE:" + group(else_part) + "END";
        } else {
            // low is at most 6, so its decimal digit is also the right hexadecimal one.
            condition = below(2) ? expression(2) : formula{select.first + " = #h" + text(low), [=](unsigned x) {
                                                               return select.second(x) == low;
                                                           }};
            source = "IF (" + condition.text + ") THEN" + group(then_part) + "ELSE" + group(else_part);
        }
        return {source, [=](unsigned x, outputs& q) { (condition.value(x) ? then_part : else_part).run(x, q); }};
    }

    statement assignment(int first, int count) {
        const bool inverted = below(3) == 0;
        const int last = first + count - 1;
        const std::string name = inverted ? "/Q[" : "Q[";
        // The target runs from last down to first, so Q[last] takes the highest bit and Q[i] takes
        // bit i - first of the right side.
        const auto target = name + text(last) + (count > 1 ? ".." + text(first) : "") + "] = ";
        const auto gate = expression(1);
        const int number = below(1 << count);
        const int kind = below(3);
        for (int i = first; i <= last; ++i) {
            // A constant gives an output only one form: Q where the output becomes high, /Q where
            // it becomes low. So /Q[1..0] = 1 makes Q[0] low and Q[1] high. The other two kinds of
            // assignment give both forms, and the one that is written comes first.
            const bool level = bit(number, i - first) != inverted;
            forms_of[i].on |= kind != 0 || level;
            forms_of[i].off |= kind != 0 || !level;
            if (!forms_of[i].inverse_first)
                forms_of[i].inverse_first = kind == 0 ? !level : inverted;
        }
        const std::string sources[] = {
            target + text(number),
            target + "X[" + text(last - first) + (count > 1 ? "..0" : "") + "] * " + gate.text,
            "FOR I := " + text(first) + " TO " + text(first) + " DO BEGIN " + target + "X[5-I] :+: " + gate.text +
                " END",
        };
        return {sources[kind], [=](unsigned x, outputs& q) {
                    for (int i = first; i <= last; ++i) {
                        const bool levels[] = {bit(number, i - first), bit(x, i - first) && gate.value(x),
                                               bit(x, 5 - first) != gate.value(x)};
                        q[i] = levels[kind] != inverted;
                    }
                }};
    }

    std::mt19937 random_;
};

// Bit i of the number becomes the level of element i, whichever way a statement lists the vector.
test::signal_values levels_of(const std::string& vector, unsigned bits, unsigned width) {
    test::signal_values values;
    for (unsigned i = 0; i < width; ++i)
        values[tree::element_name(vector, i)] = bits >> i & 1;
    return values;
}

// The level of an output for inputs where no statement assigns it. With only one form given, that
// form is false there, so Q is low and an output with only /Q is high. With both, the count of
// options tells the mode: none leaves the level open, -DC0 alone makes the first form false, and
// -DC0 with -AH makes Q low.
std::optional<bool> where_uncovered(const forms& given, std::size_t option_count) {
    if (!given.on || !given.off)
        return given.off;
    return option_count == 0 ? std::nullopt : std::optional(option_count == 1 && *given.inverse_first);
}

TEST(flattening, random_statements_mean_what_an_interpreter_makes_of_them) {
    const std::vector<std::string> modes[] = {{}, {"-DC0"}, {"-DC0", "-AH"}};
    for (unsigned seed = 0; seed < 150; ++seed) {
        generator make(seed);
        const auto program = make.block(0, output_count, 3);
        const auto& options = modes[seed % 3];
        const processed result("CHIP T ZOLT610 PIN ? X[0..5] PIN ? Q[0..5] COMB EQUATIONS\n" + program.text, options);
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + program.text + result.run.output());
        ASSERT_EQ(result.run.status, 0);

        const test::tree_evaluator flat(result.design);
        // An output without a form has no equation to evaluate and is skipped. For the others an
        // open level must come out as open, not as low.
        for (unsigned x = 0; x < 1u << input_count; ++x) {
            outputs expected;
            program.run(x, expected);
            for (unsigned i = 0; i < output_count; ++i) {
                if (!make.forms_of[i].inverse_first)
                    continue;
                ASSERT_EQ(flat.value(tree::element_name("Q", i), token::none, levels_of("X", x, input_count)),
                          expected[i] ? expected[i] : where_uncovered(make.forms_of[i], options.size()))
                    << "Q[" << i << "] at " << x;
            }
        }
        ASSERT_EQ(test::run_in_process("zoltbpp", options).status, 0);
        ASSERT_EQ(result.folder.read("VORTEN2.TRE"), result.after) << "a second run changed the tree";
    }
}

class range_labels : public ::testing::Test {
protected:
    // Calls case_condition directly, with a selector of one vector S, so no source has to be
    // compiled for each range.
    tree::node decoded(unsigned first_index, unsigned last_index, std::uint32_t low, std::uint32_t high) {
        const auto range = [](auto a, auto b) {
            return tree::make_node(token::range, tree::number_node(a), tree::number_node(b));
        };
        return case_condition({token::identifier, "S", {range(first_index, last_index)}}, range(low, high), log_);
    }

private:
    // log_ is built on console_, and members are built in the order of declaration, so console_
    // has to come first.
    std::ostringstream console_;
    support::reporter log_{{"TEST", "bpp.msg"}, console_};
};

TEST_F(range_labels, are_exact_on_up_to_six_bits_in_both_directions) {
    for (unsigned width = 1; width <= 6; ++width) {
        // Both tables are indexed by the number that the selector spells. S[0] is the highest bit
        // of a rising selector, so for width 3 the value 1 sets S[2] there, but S[0] in the
        // falling one.
        std::vector<test::signal_values> falling, rising(1u << width);
        for (unsigned value = 0; value < 1u << width; ++value) {
            falling.push_back(levels_of("S", value, width));
            for (unsigned i = 0; i < width; ++i)
                rising[value][tree::element_name("S", width - 1 - i)] = value >> i & 1;
        }
        for (unsigned low = 0; low < 1u << width; ++low) {
            for (unsigned high = low; high < 1u << width; ++high) {
                // The rising selector also gets its label from high to low, so the order of the
                // two ends must not matter.
                const auto down = decoded(width - 1, 0, low, high), up = decoded(0, width - 1, high, low);
                for (unsigned value = 0; value < 1u << width; ++value) {
                    ASSERT_EQ(test::evaluate(down, falling[value]), low <= value && value <= high)
                        << low << ".." << high;
                    ASSERT_EQ(test::evaluate(up, rising[value]), low <= value && value <= high) << low << ".." << high;
                }
            }
        }
    }
}

// Trying all 32-bit values is out of reach, so each range is tested at the listed edges and their
// neighbours, where a carry between bits or halves would show.
TEST_F(range_labels, are_exact_at_the_boundaries_of_16_and_32_bits) {
    const std::uint32_t edges[] = {0,       1,          0x7fff,     0x8000,     0xffff,
                                   0x10000, 0x7fffffff, 0x80000000, 0xfffffffe, 0xffffffff};
    for (const auto low : edges) {
        for (const auto high : edges) {
            if (high < low)
                continue;
            const auto condition = decoded(31, 0, low, high);
            // The arithmetic is unsigned and wraps: below 0 comes 0xffffffff and above 0xffffffff
            // comes 0, which are both useful values to test.
            for (const auto edge : edges)
                for (const auto value : {edge - 1, edge, edge + 1})
                    ASSERT_EQ(test::evaluate(condition, levels_of("S", value, 32)), low <= value && value <= high)
                        << low << ".." << high << " at " << value;
        }
    }
}

} // namespace
} // namespace zolt::bpp
