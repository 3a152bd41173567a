// The shape that equations take, and the designs that are refused.
#include "tests/support/equation_text.hpp"
#include "tests/zoltmin/stage/stage_fixture.hpp"

namespace zolt::test {
namespace {

using ::testing::ElementsAre;
using tree::token;

/// An equation with the products of each sum in alphabetical order, and the factors of each product.
std::string sorted_text(const tree::node& root) {
    // Takes all operands of a chain of the same operator at once, so neither nesting nor order
    // affects the text: B * A + C and C + A * B both give A * B + C.
    if (root.token == token::or_op || root.token == token::and_op) {
        lines operands;
        for (const auto* operand : tree::operands_of(root, root.token))
            operands.push_back(sorted_text(*operand));
        std::ranges::sort(operands);
        return joined(operands, root.token == token::or_op ? " + " : " * ");
    }
    // Other operators with two operands, such as assignments and `:+:`, keep their sides in place.
    // Expected equations must therefore name the operands of an exclusive or in the order in which
    // they are produced.
    if (root.children.size() == 2)
        return sorted_text(root.children[0]) + " " + std::string(keyword_of(root.token)) + " " +
               sorted_text(root.children[1]);
    return equation_text(root);
}

struct shape_case {
    const char* device;
    const char* options;
    lines source;
    lines expected;
    int status = 0;
};

class equations : public stage_fixture {
protected:
    // Both lists are parsed and sorted in the same way, so only the order of terms and factors is
    // ignored. The order of the equations and their number still have to match. The result is read
    // from the tree that the run just before it left behind.
    void expect_shapes(const std::vector<shape_case>& cases) const {
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(each.device) + " " + each.options + ": " + joined(each.source, "; "));
            const auto run = minimise(each.device, each.source, each.options);
            EXPECT_EQ(run.status, each.status) << run.out;
            lines got;
            lines wanted;
            for (const auto& line : equations_of(result()))
                got.push_back(sorted_text(parse_equation(line)));
            for (const auto& line : each.expected)
                wanted.push_back(sorted_text(parse_equation(line)));
            EXPECT_EQ(got, wanted);
        }
    }

    // Counts in the tree of the latest run, so it has to be called before another design is
    // minimised.
    int terms(const std::string& signal, token suffix = token::none) const {
        return tree_evaluator(result()).product_terms(signal, suffix);
    }
};

TEST_F(equations, sums_are_minimised_unless_marked) {
    // A * B is logically redundant, since S or /S covers it either way. That makes it a good
    // probe: it disappears when the sum is minimised and stays where minimising is off.
    const std::string guarded = "X = A * S + B * /S + A * B";
    // Where both X and /X are given, inputs that neither covers are free: X = A * C with /X = /A *
    // C leaves C = 0 open, so X = A is enough. The form written first is the one kept, as the next
    // case shows. With `-min_off` the second form is dropped and nothing is reduced. Equations
    // under MINIMIZE_OFF come after the minimised ones.
    expect_shapes({
        {"ZOLT510", "", {"X = A * B + A * /C + /A * B + C"}, {"X = A + B + C"}},
        {"ZOLT510", "", {guarded}, {"X = A * S + B * /S"}},
        {"ZOLT510", "", {"MINIMIZE_OFF", guarded}, {guarded}},
        {"ZOLT835", "-min_off -ao -t", {guarded}, {guarded}},
        {"ZOLT510",
         "",
         {"MINIMIZE_ON", "MINIMIZE_OFF", guarded, "MINIMIZE_OFF", "MINIMIZE_ON", "Y = A + A * B"},
         {"Y = A", guarded}},
        {"ZOLT510", "", {"X = A * C", "/X = /A * C"}, {"X = A"}},
        {"ZOLT510", "", {"/X = /A * C", "X = A * C"}, {"/X = /A"}},
        {"ZOLT510", "-min_off", {"X = A * C", "/X = /A * C"}, {"X = A * C"}},
        {"ZOLT510", "", {"X = A * /A", "/Y = B + /B", "/Z = C", "Z = GND"}, {"/Z = VCC", "/Y = VCC", "X = GND"}},
    });
}

TEST_F(equations, known_minima_are_found) {
    minimise("ZOLT610", {"X = A :+: B :+: C :+: D"});
    // The exclusive or of four inputs is true for 8 of 16 combinations, no two of which differ in
    // a single input, so no products can be merged.
    EXPECT_EQ(terms("X"), 8);

    // As a D register Q3 needs Q3 * /Q2 + Q3 * /Q1 + Q3 * /Q0 + /Q3 * Q2 * Q1 * Q0, four terms. As
    // a T register it toggles on the single product Q2 * Q1 * Q0.
    const lines counter{"Q0 := /Q0", "Q1 := Q1 :+: Q0", "Q2 := Q2 :+: Q1 * Q0", "Q3 := Q3 :+: Q2 * Q1 * Q0"};
    const lines toggles{"Q3.T := Q0 * Q1 * Q2", "Q2.T := Q0 * Q1", "Q1.T := Q0", "Q0.T := VCC"};
    expect_shapes({{"ZOLT510", "-t", counter, toggles}, {"ZOLT865", "-t", counter, toggles}});
    EXPECT_TRUE(minimise("ZOLT510", counter, "-t").says("Q3.T               D, 4 terms (+)  ->  T, 1 terms (+)"));
}

TEST_F(equations, the_exclusive_or_gate_is_used_where_it_saves_terms) {
    // A * B :+: C * D takes two products with the gate and four as a plain sum, so the gate stays.
    // A :+: B takes two either way and becomes a sum. ZOLT510 has no such gate, so there the
    // exclusive or has to be multiplied out.
    expect_shapes({
        {"ZOLT835", "", {"X = A * B + C * D :+: E * F"}, {"X = E * F :+: A * B + C * D"}},
        {"ZOLT835", "", {"X = A :*: (B + C)"}, {"X = VCC :+: /A :+: /B * /C"}},
        {"ZOLT835", "", {"X = A :*: VCC"}, {"X = VCC :+: /A"}},
        {"ZOLT835", "", {"X = VCC :+: GND"}, {"X = VCC"}},
        {"ZOLT835", "", {"X = A :+: B"}, {"X = A * /B + /A * B"}},
        {"ZOLT835", "", {"Q := A * B :+: C * D"}, {"Q := A * B :+: C * D"}},
        {"ZOLT510", "", {"X = VCC :+: A * B"}, {"X = /A + /B"}},
    });
}

TEST_F(equations, polarity_follows_the_option_the_declaration_and_the_device) {
    // Three products, while the complement needs only /A * /B * /C. A device with an exclusive-or
    // gate can use that one product and keep the output's polarity through `VCC :+:`; without the
    // gate the equation itself has to become one for /X, which ends in status 2.
    const lines sum{"X = A + B + C"};
    // `-al` turns the polarity even where this costs terms: A * B becomes /A + /B. A declaration
    // of /X reverses what `-ah` asks for. On ZOLT610 clock and reset lose their inversion even
    // under `-min_off`, whereas ZOLT615, which can invert clocks, turns C + D into the single
    // product /C * /D.
    expect_shapes({
        {"ZOLT510", "-a", sum, sum},
        {"ZOLT510", "-ao", sum, {"/X = /A * /B * /C"}, 2},
        {"ZOLT510", "-al", {"X = A * B"}, {"/X = /A + /B"}, 2},
        {"ZOLT510", "-ah", {"PIN 3 /X", "X = A * B"}, {"/X = /A + /B"}, 2},
        {"ZOLT510", "-al", {"X = A * C", "/X = /A * C"}, {"/X = /A"}, 2},
        {"ZOLT510", "-ao", {"Q.T := A + B"}, {"Q.T := A + B"}},
        {"ZOLT835", "-a", sum, {"X = VCC :+: /A * /B * /C"}},
        {"ZOLT835", "-ao", sum, {"X = VCC :+: /A * /B * /C"}},
        {"ZOLT835", "-ao -con", sum, {"/X = /A * /B * /C"}},
        {"ZOLT835", "-al", {"X = A * B"}, {"/X = VCC :+: A * B"}},
        {"ZOLT835", "-al", {"PIN 3 P PAIR N", "NODE ? N", "N := P"}, {"/N := /P"}},
        {"ZOLT835", "-al", {"X = VCC"}, {"/X = GND"}},
        {"ZOLT835", "-ao -con", {"Q.T := A + B"}, {"Q.T := VCC :+: /A * /B"}},
        {"ZOLT610",
         "-min_off",
         {"Q := A", "/Q.CLKF = C", "/Q.RSTF = R + S"},
         {"Q := A", "Q.CLKF = /C", "Q.RSTF = /R * /S"}},
        {"ZOLT615", "", {"Q := A", "Q.CLKF = C + D"}, {"Q := A", "/Q.CLKF = /C * /D"}},
    });
}

TEST_F(equations, registers_take_the_form_that_is_asked_for) {
    // A JK register sets on J while low and holds unless K while high. Its D form is therefore J *
    // /Q + /K * Q, here A * /Q + /B * Q.
    const lines jk{"Q.J := A", "Q.K := B"};
    expect_shapes({
        {"ZOLT510", "", jk, jk},
        {"ZOLT510", "-id", jk, {"Q := A * /Q + /B * Q"}},
        {"ZOLT510", "-it", {"Q.S := A", "/Q.R := B"}, {"Q.T := A * /Q + /B * Q"}},
        {"ZOLT510", "-it", {"Q := A"}, {"Q := A"}},
        {"ZOLT510", "-d", {"/Q.T = A"}, {"/Q := A * Q + /A * /Q"}},
        {"ZOLT835", "-d", {"Q.T := A * B * C"}, {"Q := Q :+: A * B * C"}},
        // Four terms and one fill a cluster alike, so D stays; a fifth does not fit.
        {"ZOLT510", "-dt", {"Q.T := A * B * C"}, {"Q := Q * /A + Q * /B + Q * /C + /Q * A * B * C"}},
        {"ZOLT510", "-dt", {"Q.T := A * B * C * D"}, {"Q.T := A * B * C * D"}},
        {"ZOLT835", "-dt", {"Q.T := A * B * C"}, {"Q.T := A * B * C"}},
        {"ZOLT835", "", {"Q := Q :+: A * B", "Q.T := A * B"}, {"Q.T := A * B"}},
        {"ZOLT610", "-t", {"PIN 3 P PAIR N", "NODE 3 N", "N := P"}, {"N := P"}},
    });
}

TEST_F(equations, a_pin_and_its_node_share_their_equations) {
    // Pin and node are two names for one register, so what is given for either is completed on the
    // other: P gets the clock of N, and N the data of P. The output enable belongs to the pin
    // alone. In the JK case the inputs are swapped, N holds the opposite of P, and /N can be
    // written with the pin's own value.
    const std::string pair = "NODE ? N PAIR P";
    expect_shapes({
        {"ZOLT510",
         "",
         {pair, "P := A", "P.TRST = E", "N.CLKF = C"},
         {"N := A", "N.CLKF = C", "P := A", "P.CLKF = C", "P.TRST = E"}},
        {"ZOLT510", "", {pair, "/P = A"}, {"/P = A", "/N = A"}},
        {"ZOLT510", "", {pair, "P = A", "/N = A"}, {"/N = A", "P = A"}},
        {"ZOLT835", "", {"PIN 3 P", pair, "N = VCC :+: A"}, {"N = VCC :+: A", "P = VCC :+: A"}},
        {"ZOLT510", "", {pair, "/P = C + /A * /C", "P = A * /C", "N = A * /C"}, {"/N = C + /A", "/P = C + /A"}},
        {"ZOLT510",
         "-d",
         {pair, "P.J := A", "P.K := B", "N.J := B", "N.K := A"},
         {"/N := A * /P + /B * P", "P := A * /P + /B * P"}},
        // A pin that can be disabled does not tell what its register holds.
        {"ZOLT510",
         "-t",
         {pair, "P := A", "/N := A", "P.TRST = E"},
         {"/N.T := A * N + /A * /N", "P.T := A * N + /A * /N", "P.TRST = E"}},
    });
}

TEST_F(equations, one_that_is_too_large_stays_as_it_is) {
    // The additional product lies within one of the pairs, so 12 terms remain and the equation is
    // still small enough to be minimised without a warning.
    ASSERT_EQ(minimise("ZOLT865", {"X = " + sum_of_pairs(12) + " + A0 * B0 * B1"}).status, 0);
    EXPECT_EQ(terms("X"), 12);

    const auto large = "X = " + sum_of_pairs(13);
    const auto run = minimise("ZOLT865", {"PIN 3 Y", "Y = A * S + B * /S + A * B", large});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.says("WARNING M1620")) << run.out;
    // The large equation must come back exactly as written, while Y in the same design is still
    // reduced from 3 terms to 2. One equation that is given up does not stop the others.
    EXPECT_EQ(equations_of(result()).front(), large);
    EXPECT_EQ(terms("Y"), 2);

    // No warning this time, since minimising this equation is not attempted.
    EXPECT_EQ(minimise("ZOLT865", {"MINIMIZE_OFF", large}).status, 0);

    // Of two forms one remains, here the one that the option asks for.
    const auto turned = minimise("ZOLT610", {"/X = /A0 * /A1 * C", "X = /C * (" + sum_of_pairs(14) + ")"}, "-ah");
    EXPECT_TRUE(turned.says("M1620") && turned.says("M1910")) << turned.out;
    // The matcher takes exactly one element, so /X has to be gone altogether, although it was
    // written first and had a single product.
    EXPECT_THAT(equations_of(result()), ElementsAre(::testing::StartsWith("X = ")));
    EXPECT_EQ(terms("X"), 14);
}

TEST_F(equations, unsound_designs_are_reported) {
    // Builds a product of distinct inputs to find the limit: 64 of them pass, 65 are refused with
    // M402.
    const auto product_of = [](int inputs) {
        lines factors;
        for (int i = 0; i < inputs; ++i)
            factors.push_back("I" + std::to_string(i));
        return "X = " + joined(factors, " * ");
    };
    const std::string pair = "NODE ? N PAIR P";
    // The defaults describe the usual case, a refused design without options. Rows that end in
    // success or in a warning state their status.
    const struct {
        lines source;
        const char* message;
        int status = 1;
        const char* options = "";
    } cases[] = {
        {{product_of(64)}, "Successfully", 0},
        {{product_of(65)}, "M402  An equation of X"},
        {{"X = A", "X = B"}, "M820  X"},
        {{"X = A", "/X = B"}, "M2200"},
        {{"X = /(" + sum_of_pairs(14) + ")"}, "M1600"},
        {{"X = VCC * (A :+: B :+: C :+: D :+: E :+: F :+: G :+: H :+: I :+: J :+: K)"},
         "M1260  An equation needs 1024"},
        {{"X = A.T"}, "M401"},
        {{"X = A", "X.T := B"}, "M2000"},
        {{"X := A", "X.J := B", "X.K := C"}, "M2000"},
        {{"X.TRST = A"}, "M2001", 2},
        {{"X.J := A"}, "M2060", 1, "-p 16 -th 16"},
        {{pair, "P := A", "N = A"}, "M1855"},
        {{pair, "P := A", "N.TRST = A"}, "M1857"},
        {{"PIN 3 P", pair, "NODE ? M PAIR P", "N := A", "M := A"}, "M1851"},
        {{"NODE ? P", pair, "N := A"}, "M2002"},
    };
    for (const auto& each : cases) {
        const auto given = flat_design("ZOLT865", each.source);
        put(given);
        const auto run = zoltmin(each.options);
        EXPECT_EQ(run.status, each.status) << run.out;
        EXPECT_TRUE(run.says(each.message)) << each.message << run.out;
        // Ties the tree to the status in both directions: it must be unchanged after status 1 and
        // must have been rewritten after 0 or 2.
        EXPECT_EQ(result() == given, each.status == 1) << each.message;
        EXPECT_THAT(folder.listing(), ElementsAre("VORTEN2.TRE"));
    }
}

} // namespace
} // namespace zolt::test
