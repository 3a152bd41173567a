// The function test, against a chip whose logic is written out here.
#include "tests/jtag/board.hpp"

#include "jtag/basics/diagnostics.hpp"
#include "lib/support/text.hpp"

namespace zolt::test {
namespace {

using testing::HasSubstr;

/// On pins 5 to 12 of a ZOLT845: a clock, an input, a toggle register, a copy of the register's pin, a copy of that
/// copy's pin while the input is high, and a pin that drives its own inverse while pin 11 is high.
class toggle_logic final : public chip_logic {
public:
    // Only element 17 matters here: it is the register that drives pin 7.
    void preload(const std::vector<bool>& registers) override { state_ = registers.at(17); }

    // Gives one letter for each pin: H or L where the chip drives, Z where it does not. Pins 8 and
    // 9 copy the levels that came in, not the register, so a change of pin 7 reaches pin 8 only in
    // the next call and pin 9 in the one after. Callers must repeat the call until nothing
    // changes, and with pin 11 high pin 10 never lets that happen.
    std::string evaluate(const std::vector<bool>& inputs) override {
        const auto pin = [&](int number) { return inputs[number - 1]; };
        const auto level = [](bool high) { return high ? 'H' : 'L'; };
        // The register toggles on a rising edge only, so clock_ must still hold the level of the
        // call before. Levels 0, 1, 1 on pin 5 toggle it once, however often the settled state is
        // evaluated.
        state_ ^= pin(5) && !clock_;
        clock_ = pin(5);
        std::string pins(inputs.size(), 'Z');
        pins[7 - 1] = level(state_);
        pins[8 - 1] = level(pin(7));
        pins[9 - 1] = pin(6) ? level(pin(8)) : 'Z';
        pins[10 - 1] = pin(11) ? level(!pin(10)) : 'Z';
        return pins;
    }

private:
    bool state_ = false;
    bool clock_ = false;
};

class function_test : public testing::Test {
protected:
    static constexpr int swap_fuse_of_register_17 = 6762 + 6538 + 14 + 6;

    // The logic does not depend on the fuses, so a test may program any pattern.
    void attach(simulated_chip& chip) {
        chip.make_logic = [](const fuse_list&) { return std::make_unique<toggle_logic>(); };
    }

    /// Each vector is given from pin 5 on.
    void write_map(const std::vector<std::string>& vectors, std::string fields = "") {
        std::string open_pins;
        for (const char pin : pins_of(845))
            open_pins += pin == 'p' ? 'N' : 'X';
        // Index 4 is pin 5. The vector 00LLZ thus covers pins 5 to 9, and the pins around it keep
        // N for power or X. Whatever the caller put in fields stays in front of the vectors.
        for (std::size_t i = 0; i < vectors.size(); ++i)
            fields += support::format("V%04zu ", i + 1) +
                      std::string(open_pins).replace(4, vectors[i].size(), vectors[i]) + "*\n";
        pcb.write("top.jed", jedec_text(845, fuses, fields));
    }

    fuse_list fuses = fuse_list(array_of(845).all_fuses(), true);
    board pcb;
};

class function_test_at : public function_test, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(position, function_test_at, testing::Values(0, 1, 2));

TEST_P(function_test_at, clocks_once_for_each_clock_symbol_and_follows_pin_feedback) {
    attach(pcb.add_among_others(845, GetParam()));
    // Pin 7 runs L, H, L, H, L, L, H, H. C, U, K and the step from 0 to 1 each hold one rising
    // edge; D and the last 0 hold none. Pin 9 is Z wherever pin 6 is low, which the X of the last
    // vector also gives.
    write_map({"00LLZ", "C1HHH", "C1LLL", "U0HHZ", "K1LLL", "D1LLL", "11HHH", "0XHHZ"});
    EXPECT_THAT(pcb.run("zolt845 s 6 top.jed / -s 1;"), succeeds());
    EXPECT_THAT(pcb.read("top.out"), HasSubstr("No errors/warnings\n* ")) << "the pattern's verdict comes first";
    EXPECT_THAT(pcb.read("top.out"), HasSubstr("Vector verification errors:    0"));
}

TEST_F(function_test, marks_each_pin_that_differs) {
    attach(pcb.add_chip(845));
    // The clock of the second vector takes pin 7 to H, and pins 8 and 9 follow since pin 6 is
    // high. Against the expected L, H, Z this differs at pins 7 and 9: two stars and an error
    // count of 2.
    write_map({"00LLZ", "C1LHZ"});
    EXPECT_THAT(pcb.run("zolt845 s 6 top.jed /;"), ends_saying(1, "Errors detected but programming retained"));
    const auto report = pcb.read("top.out");
    EXPECT_THAT(report, HasSubstr("\n           1234 5678 9012 "));
    EXPECT_THAT(report, HasSubstr("\n[      2]: NNXX C1LH ZXXX "));
    EXPECT_THAT(report, HasSubstr("\n Computed: NNX0 01HH HZZZ "));
    EXPECT_THAT(report, HasSubstr("\n    2 ==>>        *  *    "));
    EXPECT_THAT(report, HasSubstr("%% zoltpro %% Error count:      2 "));

    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;", {"-z", "16"}), ends_saying(1, "Errors detected"));
    EXPECT_THAT(pcb.read("top.out"), HasSubstr("\n           3456 7890 ")) << "the second block begins at pin 53";

    // The vector drives pin 7 with 1 while the register drives the same pin.
    write_map({"001"});
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;", {"-z", "6"}), ends_saying(1, "Warning: Pin[7] still driving"));
    EXPECT_THAT(pcb.read("top.out"), testing::ContainsRegex(R"(\[   -102\].*\[   -100\].*\[     -1\].*\[      1\])"));
}

TEST_F(function_test, a_floating_io_pin_differs_only_while_it_drives) {
    attach(pcb.add_chip(845));
    // With pin 6 low the chip leaves pin 9 alone, which suits F. The second map raises pin 6, so
    // pin 9 drives a copy of pin 8 and no longer floats.
    write_map({"0FLLF"});
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;"), succeeds());
    write_map({"01LLF"});
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;"), ends_saying(1, "Errors detected"));
}

TEST_F(function_test, starts_from_the_power_up_state_and_heeds_the_x_field) {
    attach(pcb.add_chip(845));
    // With this fuse cleared pin 7 has to start high. The three runs share one chip and their
    // order matters: the first finds the register still low, the second loads it, and the third
    // finds it as the second left it. Pin 9 can be H only if X1 makes the X on pin 6 a high level.
    fuses[swap_fuse_of_register_17] = false;
    write_map({"0XHHHZ0"}, "X1*");
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;", {"-z", "1024"}), ends_saying(1, "Errors detected"));
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;"), succeeds());
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;", {"-z", "1024"}), succeeds()) << "the register kept its preload";
}

TEST_F(function_test, tells_of_oscillation_of_missing_vectors_and_of_an_interrupt) {
    attach(pcb.add_chip(845));
    // Pin 11 is high, so pin 10 keeps inverting itself; this warns but does not fail the run.
    write_map({"00LLZX1"});
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;"), ends_saying(0, "Oscillating: could not attain steady state"));
    EXPECT_THAT(pcb.read("top.out"), HasSubstr("==> Oscillations detected"));

    write_map({});
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;"), ends_saying(0, "No vectors in JEDEC map"));

    write_map({"00LLZ", "00LLZ"});
    // The first poll comes before the part and the second after vector 1, so vector 2 is never
    // applied. The count lives in the lambda and goes on from run to run, so each interrupted run
    // needs a new one.
    pcb.interrupt = [polls = 0]() mutable { return ++polls > 1; };
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;"), ends_saying(1, "Errors detected"));
    EXPECT_THAT(pcb.read("top.out"), testing::Not(HasSubstr("[      2]")));
    // The report ends with it, so that its error count is not read as that of a whole test.
    EXPECT_THAT(
        pcb.read("top.out"),
        testing::EndsWith("Warning count:      0\n* Stopped by an interrupt after vector 1 (1 of 2 applied)\n"));

    // An error ends the run without a report to finish, and the results file keeps the last whole one: here the empty
    // file that the run began with.
    pcb.interrupt = [polls = 0]() mutable -> bool {
        if (++polls > 1)
            throw jtag::fatal_error("the cable is gone");
        return false;
    };
    EXPECT_THAT(pcb.run("zolt845 t 6 top.jed /;"), ends_saying(1, "Error  : the cable is gone"));
    EXPECT_EQ(pcb.read("top.out"), "");
}

// Polls 1 and 2 come before the two parts, 3 and 4 after the first two vectors, so the run stops
// with the third vector left. The same entries then run to their end, which shows that only the
// interrupt held the SVF file back.
TEST_F(function_test, an_interrupted_run_keeps_the_earlier_svf_file_and_says_so) {
    pcb.add_chip(845);
    attach(pcb.add_chip(845));
    write_map({"00LLZ", "00LLZ", "00LLZ"});
    pcb.write("chain.svf", "the earlier run's\n");
    const std::string entries = "zolt845 m 6 / -f m.txt;\nzolt845 t 6 top.jed /;";
    pcb.interrupt = [polls = 0]() mutable { return ++polls > 3; }; // before each part, then after each vector
    const auto stopped = pcb.run(entries, {"-s", "A"});
    EXPECT_THAT(stopped, ends_saying(1, "Warning: Program interrupted"));
    EXPECT_THAT(stopped.output(), testing::Not(HasSubstr("written/appended")));
    EXPECT_THAT(stopped, ends_saying(1, "SVF file [chain.svf] not written; the earlier one is kept"));
    EXPECT_EQ(pcb.read("chain.svf"), "the earlier run's\n");
    EXPECT_THAT(pcb.read("top.out"),
                testing::EndsWith("\n* Stopped by an interrupt after vector 2 (2 of 3 applied)\n"));

    pcb.interrupt = [] { return false; };
    EXPECT_THAT(pcb.run(entries, {"-s", "A"}), ends_saying(0, "SVF file [chain.svf] written"));
}

} // namespace
} // namespace zolt::test
