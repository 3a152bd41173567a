// What each kind of declaration and statement becomes in the design tree, and which stages it calls for.
#include "lib/support/text.hpp"
#include "tests/compiler/compile.hpp"

#include <gmock/gmock.h>

namespace zolt::test {
namespace {

// The two overloads call each other: a node prints its children as a list, and a list prints each
// of its nodes. This one has to be declared before the first is defined.
std::string shown(const std::vector<tree::node>& nodes);

/// A name or number is its text, a state "s:" and a condition "c:" before it, and anything else its token's code.
std::string shown(const tree::node& node) {
    const auto kind = node.token == tree::token::state_name       ? "s:"
                      : node.token == tree::token::condition_name ? "c:"
                                                                  : "";
    // A node without text falls back to its keyword, and without a keyword to the number of its
    // token. That is why blocks appear as a bare 83 in the expected strings. The prefixes "s:" and
    // "c:" appear only on nodes that have a text.
    const auto keyword = tree::keyword_of(node.token);
    const auto label = !node.text.empty() ? kind + node.text
                       : keyword.empty()  ? std::to_string(static_cast<int>(node.token))
                                          : std::string(keyword);
    // A leaf gets no parentheses, so an empty block reads "83" and not "83()".
    return node.children.empty() ? label : label + '(' + shown(node.children) + ')';
}

std::string shown(const std::vector<tree::node>& nodes) {
    std::string text;
    for (const auto& node : nodes)
        text += (text.empty() ? "" : " ") + shown(node);
    return text;
}

/// Each entry but NC as "place:name", with the codes of its attributes and its partner.
std::string shown(const std::vector<tree::declaration>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The binding names the members by their order in tree::declaration, so reordering them
        // there changes what is printed here.
        const auto& [name, inverted, storage, output, pair] = list[i];
        // Skipped entries still count, because the printed place is the index plus one. "A /B NC
        // /Q[2..1]" gives places 1, 2, 4 and 5, and the gap at 3 shows the NC.
        if (list[i] == tree::declaration())
            continue;
        text += (text.empty() ? "" : " ") + std::to_string(i + 1) + (inverted ? ":/" : ":") + name;
        // Storage comes before output, and an attribute that is none leaves no comma. A single
        // number therefore does not tell which of the two it is.
        for (const auto attribute : {storage, output})
            text += attribute == tree::token::none ? "" : ',' + std::to_string(static_cast<int>(attribute));
        text += pair.empty() ? "" : '~' + pair;
    }
    return text;
}

// The bars stay when a list is empty, so a block with fixed positions alone ends in " |  | ".
std::string lists_of(const tree::block& block) {
    return shown(block.positions) + " | " + shown(block.floating_pins) + " | " + shown(block.floating_nodes);
}

/// B, E and M for the stages that are pending.
std::string stages_of(const tree::design& design) {
    std::string stages;
    // The value of the stage picks its letter, so bpp, expand and minimize must keep the values 0,
    // 1 and 2. The letters come out in the order of this list.
    for (const auto stage : {tree::stage::bpp, tree::stage::expand, tree::stage::minimize})
        if (design.header.flags.pending(stage))
            stages += "BEM"[static_cast<int>(stage)];
    return stages;
}

// One case: the text to compile, what the tree or the lists must print as, and the letters of the
// pending stages. An empty stages string means that no stage may be pending.
struct translation {
    std::string source;
    std::string result;
    std::string stages;
};

// Compiles each source behind the same chip and compares the last section of the design. The text
// in before opens that section and may put whole sections in front of it.
void check_sections(const std::string& before, const std::vector<translation>& cases) {
    for (const auto& [source, items, stages] : cases) {
        // The pins differ in storage because the translation depends on it: "R = A" becomes := for
        // the registered R and *= for the latched L, while "C := A" becomes a plain = for the
        // combinatorial C.
        const auto result = compile_body("CHIP T ZOLT610 PIN 2 A PIN 3 B PIN 4 C COMB PIN 5 R REG PIN 6 L LATCHED "
                                         "PIN 7..10 Q[0..3] " +
                                         before + ' ' + source);
        // A failed assertion leaves this function, so the later cases of the list are not tried,
        // but the calling test goes on.
        ASSERT_TRUE(result.design) << source << '\n' << result.log;
        const auto& section = result.design->top().sections.back();
        // A section with a heading gets it in front with a colon, as "s:M(A): " for the Moore
        // machine named M.
        EXPECT_EQ((section.heading.empty() ? "" : shown(section.heading) + ": ") + shown(section.items), items);
        // The flags belong to the whole design, so a section from before can be the cause of a
        // letter. The CHECK after a STATE section expects "EM" for that reason.
        EXPECT_EQ(stages_of(*result.design), stages) << source;
    }
}

TEST(translation, equations) {
    // A few cases show how operators bind. In "A, /B, R = #d5 * L" the comparison comes before the
    // product, and commas nest to the right. Within a subscript a slash divides, while in front of
    // a name it inverts. The two slashes of //C cancel, and the slash before a .TRST is dropped
    // while those before .J, .T and .CLKF stay. A .T turns = into := even for Q, which has no
    // storage word.
    check_sections("EQUATIONS",
                   {
                       {"c = a + /B*R*L + vcc1", "=(C +(A +(*(/(B) *(R L)) VCC)))", ""},
                       {"R = A  L = A  C := A  B *= A", ":=(R A) *=(L A) =(C A) *=(B A)", ""},
                       {"C = A*(B+R)", "=(C *(A +(B R)))", "M"},
                       {"C = A  /C = B", "=(C A) =(/(C) B)", "M"},
                       {"//C = A  C = B", "=(C A) =(C B)", "BM"},
                       {"MINIMIZE_OFF C = A MINIMIZE_ON", "MINIMIZE_OFF =(C A) MINIMIZE_ON", ""},
                       {"/R.J = A  /R.CLKF = B  /R.TRST = C", ":=(/(.J(R)) A) =(/(.CLKF(R)) B) =(.TRST(R) C)", ""},
                       {"/Q[1].TRST = A  /Q[2..3].T = B", "=(.TRST(Q(1)) A) :=(/(.T(Q(..(2 3)))) B)", "BM"},
                       {"Q[#b1..2, 3, #h0] := #o17", ":=(Q(,(..(#b(1) 2) ,(3 #h(0)))) #o(17))", "BM"},
                       {"C = {/R.T}", "=(C {(/(.T(R))))", "BM"},
                       {"GRAYCTR_8.SETUP = 5", "=(.SETUP(GRAYCTR_8) 5)", ""},
                       {"IF A, /B, R = #d5 * L THEN BEGIN C = A END ELSE BEGIN END",
                        "IF(*(=(,(A ,(/(B) R)) 5) L) 83(=(C A)) 83)", "BM"},
                       {"CASE (A, B) BEGIN 0..65536, 2: BEGIN C = 1 END OTHERWISE: BEGIN END END",
                        "CASE(,(A B) 83(,(..(0 65536) 2) 83(=(C 1)) OTHERWISE 83))", "BM"},
                       {"FOR I := 0 TO 1 DO BEGIN C = /Q[(I/1)/2 - 2*I] END",
                        "FOR(:=(I TO(0 1) 0 1) 83(=(C /(Q(-(/(/(I 1) 2) *(2 I)))))))", "BM"},
                   });
}

TEST(translation, state_machines) {
    // Names used as states or conditions carry their prefix wherever they stand. Ranges of outputs
    // are spread out, so OUTPUT_HOLD B Q[1..2] holds Q[1] and Q[2], but the range in a condition's
    // subscript stays a range. "AFTER 3" leaves no trace in the tree, and the equation inside FOR
    // ends up in front of a FOR without a body. Only the case with subscripted states calls for B
    // as well.
    check_sections(
        "STATE",
        {
            {"MEALY_MACHINE NCLKF = A * B MASTER_RESET OTHERWISE S", "MEALY_MACHINE NCLKF(*(A B)) MASTER_RESET", "EM"},
            {"MOORE_MACHINE : M A OUTPUT_HOLD B Q[1..2] S := A -> T AFTER 3 +-> S",
             "s:M(A): MOORE_MACHINE OUTPUT_HOLD(B Q[1] Q[2]) :=(s:S +->(->(A s:T) s:S))", "EM"},
            {"DEFAULT_OUTPUT /Q[0..1] %Q[2..3] /A S.OUTF = /A -> B + VCC -> (/B * C)",
             "DEFAULT_OUTPUT(/(Q[0]) /(Q[1]) %(Q[2]) %(Q[3]) /(A)) =(.OUTF(s:S) +(->(/(A) B) ->(VCC *(/(B) C))))",
             "EM"},
            {"RECOVER S DEFAULT_BRANCH HOLD_STATE START_UP := POWER_UP -> S START_UP.OUTF := A",
             "702(s:S) DEFAULT_BRANCH(HOLD_STATE) :=(START_UP ->(POWER_UP s:S)) :=(.OUTF(START_UP) A)", "EM"},
            {"FOR I := 1 TO 3 DO BEGIN S = /A * B END", "=(s:S *(/(A) B)) FOR(:=(I TO(1 3)))", "EM"},
            {"S[1] := X[2] -> S[0] CONDITIONS X[1..2] = A", ":=(s:S(1) ->(c:X(2) s:S(0))) CONDITIONS =(c:X(..(1 2)) A)",
             "BEM"},
        });
}

TEST(translation, simulation) {
    // The equation C = A calls for no stage by itself, as the first case shows, so the letters
    // come from the simulation text. A comparison in an IF or WHILE of its own calls for B and M,
    // but the same statements within a FOR call for none. TEST and TESTF give the same node.
    check_sections(
        "EQUATIONS C = A SIMULATION",
        {
            {"TRACE_ON A SETF /A %B CLOCKF B CHECK ^C PRLDF R TESTF A TRACE_OFF",
             "TRACE_ON(A) SETF(/(A) %(B)) CLOCKF(B) CHECK(^(C)) PRLDF(R) TESTF(A) TRACE_OFF", ""},
            {"SETF A = 1", "SETF(=(A 1))", "B"},
            {"CHECKQ /(A, B = 2) PRELOAD R", "CHECKQ(/(=(,(A B) 2))) PRELOAD(R)", "B"},
            {"FOR I := 1 TO 2 DO BEGIN IF A = I THEN BEGIN TEST A END ELSE BEGIN END WHILE (2 >= I) DO BEGIN END END",
             "FOR(:=(I TO(1 2)) 83(IF(=(A I) 83(TESTF(A)) 83) WHILE(>=(2 I) 83)))", ""},
            {"IF A = #b1 THEN BEGIN END", "IF(=(A #b(1)) 83)", "BM"},
            {"WHILE A, B = 3 DO BEGIN END", "WHILE(=(,(A B) 3) 83)", "BM"},
        });
    check_sections("SIMULATION", {{"SETF Q[0..1]", "SETF(Q(..(0 1)))", "B"}});
    // S and X keep their prefixes in a later section, since they were made known as state and
    // condition by the STATE section.
    check_sections("STATE S := X -> S CONDITIONS X = A SIMULATION", {{"CHECK S /X", "CHECK(s:S /(c:X))", "EM"}});
}

TEST(translation, declarations) {
    // GND and VCC appear at the places that the device gives them, without being declared. A later
    // declaration of a place replaces the earlier one with its attributes and partner: PIN 2 B
    // leaves nothing of "/A REG 3ST PAIR N", and PIN 3 NC empties place 3. Nodes follow the pins,
    // so NODE 1 of a 24-pin device is place 25. A question mark sends a signal to the floating
    // lists, and so does NOPWR8 whatever number is written.
    const translation cases[] = {
        {"ZEB24G A /B NC /Q[2..1]", "1:A 2:/B 4:/Q[2] 5:/Q[1] 12:GND 24:VCC |  | ", ""},
        {"ZEB24G A B PIN 2 /A2 REG _OUT 3STATE PIN 1 B NODE 1 N LAT 2ST PIN 24 VCC .PGA X",
         "1:B 2:/A2,10,201 12:GND 24:VCC 25:N,700,200 |  | ", ""},
        {"ZEB24G PIN 2 /A REG 3ST PAIR N PIN 2 B PIN 3 C REG PIN 3 NC", "2:B 12:GND 24:VCC |  | ", "B"},
        {"ZEB24X PIN [2,3] Q[65535,65536] IPAIR N[1..0] NODE ? N[0..1] COMB PIN ? A PIN ? GND",
         "2:Q[65535]~N[1] 3:Q[65536]~N[0] 12:GND 24:VCC | 1:A | 1:N[0],24 2:N[1],24", "B"},
        {"ZEB24G PIN ? A MACREF GRAYCTR_8 I X[1..20] PIN ? B PIN 20 C", "12:GND 20:C 24:VCC | 1:A 2:B | ", "B"},
        {"NOPWR8 PIN 30 A PIN 7 GND NODE 9 N", " | 1:A 2:GND 3:VCC | 1:N", ""},
    };
    for (const auto& [source, lists, stages] : cases) {
        // The closing section is the same for all cases and calls for no stage, so each expected
        // letter comes from the declarations.
        const auto result = compile_body("CHIP T " + source + " SIMULATION SETF");
        ASSERT_TRUE(result.design) << source << '\n' << result.log;
        EXPECT_EQ(lists_of(result.design->top()), lists);
        EXPECT_EQ(stages_of(*result.design), stages) << source;
    }
}

TEST(translation, macros_groups_and_free_texts) {
    // The comment after the semicolon must vanish, and the title of 200 characters must be cut to
    // 79.
    std::string source = "DATE  today ; not this\nTITLE\t" + std::string(200, 'x') + '\n';
    for (int i = 0; i < 11; ++i)
        source += "MACRO M" + std::to_string(i) + " LOGIC X /Y[0..1] NODE 5 Z EQUATIONS X = Z\n";
    // The slash before T does not become part of the chip's name.
    const auto result = compile(source + "CHIP /T ZOLT610 PIN 2 A PIN 3..5 Q[0..2]\nSIGNATURE = #h12\nCOLLECTOR any\n"
                                         "MACREF M10 I1 Q[2..1] VCC NC NEW GROUP ZOLT_SEG Q[#b10, 1..0] A EQU A = NEW");
    ASSERT_TRUE(result.design) << result.log;
    const auto& design = *result.design;
    // "today" is followed by two blanks: one was written before the semicolon, the other separates
    // the items. Header items that the source lacks print as their keyword, because they have no
    // text.
    EXPECT_EQ(shown(design.header.items), "today  " + std::string(79, 'x') + " PATTERN REVISION AUTHOR COMPANY");
    ASSERT_EQ(design.blocks.size(), 12U);
    // A macro has no pins of a device in front of its nodes, so NODE 5 is place 5 here and place 4
    // stays empty.
    EXPECT_EQ(lists_of(design.blocks[10]), "1:X 2:/Y[0] 3:/Y[1] 5:Z |  | ");
    EXPECT_EQ(design.blocks[10].device_code, 505);

    const auto& chip = design.top();
    // The positions hold the 44 pins and then 65 further places.
    EXPECT_EQ(std::tuple(chip.name, chip.device_code, chip.pin_count, chip.positions.size()),
              std::tuple("T", 222, 44, 44U + 65U));
    EXPECT_EQ(chip.signature, "#h12");
    EXPECT_EQ(chip.collector, "any");
    EXPECT_EQ(chip.macrefs.at(0).macro + ' ' + chip.macrefs[0].instance + ' ' + shown(chip.macrefs[0].arguments),
              "M10 I1 Q[2] Q[1] VCC NC NEW");
    // The number #b10 has become 2, but the list and the range in the subscript are kept. In the
    // arguments of the MACREF the range Q[2..1] was spread out instead.
    EXPECT_EQ(shown(chip.groups.at(0).members), "Q(,(2 ..(1 0))) A");
    EXPECT_EQ(stages_of(design), "B");
}

TEST(short_names, are_mapped_and_never_merge_two_signals) {
    // The names sit on both sides of the limit. A plain name may have 14 characters, and one with
    // a subscript has 9 before the bracket. ABCDEFGHIJK001 fits and already looks like a shortened
    // name, so the next one must take 002. ABCDEFGHIJ fits when plain but not as ABCDEFGHIJ[1].
    const std::string pins = "CHIP T ZEB24G PIN 1 ABCDEFGHIJK001 PIN 2 ABCDEFGHIJKLMNO PIN 3 ABCDEFGHIJ[1] "
                             "PIN 4 ABCDEFGHIJ PIN 5 ABCDEFGHI[1] ";
    const auto result = compile_body(pins + "EQU ABCDEFGHIJKLMNO = ABCDEFGHIJ[1]");
    ASSERT_TRUE(result.design);
    EXPECT_EQ(shown(result.design->top().positions),
              "1:ABCDEFGHIJK001 2:ABCDEFGHIJK002 3:ABCDEF003[1] 4:ABCDEFGHIJ 5:ABCDEFGHI[1] 12:GND 24:VCC");
    // The equation must use the new names too, or it would no longer refer to the pins.
    EXPECT_EQ(shown(result.design->top().sections[0].items), "=(ABCDEFGHIJK002 ABCDEF003(1))");
    EXPECT_EQ(result.messages, "180 181 180 181");
    EXPECT_EQ(result.name_map, "ABCDEFGHIJKLMNO                          ABCDEFGHIJK002\n"
                               "ABCDEFGHIJ                               ABCDEF003\n");
    EXPECT_THAT(compile_body(pins + "\nPIN 6 ABCDEF003 SIM SETF").messages, testing::EndsWith("E78@2:7"));
}

TEST(short_names, keep_their_length_past_a_thousand_and_a_macro_keeps_its_own) {
    std::string source = "MACRO A_MACRO_WITH_A_LONG_NAME LOGIC ";
    // The macro's name takes the number 1 and the signals 2 to 1001. The last gives up one more
    // letter for its fourth digit: ten characters and 1001 still make 14.
    for (int i = 0; i < 1000; ++i)
        source += "A_LONG_SIGNAL_NAME_" + std::to_string(i) + ' ';
    // The arguments are 399 + 399 + 202 = 1000, one for each signal of the macro.
    const auto result =
        compile_body(source + "SIM SETF CHIP T ZOLT610 MACREF A_MACRO_WITH_A_LONG_NAME I X[1..399] Y[1..399] Z[1..202] "
                              "SIM SETF");
    ASSERT_TRUE(result.design) << result.messages;
    EXPECT_EQ(result.design->blocks[0].positions.back().name, "A_LONG_SIG1001");
    // The reference must be shortened to the very name that its definition got, or the macro could
    // not be found by it.
    EXPECT_EQ(result.design->top().macrefs.at(0).macro, result.design->blocks[0].name);
}

} // namespace
} // namespace zolt::test
