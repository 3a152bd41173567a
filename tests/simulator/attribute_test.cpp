// The attribute file: its format, the shipped one, and the rule words that no shipped device uses.
#include "simulator/device/attribute_file.hpp"

#include "lib/files/input.hpp"
#include "lib/support/device_table.hpp"
#include "lib/support/text.hpp"
#include "simulator/simulation.hpp"
#include "tests/simulator/project.hpp"

#include <gmock/gmock.h>

namespace zolt::simulator {
namespace {

using testing::ElementsAre;

TEST(attribute_file, is_read_over_line_ends_and_comments) {
    // A statement runs to its ';' over line ends, and '!' drops the rest of a line, so the first
    // set reads PIN AH. The rule for B joins pins 12, 13 and 14, under set 3, to nodes under set
    // 5; the 0 ends the node list, so 42 is left out. SP1 stands in the section of A and must not
    // reach B.
    const auto device =
        parse_device_profile("A 1\r\n\r\nB 1\r\nATTRIBUTES\r\n9 3 ; PIN ! why\r\n AH ;\r\n\r\n"
                             "5 ; EQN CLKF 1$DEQN ;\r\nEND\r\nA\r\n# SP1 ;\r\nEND\r\nB\r\n"
                             "# XOR_PRLD1 XOR1 GLOBAL_PIN12\r\n CLKF2 CLKF35 JTAG_LOW7 ;\r\n"
                             "; a remark\r\n! another\r\n3 ; 12 13\r\n14;5; 40 41 0 42 ; ignored\r\nEND\r\n",
                             "B");
    EXPECT_TRUE(device.preload_xor);
    EXPECT_FALSE(device.xor_storage) << "the first property that begins with a name decides";
    EXPECT_FALSE(device.clocked_set);
    EXPECT_EQ(device.global_pin, 12);
    EXPECT_THAT(device.clock_pins, ElementsAre(2, 35));
    EXPECT_THAT(device.jtag_levels, ElementsAre(std::pair(7, logic::low)));
    ASSERT_EQ(device.rules.size(), 1U);
    const auto& rule = device.rules[0];
    EXPECT_THAT(rule.pins, ElementsAre(12, 13, 14));
    EXPECT_THAT(rule.nodes, ElementsAre(40, 41));
    EXPECT_TRUE(rule.source.pin && rule.source.active_high && rule.target.equation);
    EXPECT_EQ(rule.target.kind, node_kind::clkf);
    EXPECT_EQ(rule.target.unless_target_has.kind, node_kind::d_input);
}

TEST(attribute_file, is_refused_when_damaged) {
    const std::string start = "A 1\nATTRIBUTES\n";
    EXPECT_THROW(parse_device_profile(start + "1 ; A B C D E F G H ;\nEND\n", "A"), oversized_attribute_set);
    // In turn: a word where a number belongs, a number out of range, a list that the text ends
    // before its ';', and a property whose number is out of range.
    for (const auto* section : {"1 ; x ; 1 ; 2 ;", "1 ; 2 ; 1 ; 99999 ;", "1 ; 2 ; 1 ; 3", "# OE_PIN99999 ;"})
        EXPECT_THROW(parse_device_profile(start + "END\nA\n" + section, "A"), bad_attribute_file) << section;
    // A device that the index lacks, or lists with 0, 3 or 999, raises no exception: its profile
    // just does not take up the SP1 of the section.
    for (const auto* index : {"B 1", "A 0", "A 3", "A 999"})
        EXPECT_FALSE(parse_device_profile(index + std::string("\nATTRIBUTES\nEND\nA\n# SP1 ;\n"), "A").clocked_set);
}

/// A gap in the file is silent, so each device shows that its registers power up, are clocked and reach the vectors.
TEST(attribute_file, serves_every_device_that_can_be_simulated) {
    const auto text = support::require_data_file(attribute_file_name);
    for (const auto line : files::split_lines(text))
        ASSERT_LT(line.size(), 200U);

    const auto table = support::device_table::load();
    for (const auto& record : table->records()) {
        if (!record.can_simulate || record.section != "ZEBS")
            continue;
        SCOPED_TRACE(record.name);
        const auto device = parse_device_profile(text, record.part_number());
        EXPECT_EQ(device.physical_pins, record.pin_count);
        if (!record.name.starts_with("ZOLT"))
            continue;

        // Each device gets a fresh project. The registers invert themselves, so they must read low
        // at power-up and high after one CLOCKF. LAST sits on the highest node, which shows that
        // the profile reaches to the end of the device.
        test::project here;
        here.compile("CHIP C " + record.name + " PIN ? P  NODE ? FLOATING  NODE " + std::to_string(record.node_count) +
                     R"( LAST  EQUATIONS  P := /P  FLOATING := /FLOATING  LAST := /LAST  SIMULATION
                     CHECK /P /FLOATING /LAST  CLOCKF  CHECK P FLOATING LAST  TESTF LAST)");
        here.simulate();
        EXPECT_EQ(here.messages(), "");

        // The floating pin needs a real place in the placement file, and the first pin of the
        // first rule serves as one.
        const int io_pin = device.rules.at(0).pins.at(0);
        here.write("d.plc", support::format("PIN %d P S6=1\nNODE 9 FLOATING S6=1\nNODE %d LAST S6=1\n", io_pin,
                                            record.node_count));
        here.write("d.jed", "\2*QP" + std::to_string(record.pin_count) + "*C0000*\3");
        EXPECT_EQ(here.simulate({"-plc"}).status, 0) << here.all_messages();
        const auto copy = here.read("d.JDC");
        // If the second vector is missing, the inner find gives npos, the outer search from there
        // finds nothing, and the check fails as it should.
        EXPECT_NE(copy.find('H', copy.find("V0002 T0")), std::string::npos) << copy;
    }
}

TEST(device_rules, obey_their_conditions) {
    // Each rule would make node 2 or pin 3 follow pin 10; the design reads them to see whether it did.
    const std::string design = R"(CHIP C ZOLT510  PIN 10 A  PIN 11 B  PIN 2 Y  PIN 3 P  PIN 4 Z  PIN 5 Q  NODE 2 N
        EQUATIONS  Y = N  Z = P  Q := B  Q.SETF = B  SIMULATION  SETF A)";
    // Y shows node 2 and Z shows pin 3, and SETF A drives pin 10 high, so an H means that the
    // signal followed it. XL is what they show when the rule takes hold of neither, and XH when
    // only pin 3 follows. The device has 44 pins and nodes are numbered after them, so 46 in a
    // list is node 2. With SWAP the followers stand in the first list, each paired with the pin at
    // the same place in the second.
    const struct {
        const char* source;
        const char* target;
        const char* lists[2];
        const char* outputs;
    } cases[] = {
        {"PIN", "EQN COMB", {"10", "46 3"}, "HH"},        {"PIN AL", "EQN COMB AL", {"10", "46 3"}, "HH"},
        {"PIN", "EQN COMB 5$", {"10", "46 3"}, "XH"},     {"PIN", "EQN COMB 2$DEQN", {"10", "46 3"}, "XL"},
        {"PIN", "EQN COMB 4$DEQN", {"10", "46 3"}, "HH"}, {"PIN", "EQN COMB 4$TEQN", {"10", "46 3"}, "XL"},
        {"PIN", "EQN COMB 8$", {"10", "46 3"}, "XL"},     {"PIN", "EQN TRST 1$COMB", {"11", "2 4"}, "XL"},
        {"PIN", "EQN TRST 6$DEQN", {"11", "2 4"}, "ZZ"},  {"SWAP", "PIN", {"46 3", "10 10"}, "HH"},
        {"SWAP", "7$", {"46 3", "10 10"}, "XL"},          {"SWAP", "OUTPUT_PIN", {"4", "46"}, "LL"},
    };
    test::project here;
    here.compile(design);
    // VORTEN points the simulator at this folder for its data, so the message files have to stand
    // beside the attribute file written below.
    for (const auto* name : {"parse.msg", "ORVALE.MSG"})
        here.write(std::string("dat/") + name, support::require_data_file(name));
    for (const auto& each : cases) {
        // Set 1 is the source and set 2 the target, so the first case gives the rule "1 ; 10 ; 2 ;
        // 46 3 ;". The file is written anew for each case, while the design is compiled only once.
        here.write("dat/ORVALE.PDF", std::string("510 1\nATTRIBUTES\n1 ; ") + each.source + " ;\n2 ; " + each.target +
                                         " ;\nEND\n510\n# PHYPINS44 AH_TRST1 ;\n1 ; " + each.lists[0] + " ; 2 ; " +
                                         each.lists[1] + " ;\nEND\n");
        here.run("zoltsimu", {}, {.environment = {{"VORTEN", here.path()}}});
        EXPECT_EQ(here.rows()["Y"] + here.rows()["Z"], each.outputs) << each.source << " -> " << each.target;
    }
}

} // namespace
} // namespace zolt::simulator
