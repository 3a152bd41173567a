// Random designs are encoded, disassembled and compiled, and every equation of the tree is then evaluated against the
// design that went in.

#include "lib/tree/equations.hpp"
#include "lib/tree/reader.hpp"
#include "tests/disasm/disassembler.hpp"
#include "tests/disasm/every_device.hpp"
#include "tests/support/fuse_map/random_design.hpp"
#include "tests/support/tree_evaluator.hpp"

#include <random>

namespace zolt::test {
namespace {

using tree::token;

/// What a cell's equation must come to: (OR of `sum`) XOR `first` XOR `complement`.
struct function {
    std::vector<term> sum;
    term first;
    bool complement = false;
};

class comparison {
public:
    comparison(const placed_design& design, const tree::block& compiled) : design_(design), chip_(design.device) {
        for (int i = 0; i < std::ssize(compiled.positions); ++i) {
            const bool is_node = i >= compiled.pin_count;
            if (compiled.positions[i].is_signal())
                declared_[{is_node, i + 1 - (is_node ? compiled.pin_count : 0)}] = compiled.positions[i];
        }
        for (const auto& statement : compiled.find_section(token::equations)->items) {
            if (!tree::is_assignment(statement.token))
                continue;
            const auto target = tree::target_of(statement.children[0]);
            EXPECT_TRUE(equations_.emplace(std::pair(target.signal, target.suffix), &statement).second)
                << target.signal;
        }
        for (const auto& [where, declaration] : declared_) {
            levels_[where] = false;
            values_[declaration.name] = false;
        }
    }

    void check() {
        for (const auto& [number, output] : design_.outputs) {
            SCOPED_TRACE("pin " + std::to_string(number));
            ASSERT_TRUE(declared_.contains({false, number}));
            check_cell({false, number}, output.node);
            check_optional({false, number}, token::trst, output.enable->empty() ? term() : output.enable);
        }
        for (const auto& [where, declaration] : declared_) {
            SCOPED_TRACE(declaration.name);
            if (where.is_node)
                check_cell(where, where.number);
            const bool has_equation = equation(where, token::none) || equation(where, token::t_input);
            EXPECT_EQ(has_equation, where.is_node || design_.outputs.contains(where.number));
        }
    }

private:
    const tree::node* equation(site where, token suffix) const {
        const auto found = equations_.find({declared_.at(where).name, suffix});
        return found == equations_.end() ? nullptr : found->second;
    }

    /// Braces stand for the right-hand side of the equation that they name.
    const tree::node& right_side(const tree::node& statement) const {
        const auto& right = statement.children[1];
        if (right.token != token::open_brace)
            return right;
        const auto named = tree::target_of(right.children[0]);
        const auto& other = *equations_.at({named.signal, named.suffix});
        EXPECT_EQ(tree::target_of(other.children[0]), named);
        return other.children[1];
    }

    void set_level(site where, bool level) {
        const auto& declaration = declared_.at(where);
        levels_[where] = level;
        values_[declaration.name] = level != declaration.inverted;
    }

    bool holds(const term& factors) const {
        return factors &&
               std::ranges::all_of(*factors, [&](literal each) { return levels_.at(each.source) != each.inverted; });
    }

    /// Chance would seldom make a long product true, so each is made true, and then spoiled in one factor.
    void expect_equal(const tree::node& expression, const function& expected) {
        auto terms = expected.sum;
        terms.push_back(expected.first);
        for (int trial = 0; trial < 4; ++trial) {
            for (const auto& chosen : terms) {
                for (const auto& other : terms)
                    for (const auto each : other.value_or(product{}))
                        set_level(each.source, random_() % 2 == 0);
                const auto factors = chosen.value_or(product{});
                const auto spoiled = trial % 2 == 0 || factors.empty() ? factors.size() : random_() % factors.size();
                for (std::size_t i = 0; i < factors.size(); ++i)
                    set_level(factors[i].source, factors[i].inverted == (i == spoiled));
                const bool sum = std::ranges::any_of(expected.sum, [&](const term& each) { return holds(each); });
                ASSERT_EQ(evaluate(expression, values_), (sum != holds(expected.first)) != expected.complement);
            }
        }
    }

    void check_optional(site where, token suffix, const term& expected) {
        const auto* statement = equation(where, suffix);
        ASSERT_EQ(statement != nullptr, expected.has_value()) << tree::keyword_of(suffix);
        if (statement)
            expect_equal(right_side(*statement), {.first = expected});
    }

    const io_layout& io_beside(int buried) const {
        for (const auto& block : chip_.blocks)
            for (const auto& io : block.pins)
                if (io.buried_node == buried)
                    return io;
        throw std::logic_error("no buried node");
    }

    const placed_block& block_of(int node_number) const {
        const int position = node_number - 2;
        const int beyond = position - chip_.arch.total_macrocells();
        return design_.blocks.at(beyond < 0 ? position / chip_.arch.macrocells_per_block
                                            : beyond / chip_.arch.io_pins_per_block());
    }

    void check_cell(site where, int node_number) {
        const auto& cell = design_.cells.at(node_number);
        const bool routed = !chip_.arch.interleaved();
        const bool toggles = cell.kind == storage::t;
        const auto* statement = equation(where, toggles ? token::t_input : token::none);
        ASSERT_TRUE(statement);
        constexpr token signs[] = {token::equals, token::registered, token::registered, token::latched};
        EXPECT_EQ(statement->token, signs[static_cast<int>(cell.kind)]);
        EXPECT_EQ(declared_.at(where).storage, statement->token);

        // Whether the left-hand side stands for the low level. On the 5xx and 6xx that must be the output inverter.
        const bool low = tree::target_of(statement->children[0]).inverted != declared_.at(where).inverted;
        EXPECT_TRUE(routed || low == (cell.inverted && !where.is_node));
        function expected{
            {cell.sum.begin(), cell.sum.end()}, cell.xor_term, routed && cell.inverted != (low && !toggles)};
        if (cell.input_register)
            expected.first = product{pin(io_beside(node_number).pin)};
        expect_equal(right_side(*statement), expected);

        if (cell.kind == storage::combinatorial)
            return;
        check_clock(where, cell, block_of(node_number));
        const bool own = cell.own_terms || chip_.is_615() || (routed && cell.input_register);
        const bool exchanged = cell.swapped != (routed && low && toggles);
        check_optional(where, exchanged ? token::setf : token::rstf, own ? cell.reset : block_of(node_number).reset);
        check_optional(where, exchanged ? token::rstf : token::setf, own ? cell.preset : block_of(node_number).preset);
    }

    void check_clock(site where, const placed_cell& cell, const placed_block& block) {
        const auto* statement = equation(where, token::clkf);
        ASSERT_TRUE(statement);
        const bool crossed = block.clock_crossed.at(cell.clock);
        const auto from_pin = crossed ? !pin(chip_.clock_pins[cell.clock ^ 1]) : pin(chip_.clock_pins[cell.clock]);
        const bool open_when_low = cell.kind == storage::latch && chip_.arch.interleaved();
        const bool written_low = tree::target_of(statement->children[0]).inverted;
        expect_equal(right_side(*statement), {.first = cell.clock_term.value_or(product{from_pin}),
                                              .complement = (cell.clock_inverted != open_when_low) != written_low});
    }

    const placed_design& design_;
    chip_layout chip_;
    std::map<site, tree::declaration> declared_;
    std::map<std::pair<std::string, token>, const tree::node*> equations_;
    std::map<site, bool> levels_;
    signal_values values_;
    std::mt19937 random_;
};

/// Every polarity mark that a note can carry.
void name_pins(placed_design& design) {
    const int pins = device::find_architecture(design.device)->package.pins;
    for (int number = 1; number <= pins; ++number)
        design.names[{false, number}] =
            (number % 3 == 0 ? "$P" : "P") + std::to_string(number) + (number % 2 == 0 ? "-" : "");
}

using RoundTrip = device_test;
INSTANTIATE_TEST_SUITE_P(, RoundTrip, every_device(), device_label);

TEST_P(RoundTrip, CompiledEquationsAgreeWithTheEncodedDesign) {
    const disassembler folder;
    for (unsigned seed = 1; seed <= 4 && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto design = random_design(GetParam(), seed, {.percent_used = seed == 1 ? 100 : 60});
        if (seed % 2 == 0)
            name_pins(design);
        folder.write("d.jed", jedec_text(design));
        const auto disassembled = folder({"d"});
        ASSERT_EQ(findings(disassembled), "") << disassembled.out;
        const auto compiled = folder.run("zoltpar", {"d.zb2"});
        ASSERT_EQ(compiled.status, 0) << compiled.output();
        const auto tree = tree::read_design("VORTEN2.TRE");
        comparison(design, tree.top()).check();
    }
}

} // namespace
} // namespace zolt::test
