// The text of the source: its layout, its names, and the statements made of test vectors.

#include "tests/disasm/disassembler.hpp"

namespace zolt::test {
namespace {

using device::part;
using testing::HasSubstr;
using testing::Not;

/// Pin 2 is a register that is read back, pin 3 its inverted, three-stated copy, and node 5 is buried.
placed_design small_design(part id = part::zolt510) {
    const int step = id == part::zolt510 ? 1 : 2;
    placed_design design{.device = id};
    design.cells[2] = {.kind = storage::d, .sum = {{pin(10), !node(2)}, {node(5)}}};
    design.cells[2 + step] = {.sum = {{node(2)}}, .inverted = true};
    design.cells[5] = {.kind = storage::t, .sum = {{}}, .clock = 1};
    design.outputs[2] = {.node = 2};
    design.outputs[3] = {.node = 2 + step, .enable = product{!pin(11)}};
    design.blocks[0].reset = product{pin(4)};
    return design;
}

/// A V field for 44 pins: `start`, filled up with 'N', and `clock` at pin 35.
std::string vector_field(int number, std::string start, char clock = 'N') {
    start.resize(44, 'N');
    start[34] = start[34] == 'N' ? clock : start[34];
    return "V000" + std::to_string(number) + ' ' + start + "*\n";
}

std::string statements_of(const std::string& source) {
    return std::regex_replace(stretch(source, "SIMULATION"), std::regex("\n\n;.*"), "\n;");
}

TEST(Source, OfASmallDesignIsLaidOutInColumns) {
    auto design = small_design();
    design.names = {{{false, 10}, "GO-"}};
    const auto source = disassembler().source_of(jedec_text(design));
    EXPECT_THAT(source, testing::ContainsRegex("\nDATE     [A-Z][a-z]{2} [A-Z][a-z]{2} .[0-9] [0-9:]{8} [0-9]{4}\n"));
    EXPECT_EQ(std::regex_replace(source, std::regex("DATE.*"), "DATE"),
              "TITLE    FILE d.jed   DIS-ASSEMBLED\n"
              "PATTERN  001\n"
              "REVISION 001\n"
              "AUTHOR   \n"
              "COMPANY  ZYL, TOLVANDER\n"
              "DATE\n"
              "\n"
              "CHIP     FITTED   ZOLT510\n"
              "\n"
              "PIN    35      CK1_I35\n"
              "PIN    13      CK0_I13\n"
              "PIN    10          /GO\n"
              "PIN    11          I11\n"
              "PIN     2           O2  REG \n"
              "PIN     3           O3  COMB\n"
              "PIN     4           O4      \n"
              "NODE    2           R2  REG  PAIR           O2\n"
              "NODE    5           R5  REG \n"
              "\n"
              "EQUATIONS\n"
              "\n"
              " O2      :=  /R2 * /GO\n"
              "          +  R5\n"
              " O2.CLKF  =  CK1_I35\n"
              " O2.RSTF  =  O4\n"
              " R2      := {O2}\n"
              " R2.CLKF  =  CK1_I35\n"
              " R2.RSTF  =  O4\n"
              "\n"
              " O3.TRST  =  /I11\n"
              "/O3       =  R2\n"
              "\n"
              " R5.T    :=  VCC\n"
              " R5.CLKF  =  CK0_I13\n"
              " R5.RSTF  =  O4\n"
              "\n");
}

TEST(Source, LongNamesAreAlignedByThemselvesAndLongProductsWrapped) {
    placed_design design{.device = part::zolt835};
    design.cells[2].sum = {{pin(12), pin(13), pin(14), pin(15), pin(16), pin(17)}};
    design.cells[4] = {.kind = storage::d, .xor_term = product{pin(12)}, .inverted = true};
    design.outputs = {{3, {.node = 2}}, {4, {.node = 4}}};
    design.names[{false, 4}] = "A_LONG_OUTPUT";
    for (int number = 12; number <= 17; ++number)
        design.names[{false, number}] = "A_LONG_INPUT" + std::to_string(number);
    const auto source = disassembler().source_of(jedec_text(design));
    EXPECT_THAT(source, testing::ContainsRegex("\n O3  =  A_LONG_INPUT..( \\* A_LONG_INPUT..){3}\n"
                                               "        \\* A_LONG_INPUT.. \\* A_LONG_INPUT..\n C2  = \\{O3\\}\n"));
    EXPECT_THAT(source, HasSubstr("\n A_LONG_OUTPUT      :=  VCC\n"
                                  "                    :+: A_LONG_INPUT12\n"
                                  " A_LONG_OUTPUT.CLKF  =  CK0_I20\n"
                                  " R4      := {A_LONG_OUTPUT}\n"));
}

TEST(Source, TakesItsHeaderAndGroupsOnlyFromOurOwnFitter) {
    const disassembler folder;
    const auto map =
        jedec_text(small_design(), "NOTE GROUP ASYNC_LIST R5*\nNOTE GROUP OTHER O3*\nN GROUP SYNC_LIST O2*\n"
                                   "NOTE GROUP SYNC_LIST R2 " +
                                       std::string(50, 'X') + "*\n");
    const auto own = folder.source_of("Title: two\n  words PATTERN 7 author A B COMPANY C DATE today\n" + map);
    EXPECT_THAT(
        own, HasSubstr("TITLE    two words   DIS-ASSEMBLED\nPATTERN  001\nREVISION 001\nAUTHOR   A B\nCOMPANY  C\n"));
    EXPECT_EQ(stretch(own, "GROUP", "EQUATIONS"),
              "GROUP SYNC_LIST O2 R2\n" + std::string(16, ' ') + std::string(50, 'X') + "\n\nGROUP ASYNC_LIST R5\n\n");
    EXPECT_THAT(folder.source_of("TITLE " + std::string(43, 'T') + " DATE " + map), Not(HasSubstr("DIS-")));

    const auto foreign = folder.source_of("TITLE mine" + map.substr(map.find('\x02')));
    EXPECT_THAT(foreign, HasSubstr("TITLE    FILE d.jed"));
    EXPECT_THAT(foreign, HasSubstr("CHIP     UNSPECIFIED   ZOLT510"));
    EXPECT_THAT(foreign, Not(HasSubstr("GROUP")));
}

TEST(Source, SignatureIsFittedToTheUserCode) {
    const disassembler folder;
    const std::pair<std::string, std::string> cases[] = {
        {"", "#B" + std::string(29, '0') + "101"},
        {"UH1 F*\n", "#H0000001F"},
        {"UH0123456789*\n", "#H23456789"},
        {"UAab*\n", "00ab"},
        {"UA    ab*\n", "  ab"},
        {"UAREV\nB2*\n", "V B2"},
    };
    for (const auto& [field, expected] : cases)
        EXPECT_THAT(folder.source_of(jedec_text({.device = part::zolt755, .usercode = 5}, field)),
                    HasSubstr("\nSIGNATURE = " + expected + ";  JTAG USERCODE\n"));
    EXPECT_THAT(folder.source_of(jedec_text({.device = part::zolt835}, "UH12*\n")), Not(HasSubstr("SIGNATURE")));
}

TEST(Source, LowPowerListFollowsTheCellsOrOnThe846TheClusters) {
    const disassembler folder;
    const auto list = [&](const placed_design& design, const std::string& fields = {}) {
        return stretch(folder.source_of(jedec_text(design, fields)), "LOW_POWER_LIST", "\n");
    };
    auto design = small_design(part::zolt611);
    design.cells[4].low_power = design.cells[5].low_power = true;
    EXPECT_EQ(list(design), "LOW_POWER_LIST O3 R5");
    EXPECT_EQ(list(design, "EH1*\n"), "LOW_POWER_LIST O2 R2");

    // The encoder serves node 4 from the cluster of node 3.
    placed_design routed{.device = part::zolt846, .hold_time = true};
    routed.cells[4].sum = {{pin(4)}};
    routed.outputs[6] = {.node = 4};
    EXPECT_EQ(list(routed, "E010*\n"), "LOW_POWER_LIST O6 C4");
    EXPECT_EQ(list(routed, "E100*\n"), "");
    routed.cells[4].own_terms = true;
    EXPECT_EQ(list(routed, "E100*\n"), "LOW_POWER_LIST O6 C4");
}

TEST(Source, SimpleDeviceNoteExchangesResetAndPresetOfActiveLowOutputs) {
    placed_design design{.device = part::zolt835, .names = {{{false, 3}, "$Q"}}};
    design.cells[2].kind = storage::d;
    design.outputs[3] = {.node = 2};
    design.blocks[0].reset = product{pin(41)};
    const disassembler folder;
    EXPECT_THAT(folder.source_of(jedec_text(design, "NOTE ZEB24G N*\nNOTE ZEB24G Y*\n")), HasSubstr(" Q.RSTF"));
    EXPECT_THAT(folder.source_of(jedec_text(design, "NOTE ZEB24G Y*\n")), HasSubstr(" Q.SETF"));
    EXPECT_THAT(folder.source_of(jedec_text(design, "NOTE ZEB24G Y*\n"), {"-ip"}), HasSubstr(" Q.RSTF"));
}

TEST(Names, ComeFromNotesThenThePlacementFileAndNeverCollide) {
    const disassembler folder;
    const auto declared = [&](const std::string& notes, const support::arguments& options) {
        const auto source = folder.source_of(jedec_text(small_design(), notes), options);
        const auto lines = stretch(source, "PIN    10", "EQUATIONS");
        return std::regex_replace(lines, std::regex(R"((PIN|NODE) +\d+ +(\S+).*\n+)"), "$2 ");
    };
    folder.write("d.plc", "Heading\npin 10 /lost\nPIN 11 /oe\nPIN none\nNODE 5 /count ;S6=1\nNODE 2 o3\n");
    const std::string notes = "NOTE PINS go-:10 dropped: o4:2*\nNOTE NODES $state-:2 O4_:5*\n";
    EXPECT_EQ(declared(notes, {}), "/go I11 o4 O3 O4__ state O4_ ");
    EXPECT_EQ(declared(notes, {"-in", "-plc", "d.plc"}), "/go /OE o4 O3_ O4_ O3 COUNT ");
    EXPECT_EQ(declared(notes, {"-plc", "D.PLC", "-ip"}), "go OE o4 O3 O4__ state O4_ ");
    EXPECT_EQ(declared("NOTE PINS Q[0]:2*\nNOTE NODES Q[0]:2*\n", {}), "I10 I11 Q[0] O3 O4 Q_[0] R5 ");
    EXPECT_EQ(declared("NOTE PINS /go:10 /oe:11*\n", {}), "/go /oe O2 O3 O4 R2 R5 ");
    EXPECT_EQ(declared("NOTE PINS /go:10 /oe:11*\n", {"-ip"}), "go oe O2 O3 O4 R2 R5 ");
}

TEST(Names, NodeNumbersOfTheOtherCompilerAreConverted) {
    const disassembler folder;
    const auto converted = [&](const placed_design& design, const std::string& notes) {
        const auto map = jedec_text(design, "NOTE NODES " + notes + "*\n");
        folder.write("d.jed", "\x02"
                              "ABEL " +
                                  map.substr(map.find('\x02') + 1));
        EXPECT_EQ(findings(folder({"d"})), "W6032 W6019");
        return std::regex_replace(stretch(folder.read("d.zb2"), "NODE", "EQUATIONS"),
                                  std::regex(R"(NODE +(\d+) +(\S+).*\n+)"), "$2:$1 ");
    };
    EXPECT_EQ(converted(small_design(part::zolt610), "A:2 B:46"), "A:2 B:5 ");

    placed_design routed{.device = part::zolt835};
    routed.cells[4].sum = {{node(5), node(131)}};
    routed.cells[131] = {.kind = storage::d, .input_register = true};
    routed.outputs[4] = {.node = 4};
    EXPECT_EQ(converted(routed, "A:88 B:89 C:90"), "A:4 C:5 B:131 ");
}

TEST(Vectors, BecomeStatementsThatCompile) {
    auto design = small_design();
    design.names = {{{false, 3}, "N-"}, {{false, 11}, "OE-"}};
    const auto vectors = vector_field(1, "NLH0NNNNN10", '0') + vector_field(2, "NHL0NNNNN10", '0') +
                         vector_field(3, "NXZ0CNNNND1", 'C') + vector_field(4, "NLX0NNNNND1", 'K') +
                         vector_field(5, "N1111", 'P') + vector_field(6, "NXX", 'P') + vector_field(7, "NXX0NNNNNU1");
    const disassembler folder;
    EXPECT_EQ(statements_of(folder.source_of(jedec_text(design, vectors), {"-z"})),
              "SIMULATION\n"
              ";\nSETF /O4 I10  OE /CK1_I35 \nCHECK /O2 /N \n"
              ";\nSETF /O4 \nCHECK O2  N \n"
              ";\nSETF /I10 /OE \nCLOCKF O5 CK1_I35 \nCHECK ^N \n"
              ";\nCLOCKF /CK1_I35 \nCHECK /O2 \n"
              ";\nPRELOAD O2 R5 \n"
              ";\n"
              ";\nSETF I10 \n");
    const auto compiled = folder.run("zoltpar", {"d.zb2"});
    EXPECT_EQ(compiled.status, 0) << compiled.out;

    for (const char* count : {"QV8*\n", "QV0*\n"}) {
        folder.write("d.jed", jedec_text(design, count + vectors));
        EXPECT_EQ(findings(folder({"d"})), "W6021 W6022") << count;
    }
    EXPECT_THAT(folder.read("d.zb2"), Not(HasSubstr("^")));
}

TEST(Vectors, FollowThePinOrderOfTheFile) {
    const auto map = jedec_text(small_design(), "P 10 3 2*\n" + vector_field(1, "1LHN0"));
    EXPECT_EQ(statements_of(disassembler().source_of(map)), "SIMULATION\n;\nSETF /O4 I10 \nCHECK O2 /O3 \n");
}

TEST(Vectors, ForRegistersPutEvenNodesFirstAndNotesDoNot) {
    auto design = small_design(part::zolt610);
    design.cells[6] = {.kind = storage::d};
    design.cells[65] = {.kind = storage::latch, .input_register = true};
    const auto padded = [](std::string start, char filler) { return start.append(44 - start.size(), filler); };
    // Places 1 to 3 are nodes 2, 4 and 6, place 34 is node 5, and place 64, in the second vector, is node 65.
    const auto fields = vector_field(1, "B0110" + std::string(30, 'R') + "0") +
                        vector_field(2, "B1" + std::string(21, 'R') + "1RRRR") + vector_field(3, "T0") +
                        vector_field(4, "T1" + std::string(21, 'X') + "L") + vector_field(5, "T2") +
                        vector_field(6, "NNNNNNNNN1") + "N0006 " + padded("T0HXXL", 'X') + "*\nN0006 " +
                        padded("T1", 'H') + "*\nN0009 " + padded("T0H", 'X') + "*\n";
    const disassembler folder;
    folder.write("d.jed", jedec_text(design, "QV6*\n" + fields));
    EXPECT_EQ(findings(folder({"d"})), "");
    EXPECT_EQ(statements_of(folder.read("d.zb2")),
              "SIMULATION\n;\nPRELOAD R2 /R6 /R5 \n;\nIREG65 \n;\n;\nTESTF /IREG65 \n;\n"
              ";\nSETF I10 \n;\nCHECK R2 /R5 \n;\nCHECK IREG65 \n");
    const auto compiled = folder.run("zoltpar", {"d.zb2"});
    EXPECT_EQ(compiled.status, 0) << compiled.out;

    folder.write("d.jed", jedec_text(design, vector_field(1, "T1" + std::string(22, 'X') + "H")));
    EXPECT_EQ(findings(folder({"d"})), "E5048");
}

} // namespace
} // namespace zolt::test
