// On the ZOLT610, pin 2 has the macrocell node 2 and the buried node 3, and pin 3 has the nodes 4 and 5.
#include "lib/tree/signal_table.hpp"
#include "tests/bpp/processed.hpp"

#include <sstream>

namespace zolt::bpp {
namespace {

using ::testing::ElementsAre;
using tree::token;

/// Where the signals N and P are, and whom they name: "pin 2 P, node 2 N>P".
std::string places_of(const tree::block& block) {
    const tree::signal_table signals(block);
    std::string text;
    for (const std::string name : {"P", "N"}) {
        const int number = signals.find(name);
        const auto& entry = signals[number];
        text += entry.place == tree::signal_place::pin    ? "pin " + std::to_string(number)
                : entry.place == tree::signal_place::node ? "node " + std::to_string(number - block.pin_count)
                                                          : "?";
        text += " " + name + (entry.pair.empty() ? "" : ">" + entry.pair) + (name == "P" ? ", " : "");
    }
    return text;
}

std::string design_on(const std::string& device, const std::string& declarations, const std::string& equations) {
    return "CHIP T " + device + " PIN ? A PIN ? B PIN ? CLK " + declarations + " EQUATIONS " + equations;
}

struct pairing_case {
    const char *declarations, *equations, *places;
    int message = 0;
    const char* option = "-1EQN";
    const char* device = "ZOLT610";
};

void expect_pairing(const pairing_case& c) {
    const processed result(design_on(c.device, c.declarations, c.equations), {c.option});
    SCOPED_TRACE(std::string(c.declarations) + " | " + c.equations + "\n" + result.run.out);
    EXPECT_TRUE(c.message ? result.reported(c.message) : result.run.says("ERROR count: 0  WARNING count: 0"));
    ASSERT_EQ(result.run.status, c.places ? 0 : 1);
    if (!c.places)
        return;
    EXPECT_EQ(places_of(result.design.top()), c.places);
    EXPECT_EQ(result.design.top().positions.size(), tree::parse_design(result.before).top().positions.size());
    EXPECT_EQ(test::run_in_process("zoltbpp", {c.option}).status, 0);
    EXPECT_TRUE(result.folder.read("VORTEN2.TRE") == result.after) << "a second run changed the tree";
}

TEST(pairing, declared_pairs_are_held_against_the_device_and_the_equations) {
    const pairing_case cases[] = {
        {"PIN 2 P REG NODE 2 N REG PAIR P", "N := A", "pin 2 P, node 2 N>P"},
        {"PIN 2 P REG NODE 2 N REG PAIR P", "P := A P.CLKF = CLK", "pin 2 P, node 2 N>P"},
        {"PIN 2 P REG NODE 2 N REG PAIR P NODE 7 COPY REG", "N := A COPY := P", "pin 2 P, node 2 N>P"},
        {"PIN 3 P REG NODE ? N REG PAIR P", "N := A P := A", "pin 3 P, node 4 N>P"},
        {"PIN ? P REG NODE 4 N REG PAIR P", "N := A", "pin 3 P, node 4 N>P"},
        {"PIN 3 P REG NODE ? N REG PAIR P", "N := A", "pin 3 P, ? N>P", 0, "-1EQN", "ZOLT835"},
        {"PIN 3 P REG NODE 2 N REG PAIR P", "N := A", "pin 3 P, node 2 N", 602},
        {"PIN 2 P REG NODE 2 N REG PAIR P", "N := A P := B", "pin 2 P, node 2 N", 604},
        {"PIN 2 P REG NODE 2 N REG PAIR P", "N := A P := A N.CLKF = A P.CLKF = B", "pin 2 P, node 2 N", 604},
        {"PIN 2 P COMB NODE 2 N REG PAIR P", "N := A", "pin 2 P, node 2 N", 619},
        {"PIN 2 P REG NODE 2 N REG PAIR P PIN ? Z", "Z = A", "pin 2 P, node 2 N", 621},
        {"PIN ? P REG NODE ? N REG PAIR P NODE ? M REG PAIR P", "N := A M := A", nullptr, 603},
        {"PIN 2 P REG NODE 2 M NODE ? N REG PAIR P", "N := A", nullptr, 606},
        {"PIN ? P REG NODE 1 N REG PAIR P", "N := A", nullptr, 630},

        {"PIN 2 P PAIR N NODE 3 N REG", "N := P", "pin 2 P>N, node 3 N"},
        {"PIN 2 P PAIR N NODE 3 N REG", "N.CLKF = CLK", "pin 2 P>N, node 3 N", 1062},
        {"PIN 2 P PAIR N NODE 3 N REG", "N := P N.CLKF = A * B", "pin 2 P, node 3 N", 622, "-1EQN", "ZOLT615"},
        {"PIN 2 P PAIR N NODE ? N REG", "N := P N.RSTF = A", "pin 2 P, ? N", 624, "-1EQN", "ZOLT615"},
        {"PIN ? P PAIR N NODE ? N REG", "N.T := P", "? P, ? N", 623, "-1EQN", "ZOLT835"},
        {"PIN 2 P PAIR N NODE 2 N REG", "N := P", "pin 2 P, node 2 N", 618, "-1EQN", "ZOLT510"},
        {"PIN 10 P PAIR N NODE ? N REG", "N := P", "pin 10 P, ? N", 612},
        {"PIN 2 P REG PAIR N NODE 3 N REG", "N := P", nullptr, 608},
        {"PIN 2 P PAIR N NODE 3 N REG", "N := P * A", nullptr, 613},
        {"PIN 2 P PAIR N NODE 3 N", "N = P", nullptr, 615},
        {"PIN 2 P PAIR N NODE 5 N REG", "N := P", nullptr, 625},
        {"PIN ? P PAIR N NODE 2 N REG", "N := P", nullptr, 631},
        {"PIN 2 P PAIR N NODE 3 N REG", "N.CLKF = A * B", "pin 2 P, node 3 N", 622},
        {"PIN ? P PAIR N NODE 3 N REG NODE 2 M REG PAIR P", "N := P M := A", "pin 2 P>N, node 3 N"},
        {"PIN ? P PAIR N NODE 5 N REG NODE 2 M REG PAIR P", "N := P M := A", nullptr, 625},
    };
    for (const auto& c : cases)
        expect_pairing(c);
}

TEST(pairing, further_pairs_are_found_only_where_the_equations_allow_them) {
    const pairing_case cases[] = {
        {"PIN ? P REG NODE ? N REG", "N := A * B P := A * B", "? P, ? N"},
        {"PIN ? P REG NODE ? N REG", "N := A * B /P := A * B", "? P, ? N>P", 0, "-PAIR"},
        {"PIN 3 P REG NODE ? N REG", "N := A * B P := A * B", "pin 3 P, node 4 N>P", 0, "-PAIR"},
        {"PIN ? P REG NODE 4 N REG", "N := A * B P := A * B", "pin 3 P, node 4 N>P", 0, "-PAIR"},
        {"PIN 2 P REG NODE 4 N REG", "N := A * B P := A * B", "pin 2 P, node 4 N", 0, "-PAIR"},
        {"PIN ? P REG NODE ? N REG", "N.J := A P.J := A N.K := B P.K := /B", "? P, ? N", 0, "-PAIR"},
        {"PIN ? P REG NODE ? N REG", "N := A P := B N.CLKF = CLK P.CLKF = CLK", "? P, ? N", 0, "-PAIR"},
        {"PIN ? P REG NODE ? N REG", "N := A * B P := A * B N.RSTF = A P.RSTF = B", "? P, ? N", 0, "-PAIR"},
        {"PIN ? P REG NODE ? N REG GROUP ZOLT_SEG_A P GROUP ZOLT_SEG_B N", "N := A * B P := A * B", "? P, ? N", 0,
         "-PAIR"},
        {"PIN ? P REG PAIR N NODE 5 N REG NODE 2 M REG", "N := P P := A * B M := A * B", "? P>N, node 5 N", 0, "-PAIR"},
        // One flip-flop cannot hold both where their first equations, which set their power-up levels, differ.
        {"PIN ? P REG NODE ? N REG", "N := /A /N := A P := A /P := /A", "? P, ? N", 0, "-PAIR"},
        {"PIN ? P REG NODE ? N REG", "N := /A /N := A P := A /P := /A", "? P, ? N", 0, "-PAIR", "ZOLT755"},
        {"PIN ? P REG NODE ? N REG", "/N := A N := /A P := A /P := /A", "? P, ? N>P", 0, "-PAIR"},
        // The polarity of the pin is said only of a pair that the device could otherwise make, and moves nothing.
        // On the ZOLT755 node 97 drives only pins 136 to 143, and pin 14 is driven only by nodes 2 to 9.
        {"PIN 14 P REG NODE 97 N REG", "N := A * B /P := A * B", "pin 14 P, node 97 N", 0, "-PAIR", "ZOLT755"},
        {"PIN 14 P REG NODE 2 N REG", "N := A * B /P := A * B", "pin 14 P, node 2 N", 632, "-PAIR", "ZOLT755"},
        {"PIN 14 P REG NODE 2 N REG", "N := A * B P := A * B", "pin 14 P, node 2 N>P", 0, "-PAIR", "ZOLT755"},
        {"PIN ? P REG NODE 97 N REG PIN 136..143 X[1..8]", "N := A * B /P := A * B", "? P, node 97 N", 0, "-PAIR",
         "ZOLT755"},
        {"PIN ? P REG NODE 97 N REG", "N := A * B /P := A * B", "? P, node 97 N", 632, "-PAIR", "ZOLT755"},
        {"PIN ? P REG NODE 97 N REG", "N := A * B P := A * B", "pin 136 P, node 97 N>P", 0, "-PAIR", "ZOLT755"},
        {"PIN 14 P REG NODE ? N REG NODE 2..9 X[1..8]", "N := A * B /P := A * B", "pin 14 P, ? N", 0, "-PAIR",
         "ZOLT755"},
        {"PIN 14 P REG NODE ? N REG", "N := A * B /P := A * B", "pin 14 P, ? N", 632, "-PAIR", "ZOLT755"},
        {"PIN 14 P REG NODE ? N REG", "N := A * B P := A * B", "pin 14 P, node 2 N>P", 0, "-PAIR", "ZOLT755"},

        {"PIN 2 P NODE 3 N REG", "N := P", "pin 2 P>N, node 3 N"},
        {"PIN ? P NODE 5 N LAT", "N = P", "pin 3 P>N, node 5 N"},
        {"PIN 2 P NODE 3 N REG", "N := /P", "pin 2 P, node 3 N"},
        {"PIN ? P NODE ? N REG", "N := P", "? P, ? N"},
        {"PIN ? P NODE ? N REG NODE 4 M REG", "N := P M := P", "? P, ? N"},
        {"PIN ? P NODE ? N REG", "N := P", "? P>N, ? N", 0, "-IPAIR"},
        {"PIN ? P NODE ? N COMB", "N = P", "? P, ? N", 0, "-IPAIR"},
        // A node that declares a pair with its pin is one macrocell with it, even if it only registers the pin.
        {"PIN 46 P REG NODE ? N REG PAIR P", "P := P P.RSTF = A N := P", "pin 46 P, ? N>P", 0, "-IPAIR", "ZOLT865"},
    };
    for (const auto& c : cases)
        expect_pairing(c);
}

/// One form of a register: `/` in its declaration, `/` on its first equation.
struct register_form {
    bool declared_low = false;
    bool written_low = false;
};

std::string slash(bool low) {
    return low ? "/" : "";
}

/// What CHECK says of a register at power-up and after reset, as the manual gives it for one that has no partner: a
/// buried node holds the right side of its first equation, and so does a pin's register on the 5xx and 6xx; from the
/// 7 series on that holds the pin's level, which is low. Set gives the other value.
std::string resting(const std::string& name, const register_form& form, bool holds_pin_level) {
    return slash(holds_pin_level ? !form.declared_low : !form.written_low) + name;
}

std::string setting(const std::string& name, const register_form& form, bool holds_pin_level) {
    return slash(holds_pin_level ? form.declared_low : form.written_low) + name;
}

/// The clashes of the checks of the two registers at power-up, under set and under reset, and whether N found P.
struct paired_run {
    std::string clashes;
    bool paired = false;
    bool refusal_said = false; ///< of the pin's polarity
    std::string transcript;
};

paired_run run_levels(const std::string& source, const support::arguments& options) {
    test::tool_chain chain({.post_processor = options});
    if (!chain.build("t.zbs"))
        throw std::runtime_error(source + chain.transcript());
    chain.simulate();
    paired_run result{.refusal_said = chain.transcript().find(" P632 ") != std::string::npos,
                      .transcript = chain.transcript()};
    std::istringstream said(chain.last_run().out);
    for (std::string line; std::getline(said, line);)
        if (line.find("Check clash") != std::string::npos)
            result.clashes += line + "\n";
    const auto finished = tree::read_design(std::string(tree::default_tree_name));
    const tree::signal_table signals(finished.top());
    result.paired = signals[signals.find("N")].pair == "P";
    return result;
}

// Where a pin's flip-flop holds the pin's level, a node that shares it keeps its own levels only while the pin's first
// equation has the pin's declared polarity: otherwise the flip-flop holds the complement of what the pin's equation
// says, and the node would power up, reset and set to the other value than unpaired.
TEST(pairing, a_found_pair_powers_up_resets_and_sets_as_its_partners_do_alone) {
    const std::pair<const char*, bool> devices[] = {{"ZOLT755", true}, {"ZOLT845", true}, {"ZOLT610", false}};
    const register_form forms[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    const test::workspace folder;
    for (const auto& [device, holds] : devices) {
        const bool holds_pin_level = holds; // a lambda takes a copy, not the binding
        for (const auto& pin : forms) {
            for (const auto& node : forms) {
                const auto checks = [&](auto level) {
                    return " CHECK " + level("N", node, false) + " " + level("P", pin, holds_pin_level);
                };
                const auto source =
                    "CHIP T " + std::string(device) + "\nPIN ? CLK PIN ? A PIN ? B PIN ? CLEAR PIN ? PRESET PIN ? " +
                    slash(pin.declared_low) + "P REG NODE ? " + slash(node.declared_low) +
                    "N REG\nEQUATIONS\nN.CLKF = CLK P.CLKF = CLK N.RSTF = CLEAR P.RSTF = CLEAR "
                    "N.SETF = PRESET P.SETF = PRESET\n" +
                    slash(node.written_low) + "N := A * B " + slash(pin.written_low) +
                    "P := A * B\nSIMULATION\nSETF /CLK /A /B /CLEAR /PRESET" + checks(resting) + "\nSETF PRESET" +
                    checks(setting) + " SETF /PRESET\nSETF CLEAR" + checks(resting) + " SETF /CLEAR\n";
                folder.write("t.zbs", source);
                const auto alone = run_levels(source, {});
                const auto found = run_levels(source, {"-PAIR"});
                const bool refused = holds_pin_level && pin.declared_low != pin.written_low;
                SCOPED_TRACE(source);
                EXPECT_EQ(alone.clashes, "") << "as the manual says of registers without a partner";
                EXPECT_EQ(found.clashes, alone.clashes);
                EXPECT_EQ(found.paired, !refused);
                EXPECT_EQ(found.refusal_said, refused);
            }
        }
    }
}

// Once a pin has a partner, the array reads the node, and the pin's name means the pin itself. Where its .TRST can
// turn it off, an equation that reads it would see the pin float where, unpaired, it saw the register.
TEST(pairing, a_found_pair_leaves_alone_a_three_state_pin_that_an_equation_reads) {
    const struct {
        const char* equations;
        bool paired;
    } rows[] = {
        {"P.TRST = E  Y = P", false},  {"P.TRST = E  Y = A  Y.TRST = P", false},
        {"P.TRST = E  Y = A", true}, // nothing reads it
        {"P.TRST = VCC  Y = P", true}, {"Y = P", true},
    };
    const test::workspace folder;
    for (const auto* device : {"ZOLT510", "ZOLT610", "ZOLT755", "ZOLT845"}) {
        for (const auto& row : rows) {
            const auto source = "CHIP T " + std::string(device) +
                                "\nPIN ? CLK PIN ? A PIN ? E PIN ? P REG NODE ? N REG PIN ? Y COMB\n"
                                "EQUATIONS\nN.CLKF = CLK P.CLKF = CLK N := A P := A " +
                                row.equations +
                                "\nSIMULATION\nSETF /CLK /A /E SETF A CLOCKF CLK CHECK N Y SETF E CHECK N P Y\n";
            folder.write("t.zbs", source);
            SCOPED_TRACE(source);
            const auto alone = run_levels(source, {});
            const auto found = run_levels(source, {"-PAIR"});
            EXPECT_EQ(alone.clashes, "");
            EXPECT_EQ(found.clashes, alone.clashes);
            EXPECT_EQ(found.paired, row.paired);
            EXPECT_EQ(found.transcript.find("P633  N is not paired with P") != std::string::npos, !row.paired)
                << found.transcript;
        }
    }
}

TEST(pairing, complements_are_no_pair_once_their_dont_cares_are_zero) {
    const auto source = design_on("ZOLT610", "PIN ? P NODE ? N", "N = A * B  /N = A * /B  P = A * /B  /P = A * B");
    EXPECT_EQ(places_of(processed(source, {"-PAIR"}).design.top()), "? P, ? N>P");
    EXPECT_EQ(places_of(processed(source, {"-PAIR", "-DC0"}).design.top()), "? P, ? N");
}

TEST(pairing, partners_get_the_equations_that_the_pair_implies) {
    const auto equations = [](const char* declarations, const char* given) {
        return processed(design_on("ZOLT610", declarations, given)).equations();
    };
    EXPECT_THAT(equations("PIN 2 /P PAIR N NODE 3 N LAT", "N.CLKF = CLK"), ElementsAre("N.CLKF = CLK", "N *= /P"));
    EXPECT_THAT(equations("PIN ? P REG NODE ? N REG PAIR P", "N := A N.CLKF = CLK P.RSTF = B"),
                ElementsAre("N := A", "N.CLKF = CLK", "P.RSTF = B", "P.CLKF = CLK", "N.RSTF = B"));
    EXPECT_TRUE(processed(design_on("ZOLT610", "PIN ? P NODE ? N PAIR P", "N := A N.RSTF = B")).reported(620));
}

TEST(pairing, every_section_and_block_survives_in_every_order) {
    std::vector<std::string> sections = {
        "EQUATIONS Z[0..1] = A ",
        "SIMULATION SETF A TRACE_ON N ",
        "STATE MOORE_MACHINE S0 = /N S1 = N S0 := A -> S1 +-> S0 S1 := A -> S0 +-> S1 ",
    };
    do {
        const processed result(
            "MACRO M LOGIC X Y EQUATIONS IF X THEN BEGIN Y = 1 END\n"
            "CHIP T ZOLT610 PIN 4 A PIN 5..6 Z[0..1] PIN 3 P REG 3STATE NODE ? N REG PAIR P NODE 9 LAST\n"
            "SIGNATURE = 12\n" +
            sections[0] + sections[1] + sections[2]);
        const auto before = tree::parse_design(result.before);
        const auto& top = result.design.top();
        ASSERT_TRUE(result.run.says("ERROR count: 0  WARNING count: 0")) << result.run.out;
        EXPECT_EQ(places_of(top), "pin 3 P, node 4 N>P");
        EXPECT_EQ(top.positions.at(2), (tree::declaration{"P", false, token::registered, token::three_state}));
        EXPECT_EQ(top.positions.at(44 + 8).name, "LAST");
        EXPECT_EQ(top.signature, "12");
        ASSERT_EQ(top.sections.size(), 3u);
        for (const auto kind : {token::state, token::simulation})
            EXPECT_EQ(*top.find_section(kind), *before.top().find_section(kind));
        EXPECT_TRUE(result.design.blocks.at(0).is_macro);
        EXPECT_EQ(test::equation_text(result.design.blocks[0].sections.at(0).items.at(0)), "Y = X");
    } while (std::ranges::next_permutation(sections).found);
}

} // namespace
} // namespace zolt::bpp
