// Whatever the device and the options, every output and next state stays what the design made it.
#include "tests/support/equation_text.hpp"
#include "tests/zoltmin/stage/stage_fixture.hpp"

#include <random>

namespace zolt::test {
namespace {

using tree::token;

// Used twice: to write random control equations into a design and to compare each of them
// afterwards.
constexpr std::pair<const char*, token> controls[] = {
    {".CLKF", token::clkf}, {".SETF", token::setf}, {".RSTF", token::rstf}, {".TRST", token::trst}};

/// A design with one signal Q over the inputs I0 and on, and perhaps a node N paired with it.
class random_design {
public:
    // The generator is borrowed and advances with each draw, so successive designs differ while
    // the whole series repeats for the same seed. Adding or moving a draw changes all designs that
    // follow.
    random_design(std::mt19937& random, int input_count) : random_(random) {
        for (int i = 0; i < input_count; ++i)
            inputs.push_back("I" + std::to_string(i));
        const bool is_pin = below(4) != 0;
        // Only a pin can have a paired node, so N never appears beside a buried Q.
        paired = is_pin && below(2) == 0;
        source.push_back(std::string(is_pin ? "PIN 3 " : "NODE 2 ") + (coin() ? "/Q" : "Q"));
        if (paired)
            source.push_back(coin() ? "NODE ? N PAIR Q" : "NODE 3 /N PAIR Q");
        if (below(8) == 0)
            source.push_back("MINIMIZE_OFF");

        // 0 is combinational, 1 a latch, 2 and 3 a plain register, 4 a toggle, 5 has J and K, and
        // 6 has S and R.
        const int kind = below(7);
        // Q may appear on right sides only if it stores a value, since a combinational Q would
        // depend on itself. It has to be added before the equations are drawn.
        if (kind > 0)
            inputs.emplace_back("Q");
        if (kind <= 4)
            define(kind == 4 ? ".T" : "", kind == 0 ? " = " : kind == 1 ? " *= " : " := ");
        else
            define_two_inputs(kind == 5 ? ".J" : ".S", kind == 5 ? ".K" : ".R");
        for (const auto& control : controls)
            if (below(4) == 0)
                add_equation("Q", control.first, " = ", expression(2));
    }

    // These are also the signals that difference() assigns values to, including Q where it holds
    // state.
    lines inputs;
    lines source;
    bool paired = false;
    // Set when the node's copied equation makes it the opposite of the pin. difference() needs it
    // to work out N from Q.
    bool node_is_complement = false;

private:
    // The bound has to be above zero, because it is the divisor.
    int below(int bound) { return static_cast<int>(random_() % bound); }
    bool coin() { return below(2) == 0; }

    std::string literal() { return (coin() ? "/" : "") + inputs[below(static_cast<int>(inputs.size()))]; }

    std::string sum_of(int terms, const std::function<std::string()>& product) {
        lines products(terms);
        std::ranges::generate(products, product);
        return joined(products, " + ");
    }

    /// It may repeat or contradict itself.
    std::string short_product() {
        lines factors(2 + below(2));
        std::ranges::generate(factors, [&] { return literal(); });
        return joined(factors, " * ");
    }

    std::string long_product() {
        // VCC keeps the product valid when no input is picked, and does not change its value
        // otherwise.
        lines factors{"VCC"};
        for (const auto& input : inputs)
            if (below(3) != 0)
                factors.push_back((coin() ? "/" : "") + input);
        return joined(factors, " * ");
    }

    // The depth falls by one per level and 0 gives a literal, a constant or a sum of products, so
    // the recursion ends. Of twelve choices, one is a constant, one a literal, two are sums, one
    // is a negated operation and the other seven are plain ones.
    std::string expression(int depth) {
        constexpr std::array operators{" + ", " * ", " :+: ", " :*: "};
        const int choice = below(12);
        if (choice == 0)
            return coin() ? "VCC" : "GND";
        if (depth == 0 || choice == 1)
            return literal();
        if (choice <= 3)
            return "(" + sum_of(2 + below(3), [&] { return short_product(); }) + ")";
        const auto left = expression(depth - 1);
        return (choice == 4 ? "/(" : "(") + left + operators[below(4)] + expression(depth - 1) + ")";
    }

    /// Wide designs get sums that are long enough to be split.
    std::string function() {
        // The size may include Q: designs from 4 inputs have at most 5 and those from 9 have at
        // least 9, so 8 separates them. Wide ones get 16 to 29 products.
        if (inputs.size() < 8)
            return expression(3);
        const auto sum = sum_of(16 + below(14), [&] { return long_product(); });
        return coin() ? sum : literal() + (coin() ? " :+: " : " :*: ") + sum;
    }

    /// In one form, or in both as under an IF, which leaves the value free where the condition fails.
    void add_equation(const std::string& name, const std::string& suffix, const char* assignment,
                      const std::string& value) {
        const bool inverted = coin();
        const auto target = [&](bool slash) { return (slash ? "/" : "") + name + suffix + assignment; };
        if (inputs.size() >= 8 || below(3) != 0)
            return source.push_back(target(inverted) + value);
        // Both right sides contain the condition, one with the value and one with its complement.
        // Where the condition is 0 neither form is true, and the result is free.
        auto condition = "(" + literal();
        condition += " + " + literal() + ")";
        source.push_back(target(inverted) + condition + " * (" + value + ")");
        source.push_back(target(!inverted) + condition + " * /(" + value + ")");
    }

    void define(const std::string& suffix, const char* assignment) {
        // 0 writes the equation for the pin alone, 1 for the node alone, and 2 or 3 for the pin
        // with a copy for the node.
        const int given_for = paired ? below(4) : 0;
        const auto first = source.size();
        add_equation(given_for == 1 ? "N" : "Q", suffix, assignment, function());
        if (given_for < 2)
            return;
        // The node repeats a right side of the pin, as N = {Q} does. A toggle equation has only the one.
        const auto line = suffix.empty() ? source.back() : source[first];
        node_is_complement = coin();
        // The slash is chosen so that the right side stays the same: for /Q = I0 and a
        // complementary node, N equals /Q, so N = I0 needs no slash.
        const bool inverted = line.starts_with('/') != node_is_complement;
        // Only the first Q, the target, is replaced. What follows it is kept as it stands,
        // including any Q on the right side.
        source.push_back((inverted ? "/N" : "N") + line.substr(line.find('Q') + 1));
    }

    void define_two_inputs(const std::string& set, const std::string& reset) {
        const auto first = source.size();
        add_equation("Q", set, " := ", expression(2));
        add_equation("Q", reset, " := ", expression(2));
        if (!paired || coin())
            return;
        // The end is fixed beforehand because the loop appends to the list it walks, and each line
        // is copied because appending may move the strings.
        for (auto i = first, end = source.size(); i < end; ++i) {
            auto line = source[i];
            line[line.find('Q')] = 'N';
            source.push_back(line);
        }
    }

    std::mt19937& random_;
};

/// The first difference, or nothing.
std::string difference(const random_design& design, const tree_evaluator& before, const tree_evaluator& after) {
    const auto defines = [&](const std::string& name) {
        return std::ranges::any_of(std::array{token::none, token::t_input, token::j_input, token::s_input},
                                   [&](token suffix) { return before.has(name, suffix); });
    };
    std::string found;
    // An empty wanted value means that the original left it free, so any result is accepted. A
    // wanted value with none found counts as a difference, and only the first is kept.
    const auto expect = [&](std::optional<bool> wanted, std::optional<bool> got, const std::string& what) {
        if (wanted && wanted != got && found.empty())
            found = what;
    };
    for_each_assignment(design.inputs, [&](signal_values values) {
        // A paired node has no state of its own, so its value is derived from Q instead of being
        // assigned freely.
        if (design.paired && values.contains("Q"))
            values["N"] = values["Q"] != design.node_is_complement;
        const auto next = after.next("Q", values);
        if (defines("Q"))
            expect(before.next("Q", values), next, "Q");
        if (design.paired && defines("N"))
            expect(before.next("N", values), after.next("N", values), "N");
        // The result must keep the pair consistent even where the design gave an equation for only
        // one of the two.
        if (design.paired && next)
            expect(*next != design.node_is_complement, after.next("N", values), "N against Q");
        for (const auto& [name, suffix] : controls) {
            if (before.has("Q", suffix))
                expect(before.value("Q", suffix, values), after.value("Q", suffix, values), name);
            // Clock, set and reset have to reach the node as they reach the pin. The output enable
            // is compared for the pin alone.
            if (before.has("Q", suffix) && design.paired && suffix != token::trst)
                expect(before.value("Q", suffix, values), after.value("N", suffix, values), name);
        }
    });
    return found;
}

class random_designs : public stage_fixture, public ::testing::WithParamInterface<const char*> {
protected:
    void check(int input_count, const std::string& options) {
        const random_design design(random, input_count);
        SCOPED_TRACE(options + "\n" + joined(design.source, "\n"));
        const auto given = flat_design(GetParam(), design.source);
        put(given);
        const auto run = zoltmin(options);
        ASSERT_NE(run.status, 1) << run.out;
        SCOPED_TRACE("gave\n" + joined(equations_of(result()), "\n"));
        ASSERT_EQ(difference(design, tree_evaluator(given), tree_evaluator(result())), "");

        // Q and N are single characters, so one dot matches either. Equations with these suffixes
        // must not come out in the inverted form.
        for (const auto& line : equations_of(result()))
            EXPECT_THAT(line, ::testing::Not(::testing::ContainsRegex("^/.\\.(J|K|S|R|SETF|TRST)")));
        if (input_count < 8)
            check_round_trip(design, given);
    }

    // Converts the tree that the last run left, yet compares with the design as first given, so
    // errors of both steps would show.
    void check_round_trip(const random_design& design, const tree::design& given) const {
        ASSERT_EQ(zoltmin("-tre2pla").status, 0);
        ASSERT_EQ(zoltmin("-pla2tre -otre back").status, 0);
        ASSERT_EQ(difference(design, tree_evaluator(given), tree_evaluator(result("back.TRE"))), "");
    }

    // The digits after the first four characters of the device name are the seed, 510 for ZOLT510.
    // A failure can therefore be repeated, and each name in the list below has to follow this
    // pattern.
    std::mt19937 random{support::parse_number<unsigned>(std::string_view(GetParam()).substr(4)).value()};
};

const lines register_options{"", "-d", "-t", "-dt", "-id", "-it", "-idt"};
const lines polarity_options{"-a", "-ah", "-al", "-ao", "-ao -con", "-efast", "-min_off"};

TEST_P(random_designs, keep_their_logic_under_every_option_and_through_a_pla_file) {
    // Seven by seven option sets with eight designs each make 392 designs per device. After a
    // failure the inner condition stops the remaining ones too.
    for (const auto& registers : register_options)
        for (const auto& polarity : polarity_options)
            for (int i = 0; i < 8 && !HasFailure(); ++i)
                check(4, registers + " " + polarity);
}

TEST_P(random_designs, keep_their_logic_when_wide_and_split) {
    int split = 0;
    for (const auto& polarity : polarity_options) {
        for (const auto& registers : {"", "-d", "-t", "-dt"}) {
            // This draw comes from the same generator as the designs, so it also shifts what the
            // later ones look like.
            check(9, polarity + " " + registers + (random() % 2 == 0 ? " -p 8 -th 12" : " -p 12 -th 12 -hs"));
            // Designs with 9 inputs skip the round trip, so this file is still the direct result.
            // The bool adds 1 if a generated node name occurs in it.
            split += folder.read("VORTEN2.TRE").find("_N_O_D_E_") != std::string::npos;
        }
    }
    // At least 8 of the 28 runs have to split an equation. Otherwise the test could pass without
    // having exercised splitting.
    EXPECT_GE(split, 8);
}

INSTANTIATE_TEST_SUITE_P(series, random_designs,
                         ::testing::Values("ZOLT510", "ZOLT615", "ZOLT620", "ZOLT755", "ZOLT865"));

} // namespace
} // namespace zolt::test
