// What each kind of device adds to the equations.
#include "tests/simulator/project.hpp"

#include <deque>

namespace zolt::test {
namespace {

// Two kinds of evidence judge a design: the CHECK statements in its own text and the rows of its
// history listing. In a CHECK a plain or slashed name asks for a high or low level, a caret for a
// disabled output and a percent sign for an unknown one; CHECKQ looks at the register behind the
// pin instead of the pin.
TEST(simple_devices, reach_their_models) {
    // A scenario gives its name, the design, the message numbers expected, the arguments, the
    // listing rows by signal, and files to lay beside the tree. A row has one letter for a SETF or
    // PRELOAD, three for a CLOCKF and none for a CHECK. The row of ALL shows this: SETF /A,
    // CLOCKF, SETF A and CLOCKF fill eight X, SETF S and its CLOCKF four H, SETF /S one X, and
    // SETF R and the last SETF S an L each, fifteen letters in all. The last L also tells that the
    // reset wins over the set.
    expect_scenarios({
        {"inverting outputs behind one enable pin",
         R"(CHIP C ZEB20R  PIN 1 CLK  PIN 2 D  PIN 3 S  PIN 4 R  PIN 11 /OE  PIN 12 Q  PIN 13 F
            EQUATIONS  /Q := /D  /F := Q  Q.SETF = S  Q.RSTF = R
            SIMULATION  CHECK Q F  SETF /D OE  CLOCKF  CHECK /Q /F  SETF /OE  CHECK ^Q ^F  CLOCKF
            SETF OE  CHECK /Q F  TESTF Q  CLOCKF D  SETF S R  CHECK %Q)",
         "2210 3290 3330"},
        {"clocked global set, and a hidden register on an input",
         R"(CHIP C ZEB24G  PIN 1 CLK  PIN 2 S  PIN 3 R  PIN 13 /A  PIN 14 Q  PIN 15 Y  NODE 1 ALL
            EQUATIONS  Q := Q  Y = A  ALL.SETF = S  ALL.RSTF = R
            SIMULATION  SETF /A  CHECK Y  CLOCKF  CHECK /Y  SETF A  CHECK /Y  CLOCKF  CHECK Y /Q
            SETF S  CHECK /Q /Y  CLOCKF  CHECK Q  SETF /S  SETF R  CHECK /Q Y  SETF S)",
         "3480",
         {},
         {{"ALL", "XXXXXXXXHHHHXLL"}}},
        {"input latch, enable pin and bypassed register",
         R"(CHIP C ZEB24L  PIN 1 CLK  PIN 2 A LAT  PIN 3 B  PIN 4 M  PIN 13 OFF  PIN 14 LE  PIN 15 Y  PIN 16 Q
            EQUATIONS  Y = A * B  Q := B  Q.CMBF = M
            SIMULATION  SETF A B  CHECK %Y /Q  SETF LE  CHECK Y  SETF /LE  SETF /A  CHECK Y
            CLOCKF  CHECK Q  SETF /B  CHECK /Y Q  SETF M  CHECK /Q  PRELOAD Q  SETF /M  PRELOAD /Q  CHECK Q
            SETF OFF  CHECK ^Y ^Q)",
         "3190",
         {},
         {{"Q", "LLLLLHHHLZLHZ"}}},
        {"clocked R input",
         R"(CHIP C ZEB24L  PIN 1 CLK  PIN 2 R  PIN 15 Q  EQUATIONS  Q := GND  Q.RSTF = R
            SIMULATION  SETF R  CHECK /Q  CLOCKF  CHECK Q  SETF /R  CLOCKF  CHECK /Q)"},
        {"inverted storage, gated enable, and set with reset passing the data",
         R"(CHIP C ZEB24A  PIN 2 K  PIN 3 D  PIN 4 S  PIN 5 E  PIN 13 OFF  PIN 14 Q  PIN 15 T  PIN 16 Y
            EQUATIONS  Q := D  Q.CLKF = K  Q.SETF = S  Q.RSTF = S  /T := T  /T.CLKF = K  Y = Q  Y.TRST = E
            SIMULATION  SETF E  CHECK Q T Y  CLOCKF K  CHECK /Q /T /Y  CHECKQ Q  SETF S  SETF D  CHECK Q Y
            IF (Q * D) THEN BEGIN SETF OFF END  CHECK ^Y ^Q)",
         "",
         {},
         {{"T", "HHHLLLZ"}}},
        {"inverted storage, swapped set and reset, and both observation multiplexers",
         R"(CHIP C ZEB24X  PIN 1 CLK  PIN 2 D  PIN 3 R  PIN 23 SHOW  PIN 15 P1  PIN 16 P2  PIN 17 Q  PIN 18 T
            NODE 10 N1  NODE 11 N2
            EQUATIONS  P1 = D  P2 = /D  N1 := D  N2 := /D  Q := D  Q.RSTF = R  /T.T := D  T.RSTF = R
            SIMULATION  SETF D  CLOCKF  CHECK P1 /P2 Q /T  CHECKQ /Q  SETF SHOW  CHECK /P1 P2
            SETF /D  CLOCKF  CHECK P1 /P2 /Q /T  SETF D /SHOW  CLOCKF  CHECK Q T  SETF R  CHECK /Q /T)"},
        {"an enable pin that acts when low, RS registers, and a preload that the chip lacks",
         R"(CHIP C KVR28G  PIN 1 CLK  PIN 2 S  PIN 3 R  PIN 19 OFF  PIN 10 Q  EQUATIONS  Q.S := S  Q.R := R
            SIMULATION  SETF S  CLOCKF  CHECK Q  SETF /S  CLOCKF  CHECK Q  SETF OFF  CHECK ^Q  SETF /OFF R  CLOCKF
            CHECK /Q  PRELOAD Q  CHECK Q  SETF S  CLOCKF)",
         "2110 2120 3320",
         {},
         {},
         {{"d.jed", "\2*QP28*C0000*\3"}}},
        {"a register whose pin is not fed back",
         R"(CHIP C KVR30S  PIN 1 CLK  PIN 2 E  PIN 10 Q  EQUATIONS  Q.S := E  Q.R := /E * Q  Q.TRST = E
            SIMULATION  SETF Q)",
         "3530 3165"},
        {"outputs that cannot be disabled",
         "CHIP C ZEB20N  PIN 1 A  PIN 12 Y  EQUATIONS  Y = /A  Y.TRST = A  SIMULATION  SETF /A  CHECK Y  CLOCKF",
         "3300"},
    });
}

// Where a check finds what `PRELOAD /N` loaded into a register pin, worked out from the device's attributes: whether
// PRELOAD applies the level asked for or its complement, whether the register or an inverter behind it turns it over,
// and whether the pin shows the complement of its register. A check that sees it as declared names it /N after
// `PIN ? N`; one that sees it as written names it /N after `N := ...`; `flipped` is the other way round.
enum class seen { declared, written, flipped_declared, flipped_written };

// The expectations are kept as rules and not as levels, because the level to check depends on how
// the pin is declared and how its equation is written, and the test below varies both.
struct register_pin_device {
    const char* name;
    // CLK keeps this number in the floating designs too, as A keeps pin 3; only the register pin
    // and its reader give theirs up.
    int clock;
    int pin, reader; ///< I/O pins that no enable or observation multiplexer of the device singles out
    // Rule for CHECK after the preload, and the next field the one for CHECKQ. No device in the
    // table has the same rule in both, so exchanging the two fields makes its checks fail.
    seen check_after_preload;
    seen checkq_after_preload;
    /// The register holds the complement of its data where no inverter stands behind it, and the equations read that.
    bool feeds_back_complement;
};

// Each row adds eight designs to the test: two declarations, two ways to write the equation, and
// both with and without pin numbers. Only ZEB24X sets the last field, so it is the one device
// whose reader is expected to differ from what the equation for N says.
constexpr register_pin_device register_pin_devices[] = {
    // Preload loads the complement, which the pin shows complemented once more; the equations read the pin's level.
    {"ZEB20A", 2, 14, 15, seen::written, seen::flipped_written, false},
    {"ZEB24A", 2, 16, 17, seen::written, seen::flipped_written, false},
    // The register stores the complement, and so does a preload; only the pin shows it complemented.
    {"ZEB24X", 1, 17, 18, seen::flipped_declared, seen::declared, true},
    // Preload applies the complement of the level asked for, as the level itself.
    {"ZEB24L", 1, 17, 18, seen::flipped_written, seen::flipped_declared, false},
    // Preload loads the level asked for, whatever lies behind the register.
    {"ZEB24G", 1, 17, 18, seen::declared, seen::written, false},
};

/// A fitter that numbers the pins of a design changes none of its checks.
TEST(simple_devices, check_a_register_pin_alike_before_and_after_it_has_a_number) {
    std::vector<scenario> scenarios;
    // A deque leaves its elements where they are when it grows at the end, so the pointers taken
    // with c_str() stay good until the scenarios run. A vector would move its strings, and a short
    // string keeps its characters inside the object.
    std::deque<std::string> names;
    // Five devices with eight designs each make 40 scenarios. What the checks name is worked out
    // without looking at `numbered`, so a floating design and its numbered twin are held to
    // exactly the same text after SIMULATION.
    for (const auto& device : register_pin_devices) {
        for (const bool declared_low : {false, true}) {
            for (const bool written_low : {false, true}) {
                // Turns a rule into the name that a check must use after PRELOAD /N: it picks the
                // declaration or the equation as the basis, then applies the flip.
                const auto preloaded = [&](seen rule) {
                    const bool as_declared = rule == seen::declared || rule == seen::flipped_declared;
                    const bool flipped = rule == seen::flipped_declared || rule == seen::flipped_written;
                    // Comparing the basis with the flip does both steps at once. For ZEB24G with
                    // PIN N, `declared` compares false with false and gives /N; with PIN /N it
                    // gives N. For ZEB24X with PIN /N, the CHECK rule `flipped_declared` compares
                    // true with true and gives /N, while the CHECKQ rule `declared` gives N.
                    return (as_declared ? declared_low : written_low) == flipped ? "/N" : "N";
                };
                const std::string target = written_low ? "/N" : "N"; // once A is high, N is what is written here
                // For ZEB24X, PIN N with N := A has equal polarities, so the equations read the
                // complement: the pin checks as N, yet Y = N comes out low and the check names /Y.
                // PIN /N with N := A has unequal ones, and the check names Y.
                const bool complemented = device.feeds_back_complement && declared_low == written_low;
                const std::string reader = written_low != complemented ? "/Y" : "Y";
                for (const bool numbered : {false, true}) {
                    // A question mark leaves the pin without a number, which is the floating half
                    // of each pair.
                    const auto place = [&](int pin) { return numbered ? std::to_string(pin) : std::string("?"); };
                    names.push_back(std::string(device.name) + (declared_low ? ", PIN /N" : ", PIN N") + ", " + target +
                                    " :=" + (numbered ? ", numbered" : ", floating"));
                    // CLK is set low along with A high, so that CLOCKF CLK gives a rising edge
                    // that stores A. The clocked level is checked first, at the pin and through
                    // its reader, because PRELOAD /N then replaces it.
                    scenarios.push_back(
                        {names.back().c_str(),
                         std::string("CHIP C ") + device.name + "  PIN " + std::to_string(device.clock) +
                             " CLK  PIN 3 A  PIN " + place(device.pin) + (declared_low ? " /N" : " N") + " REG  PIN " +
                             place(device.reader) + " Y  EQUATIONS  N.CLKF = CLK  " + target +
                             " := A  Y = N  SIMULATION  SETF /CLK A  CLOCKF CLK  CHECK " + target + " " + reader +
                             "  PRELOAD /N  CHECK " + preloaded(device.check_after_preload) + "  CHECKQ " +
                             preloaded(device.checkq_after_preload)});
                }
            }
        }
    }
    expect_scenarios(scenarios);
}

TEST(gray_counter, counts_through_the_reflected_code_and_loads) {
    project here;
    // Seven GND and one VCC are the data of the macro, which LOAD brings in as 0x80, so TOP = G[7]
    // is high after it. SETUP is the value that PRESET brings in. The loop runs one pulse past a
    // full cycle of 256 codes to show the return to the start.
    std::string source = R"(CHIP C KVR28G  PIN 1 CLK  PIN 2 PRESET  PIN 3 LOAD  PIN 4 HOLD  PIN 10 TOP
        MACREF GRAYCTR_8 G1 GND GND GND GND GND GND GND VCC CP CL CH CK G[0..7]
        EQUATIONS  CP = PRESET  CL = LOAD  CH = HOLD  CK = CLK  TOP = G[7]  GRAYCTR_8.SETUP = #h1F
        SIMULATION  FOR I := 1 TO 257 DO BEGIN CLOCKF END
        SETF HOLD  CLOCKF  SETF /HOLD PRESET  SETF /PRESET LOAD  CHECK TOP  SETF /LOAD  CLOCKF  SETF PRESET
        SETF /PRESET LOAD HOLD)";
    here.compile(source);
    here.simulate();
    EXPECT_EQ(here.messages(), "2170");

    auto rows = here.rows();
    // Joins the letters that the eight rows have at one step into a number, G[0] being the lowest
    // bit. Only an H counts as 1, so an unknown bit reads as 0; a step beyond the end of a row
    // throws from at().
    const auto code_at = [&](std::size_t step) {
        unsigned code = 0;
        for (int bit = 0; bit < 8; ++bit)
            code |= unsigned{rows["G[" + std::to_string(bit) + "]"].at(step) == 'H'} << bit;
        return code;
    };
    // A CLOCKF fills three steps, so pulse n ends at step 3n - 1 counted from 0. The code expected
    // is n XOR n/2 on eight bits: pulse 3 gives 3 ^ 1 = 2, pulse 255 gives 255 ^ 127 = 0x80, pulse
    // 256 gives 0 and pulse 257 gives 1 again. The assertion stops at the first wrong code, since
    // those after it would mostly repeat the same failure.
    for (unsigned clock = 1; clock <= 257; ++clock)
        ASSERT_EQ(code_at(3 * clock - 1), (clock % 256) ^ (clock % 256 >> 1)) << clock;
    // One entry for each step after the loop. HOLD keeps 1 through its SETF and the three steps of
    // a pulse, PRESET gives 0x1F, and LOAD gives 0x80, which stays when LOAD goes low. The next
    // pulse still shows 0x80 in its first step and 0 in the other two, as 0x80 is the last code of
    // the cycle. PRESET gives 0x1F once more, and LOAD with HOLD gives 0.
    const unsigned afterwards[] = {1, 1, 1, 1, 0x1F, 0x80, 0x80, 0x80, 0, 0, 0x1F, 0};
    for (std::size_t step = 0; step < std::size(afterwards); ++step)
        EXPECT_EQ(code_at(3 * 257 + step), afterwards[step]) << step;
}

TEST(gray_counter, takes_its_preset_in_any_radix_and_a_plain_number_as_decimal) {
    // The same value five times: 31 is 1F in base 16, 11111 in base 2 and 37 in base 8. Read in
    // another base, the plain 31 would set other bits.
    for (const char* preset : {"#h1F", "#b11111", "#o37", "#d31", "31"}) {
        project here;
        here.compile(std::string(R"(CHIP C KVR28G  PIN 1 CLK  PIN 2 PRESET  PIN 3 LOAD  PIN 4 HOLD  PIN 10 TOP
            MACREF GRAYCTR_8 G1 GND GND GND GND GND GND GND VCC CP CL CH CK G[0..7]
            EQUATIONS  CP = PRESET  CL = LOAD  CH = HOLD  CK = CLK  TOP = G[7]  GRAYCTR_8.SETUP = )") +
                     preset + "  SIMULATION  SETF PRESET");
        here.simulate();
        auto rows = here.rows();
        std::string code;
        // Going from G[7] down makes the string read like the binary number 00011111. Step 0 is
        // enough, because the design has a single SETF.
        for (int bit = 7; bit >= 0; --bit)
            code += rows["G[" + std::to_string(bit) + "]"].at(0);
        EXPECT_EQ(code, "LLLHHHHH") << preset;
    }
}

TEST(family, has_its_clocks_latches_and_global_controls) {
    // The clock drives Q high here, so that a later reset has something to change. LLHHL is SETF
    // /R, the three steps of CLOCKF, and SETF R pulling the pin low. With -c the reset belongs to
    // /Q as the equation is written, so Q starts high and stays so, HHHHH.
    const std::string inverted_output = R"(CHIP C ZOLT835  PIN 3 Q  PIN 24 R  EQUATIONS  /Q := GND  Q.RSTF = R
        SIMULATION  SETF /R  CLOCKF  SETF R)";
    // With the toggle input at VCC the clock turns Q over, so the reset shows under both options:
    // LLHHL by default, and HHLLH with -c, where Q starts high, falls at the clock and is brought
    // back up.
    const std::string inverted_toggle = R"(CHIP C ZOLT835  PIN 3 Q  PIN 24 R  EQUATIONS  /Q.T := VCC  Q.RSTF = R
        SIMULATION  SETF /R  CLOCKF  SETF R)";
    // Some rows are worth tracing. With global set and reset, seven SETF give HLLLLLH: the reset
    // wins while both are high, and the set shows again once R goes low under a high S. The row of
    // K has HHL for a CLOCKF and LLH for an inverted one. In the shared block, B has no reset
    // equation, yet with S9=1 in its placement line SETF R takes it from L to H; OWN, without
    // S9=1, and FAR, at pin 12, keep their level.
    expect_scenarios({
        {"the default clock and the global reset reach fixed and floating registers alike",
         R"(CHIP C ZOLT510  PIN 10 R  PIN 2 A  PIN ? B  NODE ? N  NODE 1 ALL
            EQUATIONS  A := /A  B.T := VCC  N := /N  ALL.RSTF = R
            SIMULATION  CLOCKF  CHECK A B N  SETF R  CHECK /A /B /N  CLOCKF  CHECK /A /B /N  SETF /R  CLOCKF
            CHECK A B N)"},
        {"when the global set or reset lets go, the other takes over",
         R"(CHIP C ZOLT510  PIN 10 S  PIN 11 R  PIN 2 A  PIN ? B  NODE 1 ALL
            EQUATIONS  A := A  B := B  ALL.SETF = S  ALL.RSTF = R
            SIMULATION  SETF S  SETF R  SETF /S  SETF /R  SETF R  SETF S  SETF /R)",
         "",
         {},
         {{"A", "HLLLLLH"}, {"B", "HLLLLLH"}}},
        {"a floating register takes the rising edge of an active-low default clock, as a placed one does",
         R"(CHIP C ZOLT510  PIN 35 /CLK  PIN 10 D  PIN 2 A  PIN ? B  NODE ? N
            EQUATIONS  A := D  B := D  N := D
            SIMULATION  SETF D  SETF /CLK  CHECK A B N  SETF /D  SETF CLK  CHECK A B N  SETF /CLK  CHECK /A /B /N)"},
        {"a buried register with a clock equation of its own takes its edge from that, not from its pin",
         R"(CHIP C ZOLT610  PIN 35 CLK  PIN 10 D  PIN 2 P  NODE 2 N PAIR P
            EQUATIONS  P = D  N := D  /N.CLKF = CLK
            SIMULATION  SETF D  SETF CLK  CHECK P /N  SETF /CLK  CHECK P N  SETF /D  SETF CLK  CHECK N  SETF /CLK  CHECK /N)"},
        {"a reset that is active at power-up, on a floating node",
         "CHIP C ZOLT510  PIN 10 A  NODE ? N  EQUATIONS  N := A  N.SETF = /A  SIMULATION  CHECK N"},
        {"constant controls, and a global one beside a register's own",
         R"(CHIP C ZOLT510  PIN 10 R  PIN 2 A  PIN 3 B  NODE 1 ALL
            EQUATIONS  A := R  B := R  A.RSTF = GND  B.SETF = VCC  ALL.RSTF = R  SIMULATION  CHECK B  SETF R  CHECK /B)",
         "2250 2140 2130"},
        {"a latch of the 6xx must be closed for its reset",
         R"(CHIP C ZOLT610  PIN 13 G  PIN 10 D  PIN 11 R  PIN 2 L  EQUATIONS  L *= D  L.CLKF = G  L.RSTF = R
            SIMULATION  SETF D  SETF G  CHECK L  SETF /G  SETF R  CHECK /L  SETF G  CHECK %L)",
         "3490"},
        {"latches that are always open when low",
         R"(CHIP C ZOLT621  PIN 50 G  PIN 3 D  PIN 2 L  EQUATIONS  L *= D  L.CLKF = G
            SIMULATION  SETF D  CHECK L  SETF G  SETF /D  CHECK L)"},
        {"an input register that only its declaration asks for, and an inverted pulse",
         R"(CHIP C ZOLT615  PIN 13 K  PIN 2 A  PIN 3 Y  NODE 3 N REG  EQUATIONS  Y = N
            SIMULATION  SETF A  CHECK /Y  CLOCKF  CHECK Y  SETF /A  CLOCKF /K  SETF K  SETF A  CLOCKF /K  CHECK Y)",
         "3240",
         {},
         {{"K", "LHHLLLLHHHLLH"}}},
        {"an output latch makes no input latch of the unused cell beside it",
         R"(CHIP C ZOLT615  PIN 10 G  PIN 11 R  PIN 2 L LAT  NODE 1 ALL  EQUATIONS  L *= VCC  L.CLKF = G  ALL.RSTF = R
            SIMULATION  SETF /G  CLOCKF  SETF R  CHECK /L)"},
        {"a check of a buried node means the signal, in whichever form it is built",
         R"(CHIP C ZOLT835  PIN 3 A  NODE 4 /M  NODE 5 N  EQUATIONS  M = A  /N = /A
            SIMULATION  SETF A  CHECK M N  SETF /A  CHECK /M /N)"},
        {"a node and its active-low pin wake up as one register, also without a placement",
         R"(CHIP C ZOLT835  PIN 3 /P REG  NODE 2 N REG PAIR P  EQUATIONS  P.T := VCC  N.T := VCC
            SIMULATION  CHECK P N  CLOCKF  CHECK /P /N)"},
        {"but not when the placement does not pair them",
         R"(CHIP C ZOLT835  PIN 3 /P REG  NODE 2 N REG PAIR P  EQUATIONS  P.T := VCC  N.T := VCC
            SIMULATION  CHECK P /N  CLOCKF  CHECK /P N)",
         "",
         {"-plc"},
         {},
         {{"d.plc", "PIN 3 /P S6=1\nNODE 2 N S6=1\n"}}},
        {"an output whose enable is unknown stays unknown, whatever its data",
         R"(CHIP C ZOLT510  PIN 10 D  PIN 11 E  PIN 2 Y  EQUATIONS  Y = D  Y.TRST = E
            SIMULATION  SETF D  CHECK %Y  SETF /D  CHECK %Y  SETF D  CHECK %Y  SETF E  CHECK Y)",
         "2150",
         {"-xx"}},
        {"a register that enables its own output",
         R"(CHIP C ZOLT510  PIN 2 Q  EQUATIONS  Q := /Q  Q.TRST = Q  SIMULATION  CHECK ^Q  CLOCKF  CHECK Q)"},
        {"pairs of plain sums, which no minimiser completes",
         R"(CHIP C ZOLT610  PIN 10 A  PIN 2 P  NODE 2 M PAIR P  PIN 3 Q  NODE 4 N PAIR Q  EQUATIONS  /M := A  Q = A
            SIMULATION  CHECK P /N  SETF A  CLOCKF  CHECK /P N)"},
        {"a reset acts on the pin", inverted_output, "", {}, {{"Q", "LLHHL"}}},
        {"or with -c on the equation", inverted_output, "", {"-c"}, {{"Q", "HHHHH"}}},
        {"a T flip-flop is no exception", inverted_toggle, "", {}, {{"Q", "LLHHL"}}},
        {"nor with -c", inverted_toggle, "", {"-c"}, {{"Q", "HHLLH"}}},
        {"a block shares its reset, once the fitter says so",
         R"(CHIP C ZOLT835  PIN ? R  PIN ? A  PIN ? B  PIN ? OWN  PIN ? FAR
            EQUATIONS  A := VCC  B := GND  OWN := VCC  FAR := VCC  A.RSTF = R  SIMULATION  CHECK B  CLOCKF  SETF R)",
         "",
         {"-plc"},
         {{"A", "LHHL"}, {"B", "HLLH"}, {"OWN", "LHHH"}, {"FAR", "LHHH"}},
         {{"d.plc", "PIN 41 R\nPIN 3 A S6=1 S9=1\nPIN 4 B S9=1\nPIN 5 OWN S6=1\nPIN 12 FAR S6=1 S9=1\n"}}},
        {"an input register on an active-low pin holds the level of the pin",
         R"(CHIP C ZOLT835  PIN ? /A  PIN ? Y  NODE ? N  EQUATIONS  N := A  Y = N
            SIMULATION  SETF A  CLOCKF  CHECK Y N  CHECKQ /N  SETF /A  CLOCKF  CHECK /Y /N  CHECKQ N)",
         "",
         {"-plc"},
         {},
         {{"d.plc", "PIN 3 /A IPAIR 130\nPIN 4 Y\nNODE 130 N\n"}}},
    });
}

TEST(storage, tells_of_controls_that_clash_or_are_unknown) {
    // Q is its own data, so neither a clock edge nor an open latch gives it a new level, and what
    // changes it are the controls. The first argument picks the storage: := builds a register and
    // *= a latch.
    const auto controlled = [](const std::string& storage, const std::string& statements) {
        return "CHIP C ULTRAPART  PIN 2 K  PIN 3 P  PIN 4 S  PIN 5 R  PIN 6 Q  EQUATIONS  Q " + storage +
               " Q  Q.CLKF = K  Q.PRLD = P  Q.SETF = S  Q.RSTF = R  SIMULATION " + statements;
    };
    // The numbers follow the controls that meet. 3380 and 3390 stand in both lists, where S or R
    // is raised under P; 3350 stands only in that of the latch, the one design that has S and R
    // high together, between SETF R and SETF /S.
    expect_scenarios({
        {"a register during its preload", controlled(":=", "SETF P  CLOCKF K  CHECK %Q  SETF S  SETF /S R"),
         "3370 3380 3390"},
        {"a latch during its preload", controlled("*=", "SETF P  SETF K  CHECK %Q  SETF /K  SETF S  SETF R  SETF /S"),
         "3400 3380 3350 3390"},
        {"unknown controls are told once",
         R"(CHIP C ZOLT610  PIN 35 CLK  PIN 2 K  PIN 3 D  PIN 4 S  PIN 6 Q
            EQUATIONS  Q := D  Q.CLKF = K * /CLK  Q.SETF = S  Q.RSTF = S  SIMULATION  SETF D  SETF /D)",
         "2230 2240 2190",
         {"-xx"}},
        {"under the global preload SETF loads the register",
         R"(CHIP C ZEB24G  PIN 1 CLK  PIN 2 P  PIN 3 E  PIN 14 Q  NODE 1 ALL  EQUATIONS  Q := Q  Q.TRST = E  ALL.PRLD = P
            SIMULATION  SETF /E P  SETF Q  SETF /P  SETF E  CHECK Q)",
         "",
         {},
         {{"ALL", "PPXX"}}},
    });
}

TEST(equations, are_refused_or_dropped_when_no_macrocell_has_them) {
    // The text stops after EQUATIONS, so that a scenario can append its equations and its own
    // SIMULATION section.
    const std::string chip = "CHIP C ZOLT510  PIN 10 A  PIN 11 B  PIN 2 Y  EQUATIONS ";
    // A number is repeated for each equation it concerns: both CLKF and RSTF of a combinatorial
    // output are told with 2030, and both toggle inputs with 3250. The dropped controls leave Y =
    // A in force, which the CHECK Y of that design relies on.
    expect_scenarios({
        {"a sum in a product", chip + "Y = A * (B + A)  SIMULATION  SETF A", "3010"},
        {"controls of a combinatorial output", chip + "Y = A  Y.CLKF = B  Y.RSTF = A  SIMULATION  SETF A  CHECK Y",
         "2030 2030"},
        {"two toggle inputs", chip + "Y.T1 := A  Y.T2 := B  SIMULATION  SETF A", "3250 3250"},
        {"a clock that is also data", chip + "Y := A * B  Y.CLKF = B  SIMULATION  SETF A", "2300"},
        {"constants",
         "CHIP C ULTRAPART  PIN 2 A  PIN 3 Y  PIN 4 Z  EQUATIONS  Y = VCC  Z = A * GND  SIMULATION  CHECK Y /Z",
         "",
         {"-xx"}},
        {"a name that only begins like a supply",
         "CHIP C ZOLT510  PIN 10 VCC_OK  PIN 2 Y  EQUATIONS  Y = VCC_OK  SIMULATION  CHECK /Y  SETF VCC_OK  CHECK Y"},
    });
}

TEST(oscillation, is_a_warning_at_power_up_and_fatal_later) {
    const std::string ring = "CHIP C ZOLT510  PIN 10 EN  PIN 2 A  PIN 3 B  PIN 4 Y  EQUATIONS  B = A  Y = EN ";
    project here;
    // While EN is low A is 0 whatever B is, so the first SETF settles. With EN high, A = /B and B
    // = A make A its own complement, and no level satisfies that.
    here.compile(ring + "A = /B * EN  SIMULATION  TRACE_ON A  SETF /EN  SETF EN  SETF /EN");
    const auto result = here.simulate();
    EXPECT_EQ(here.messages(), "3280");
    // Y changes in the same step but reads only EN, so it must not be named among the signals that
    // keep moving.
    EXPECT_TRUE(result.says("A does not come to rest") && result.says("B does not") && !result.says("Y does not"));
    // One letter: the run ends at the second SETF without a column for it, and the third is not
    // reached. The trace listing stops at the same place.
    EXPECT_EQ(here.rows()["A"], "L");
    EXPECT_EQ(here.rows("d.TRF")["A"], "L");

    // The register powers up high for its readers, and goes low when it takes its inputs.
    here.compile("CHIP C ZOLT510  PIN 10 STOP  PIN 2 A  PIN 3 Q  EQUATIONS  A = /A * /Q * /STOP  /Q := STOP "
                 "Q.SETF = /STOP  SIMULATION  SETF STOP  CHECK /A");
    // With Q and STOP both low the equation comes down to A = /A. At power-up this costs only a
    // warning and status 2; SETF STOP then makes the product 0, and the run goes on to its CHECK.
    EXPECT_EQ(here.simulate().status, 2);
    EXPECT_EQ(here.messages(), "2280");

    // Here the loop runs through the global node, whose reset reads the node itself, and it draws
    // the same fatal number as a loop through pins.
    here.compile(
        "CHIP C ZOLT510  PIN 10 A  PIN 2 Q  NODE 1 ALL  EQUATIONS  Q := A  ALL.RSTF = A + ALL  SIMULATION  SETF A");
    here.simulate();
    EXPECT_EQ(here.messages(), "3280");
}

} // namespace
} // namespace zolt::test
