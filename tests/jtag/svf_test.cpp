// SVF files, made without a port, and judged by two other readers: a player on a simulated chain, and OpenOCD.
#include "tests/jtag/board.hpp"
#include "tests/support/svf_player.hpp"

namespace zolt::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class svf : public testing::Test {
protected:
    svf() {
        pcb.has_port = false;
        chip.program_pulse = std::chrono::milliseconds(50);
        chip.erase_pulse = std::chrono::milliseconds(100);
        // The order of the two replacements matters: if p became N first, the next step would turn
        // that N into X as well.
        std::string vector = pins_of(846);
        std::ranges::replace_if(
            vector, [](char pin) { return pin != 'p'; }, 'X');
        std::ranges::replace(vector, 'p', 'N');
        pcb.write("top.jed", jedec_text(846, wanted, "V1 " + vector + "*\n"));
    }

    // The 6 is the instruction width, and -s 2 asks for the security level that the programming
    // test looks for. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::string make(const std::string& action, std::vector<std::string> options) {
        EXPECT_THAT(pcb.run("zolt846 " + action + " 6 top.jed / -s 2;", std::move(options)), succeeds());
        return pcb.read("chain.svf");
    }

    // OpenOCD is given the whole chain as one tap of 25 instruction bits, the length of the SIR
    // lines below. With ignore_error it goes on after mismatches, so this judges the syntax and
    // not the data.
    void expect_openocd_parses() const {
        const auto result = pcb.workspace::run(
            "openocd", {"-c", "gdb_port disabled; tcl_port disabled; telnet_port disabled; adapter driver dummy; "
                              "adapter speed 1000; jtag newtap chain tap -irlen 25; init; "
                              "echo [svf chain.svf nil quiet ignore_error]; shutdown"});
        EXPECT_THAT(result, ends_saying(0, "successfully for"))
            << "or unsuccessfully: the dummy adapter fails every TDO";
    }

    const fuse_list wanted = random_fuses(846, 4);
    const int rows = array_of(846).rows();
    board pcb;
    // Bound to a chip obtained through pcb, so it must be declared after it.
    simulated_chip& chip = pcb.add_among_others(846, 1);
};

TEST_F(svf, programs_a_chip_from_a_jedec_or_a_condensed_map) {
    ASSERT_THAT(pcb.run("zolt846 p 6 top.jed /;", {"-c"}), succeeds());
    for (const auto& options : {std::vector<std::string>{"-s", "A"}, {"-us", "a"}, {"-s", "P"}}) {
        // New contents for each pass, so that fuses left by the pass before cannot make this one
        // succeed.
        chip.fuses = random_fuses(846, 5);
        const auto played = play_svf(make("p", options), pcb.chain);
        EXPECT_TRUE(chip.fuses == wanted) << options[0];
        EXPECT_EQ(chip.security, std::set{2});
        EXPECT_EQ(played.comparisons, options[1] == "P" ? 1 : rows + 2); // the ID code, the rows and the USERCODE
        EXPECT_EQ(played.mismatches, 0);
        expect_openocd_parses();
    }
}

TEST_F(svf, a_verification_notices_any_kind_of_fuse) {
    ASSERT_THAT(pcb.run("zolt846 p 6 top.jed /;", {"-c"}), succeeds());
    constexpr int in_array = 0, in_configuration = 6700, in_e = 54100, in_u = 54230;
    for (const char* options : {"-s", "-us"}) {
        const auto text = make("v", {options, "A"});
        // Without this reset, the second pass would flip the same fuses back and leave nothing to
        // notice.
        chip.fuses = wanted;
        for (const int fuse : {in_array, in_configuration, in_e, in_u})
            chip.fuses[fuse].flip();
        EXPECT_EQ(play_svf(text, pcb.chain).mismatches, 4) << options;
    }
}

TEST_F(svf, every_other_action_plays_on_a_good_chip) {
    // The r action names top.jed too, and with no chip to read it must leave that map as it was.
    const auto map = pcb.read("top.jed");
    for (const std::string action : {"e", "m", "n", "s", "t", "u", "r"}) {
        const auto played = play_svf(make(action, {"-s", "A"}), pcb.chain);
        EXPECT_EQ(played.mismatches, 0) << action;
        expect_openocd_parses();
    }
    EXPECT_EQ(pcb.read("top.jed"), map);
}

TEST_F(svf, a_part_without_instruction_bits_has_its_bypass_bit_in_every_data_scan) {
    ASSERT_THAT(pcb.run("wire n 0;\nzolt846 m 6 / -f id.txt;", {"-s", "A"}), succeeds());
    const auto text = pcb.read("chain.svf");
    // The mask has 28 ones from bit 2 up: two bypass bits lie below the 32-bit ID code, and its
    // top four bits, the version, are not compared. One bypass bit above it makes 35 bits in the
    // layout test; the added part makes 36, which still fit in nine hex digits.
    EXPECT_THAT(text, HasSubstr("\nSIR   25  TDI (1E0FFFF);\t! Shift in instruction  1\n"
                                "SDR   36  TDI (00211BEAC)\n"
                                "          TDO (00211BEAC)\n"
                                "         MASK (03FFFFFFC);\t! Get Part ID code\n"));
    expect_openocd_parses();
}

TEST_F(svf, has_its_fixed_layout) {
    const auto text = make("p", {"-s", "P"});
    EXPECT_THAT(text, HasSubstr("TRST OFF;\n//==> Operation: Program, plus pattern verification only\n"
                                "SIR   25  TDI (1E0FFFF);\t! Shift in instruction  1\n"
                                "SDR   35  TDI (00211BEAC)\n"
                                "          TDO (00211BEAC)\n"
                                "         MASK (03FFFFFFC);\t! Get Part ID code\n"));
    // Long data is broken after 50 digits and continues on an indented line.
    EXPECT_THAT(text, HasSubstr("SDR  795  TDI (" + std::string(50, '0') + "\n               0000"));
    EXPECT_THAT(text, Not(HasSubstr("VERIFY")));
    // This is 1E0FFFF again, written as its 25 binary digits.
    EXPECT_THAT(make("m", {"-sz", "A", "2048"}), HasSubstr("SIR   25  TDI (1111000001111111111111111);"));
}

} // namespace
} // namespace zolt::test
