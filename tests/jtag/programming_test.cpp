// Erasing, programming, verifying and reading, against simulated chips.
#include "tests/jtag/board.hpp"

#include "jtag/input/part_data.hpp"
#include "lib/files/input.hpp"
#include "lib/support/text.hpp"

#include <regex>
#include <unistd.h>
#include <utility>

namespace zolt::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Walks every cell of the part's program layout and counts how often each fuse number comes up. A
// negative number marks a cell without a fuse and is passed over.
TEST(shipped_parts, hold_every_fuse_exactly_once) {
    for (const int number : parts_with_a_test_port()) {
        const auto name = build_directory() + "/dat/zolt" + std::to_string(number) + ".jdf";
        const auto type = jtag::read_part_data(name, files::read_file(name).value());
        // One counter for each fuse of the part, all from 0. A layout that names a fuse beyond the
        // array makes at() throw, which fails the test instead of writing past the end.
        std::vector<int> uses(array_of(number).all_fuses());
        for (int row = 0; row < type.geometry.rows; ++row)
            for (int column = 0; column < type.geometry.columns; ++column)
                if (const int fuse = type.program_layout.fuse_of_cell(row, column); fuse >= 0)
                    ++uses.at(fuse);
        // Counting the entries that are exactly 1 catches a missing fuse (0) and a doubled one (2)
        // separately; a plain sum would let the two cancel out.
        EXPECT_EQ(std::ranges::count(uses, 1), std::ssize(uses)) << number;
    }
}

// The parameter of one test: which part, and where add_among_others puts it in the chain.
struct placement {
    int number;
    int position;
};

// Each test here runs once for each part with a test port, with that part sharing its chain with
// others.
class in_a_mixed_chain : public testing::TestWithParam<placement> {
protected:
    // Makes one line of the chain description, such as "zolt845 p 6 top.jed / ;" from ("p",
    // "top.jed / ;"). The 6 is the width of the part's instruction register, the same for all of
    // them.
    std::string entry(const std::string& action, const std::string& rest) const {
        return "zolt" + std::to_string(number) + ' ' + action + " 6 " + rest;
    }

    // Members are initialised in the order they stand here, so number must come before wanted and
    // chip, and pcb before chip, which refers to the part that pcb creates.
    const int number = GetParam().number;
    const fuse_list wanted = random_fuses(number, 1);
    board pcb;
    simulated_chip& chip = pcb.add_among_others(number, GetParam().position);
};

/// Each part with a test port, the first at the head of the chain, the next behind a neighbour, the next at its tail.
std::vector<placement> placements() {
    // The position is taken from the size before the push, so the parts get 0, 1, 2, 0, 1 and so
    // on.
    std::vector<placement> all;
    for (const int number : parts_with_a_test_port())
        all.push_back({number, static_cast<int>(all.size() % 3)});
    return all;
}

// The prefix is empty and the suffix is the part's name, so a failure names the part. The suffixes
// must differ, which holds as long as a part number is listed once.
INSTANTIATE_TEST_SUITE_P(, in_a_mixed_chain, testing::ValuesIn(placements()),
                         [](const auto& test) { return "zolt" + std::to_string(test.param.number); });

// A round trip: program a map, read the chip into a new map, and verify the chip against that map.
// Comparing the simulated fuses directly as well keeps two matching mistakes in writing and
// reading from hiding each other.
TEST_P(in_a_mixed_chain, program_verify_and_read_agree) {
    // The chip starts with contents of its own, so the erase has something to clear before the map
    // goes in.
    chip.fuses = random_fuses(number, 2);
    pcb.write("Top.v2.jed", jedec_text(number, wanted));
    const auto programmed = pcb.run(entry("p", "Top.v2.jed / ;"));
    EXPECT_THAT(programmed, ends_saying(0, "==> See file [Top.v2.out] for more details\n==> No errors"));
    EXPECT_TRUE(chip.fuses == wanted);
    // Without a preset, each pin must be at high impedance (Z) while the part is erased.
    EXPECT_EQ(chip.pins_at_erase(), std::string(pins_of(number).size(), 'Z'));
    EXPECT_THAT(pcb.read("Top.v2.out"), HasSubstr("[zoltpro] No errors/warnings"));

    EXPECT_THAT(pcb.run(entry("r", "back.jed / ;")), succeeds());
    EXPECT_TRUE(fuses_in(pcb.read("back.jed")) == wanted);
    EXPECT_THAT(pcb.run(entry("v", "back.jed / ;")), succeeds());
    EXPECT_THAT(pcb.read("back.out"), HasSubstr("No errors/warnings"));
}

// Runs with -c, which makes the condensed map without touching the chain, then with -u, which
// programs from it.
TEST_P(in_a_mixed_chain, a_condensed_map_gives_the_same_cells) {
    pcb.write("top.jed", jedec_text(number, wanted));
    EXPECT_THAT(pcb.run(entry("p", "top.jed / ;"), {"-c"}), succeeds());
    EXPECT_EQ(pcb.chain.enables(), 0);
    EXPECT_THAT(pcb.run(entry("p", "top.jed / ;"), {"-u"}), succeeds());
    EXPECT_TRUE(chip.fuses == wanted);

    // Flipping the very last fuse shows that the condensed map reaches the end of the array: the
    // verification must find this one error.
    chip.fuses.back().flip(); // in the user code
    EXPECT_THAT(pcb.run(entry("v", "top.jed / ;"), {"-u"}), ends_saying(1, "Errors detected"));
    EXPECT_THAT(pcb.read("top.out"), HasSubstr("Error count:      1 "));
}

// One cell that cannot take its value must fail the verification, be marked in the listing, and
// lead to an erase that leaves the part in a harmless pattern, without the security fuse that the
// entry asks for.
TEST_P(in_a_mixed_chain, a_stuck_cell_is_listed_and_the_part_made_harmless) {
    constexpr int stuck = 6405; // a product-term fuse
    auto fuses = wanted;
    // The map asks for true where the cell is stuck at false, so the mismatch does not depend on
    // the random fuses.
    fuses[stuck] = true;
    chip.stuck[stuck] = false;
    pcb.write("top.jed", jedec_text(number, fuses));
    EXPECT_THAT(pcb.run(entry("p", "top.jed / -s 1;")), ends_saying(1, "==> Errors detected and device erased"));

    const auto listing = pcb.read("top.out");
    // The literal serves only for its length. A listing row has a label, a space and groups of
    // four, so "L0006400 0123 4" covers fuses 6400 to 6404 in 15 characters, and the character at
    // offset 15 belongs to fuse 6405.
    EXPECT_EQ(listing.at(listing.find("L0006400") + std::string_view("L0006400 0123 4").size()), '-');
    EXPECT_THAT(listing, HasSubstr("Error count:      1 "));
    // The erase check finds nothing wrong because the harmless pattern wants false at 6405, which
    // is where the cell is stuck.
    EXPECT_THAT(pcb.read("top.era"), HasSubstr("No errors/warnings"));
    EXPECT_TRUE(chip.security.empty());

    // Only the switch matrices are open: every term is false.
    const int matrix_fuses = number == 865 ? 2448 : 594;
    // The first matrix is checked as a block from fuse 0, the others through the total: for the
    // 755, 6 * 594 = 3564 true fuses in the whole array, for the 865, 8 * 2448 = 19584.
    const int matrices = number == 755 ? 6 : 8;
    EXPECT_EQ(std::count(chip.fuses.begin(), chip.fuses.begin() + matrix_fuses, true), matrix_fuses);
    EXPECT_EQ(std::count(chip.fuses.begin(), chip.fuses.end(), true), matrices * matrix_fuses);
}

// A board with a single 845 and a map of the wanted fuses in top.jed. Tests change the chip, the
// chain or the files and then run entries against them.
class one_chip : public testing::Test {
protected:
    // The body runs after all members are initialised, so both wanted and pcb are ready here.
    one_chip() { pcb.write("top.jed", jedec_text(845, wanted)); }

    const fuse_list wanted = random_fuses(845, 3);
    board pcb;
    simulated_chip& chip = pcb.add_chip(845);
};

TEST_F(one_chip, a_failed_verification_says_in_what_state_it_leaves_the_part) {
    chip.stuck[6405] = true; // which spoils the pattern that turns the outputs off, too
    // Stuck at the opposite of what the map wants, so the verification fails whatever the random
    // map holds at 6405.
    chip.stuck[6406] = !wanted[6406];
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;"), ends_saying(1, "IO pins may not be tristated"));
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;", {"-z", "32"}), ends_saying(1, "but programming retained"));
    // With 32 in -z the failed part is not erased, so the fuses below the first stuck one still
    // hold the map.
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.begin() + 6405, chip.fuses.begin()));

    EXPECT_THAT(pcb.run("zolt845 e 6 / -f e.txt;"), ends_saying(1, "Part not reinitialized properly"));
    EXPECT_THAT(pcb.read("e.txt"), Not(HasSubstr("Device reinitialized")));
    // With the cells freed the same erase succeeds, so the failure before came from the stuck
    // cells alone.
    chip.stuck.clear();
    EXPECT_THAT(pcb.run("zolt845 e 6 / -f e.txt;"), succeeds());
    EXPECT_THAT(pcb.read("e.txt"), HasSubstr("(zolt845.ini) to tristate IO pins.\nCheck file (e.era) for results."));
}

// Repeated -s switches add up, and 0 adds no fuse: 1, 0 and 2 leave the set {1, 2}. A secured part
// then fails verification though its fuses are unchanged.
TEST_F(one_chip, security_fuses_follow_the_verification_and_last_until_an_erase) {
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed / -s 1 -s 0 -s 2;"), succeeds());
    EXPECT_EQ(chip.security, std::set({1, 2}));
    EXPECT_THAT(pcb.run("zolt845 v 6 top.jed /;"), ends_saying(1, "Errors detected"));
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed / -s 3;"), ends_saying(1, "No such security fuse [3]"));
    // The entry with -s 3 fails, yet the two fuses set before are gone, so the run went as far as
    // the erase.
    EXPECT_TRUE(chip.security.empty());
}

TEST_F(one_chip, holds_its_pins_as_the_preset_says) {
    const auto pins = pins_of(845);
    // Gives one character for each pin: the level for the pins marked 'b', and Z for the others,
    // which no preset drives.
    const auto all = [&](char level) {
        std::string levels;
        for (const char pin : pins)
            levels += pin == 'b' ? level : 'Z';
        return levels;
    };
    // Pins count from 1 and string positions from 0, so replacing five characters at position 4
    // sets pins 5 to 9.
    const auto from_pin_5 = [&](const char* states) { return all('Z').replace(4, 5, states); };
    // In the vector 1 and H give H, while 0, L and X give L; pins left at Z stay at Z. The order
    // of the cases matters, since S repeats the levels of the run before it: moved behind "-o x;"
    // it would have to expect L.
    const std::pair<std::string, std::string> cases[] = {
        {"-o V(7);\n+7 pins = 100 " + from_pin_5("1L0HX") + "*", from_pin_5("HLLHL")},
        {"-o x;", all('L')},
        {"-o 1;", all('H')},
        {"-o S;", all('H')}, // as the run before left them
    };
    for (const auto& [preset, levels] : cases) {
        EXPECT_THAT(pcb.run("zolt845 e 6 / -f e.txt " + preset), succeeds());
        EXPECT_EQ(chip.pins_at_erase(), levels) << preset;
    }
}

TEST_F(one_chip, reports_its_codes) {
    // STX and ETX frame the map. F0 gives the state of the fuses not listed, L0 lists a single
    // fuse because a map without an L field is refused, and UA gives the user code as text.
    pcb.write("top.jed", "\2*F0*L0 0*UAZolt*\3");
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;"), succeeds());
    EXPECT_THAT(pcb.run("zolt845 u 6 / -f u.txt;", {"-z", "4"}), succeeds());
    EXPECT_THAT(pcb.read("u.txt"),
                HasSubstr("=> 0101 1010 0110 1111 0110 1100 0111 0100\n   ASCII (Zolt)\n   hex   (5A6F6C74)"));

    EXPECT_THAT(pcb.run("zolt845 m 6 / -f m.txt;"), succeeds());
    EXPECT_THAT(pcb.read("m.txt"), HasSubstr("=> 1001 0000 1000 0100 0101 1111 1010 1011"));
    // The chip's code is 90845FAB in hex and a zolt846 is expected to give 00846FAB. The leading
    // four bits are the version, which may differ, as the run before passes with 1001; here it is
    // the part number that fails.
    EXPECT_THAT(pcb.run("zolt846 m 6 / -f m.txt;"), ends_saying(1, "Errors detected"));
    EXPECT_THAT(pcb.read("m.txt"), HasSubstr("0000 0000 1000 0100 0110 1111 1010 1011 <== expected"));
}

// A part with the wrong code must not be enabled unless the user overrides the check and then
// confirms it.
TEST_F(one_chip, is_left_alone_when_it_is_not_the_one_named) {
    const std::string entry = "'top' zolt845 p 6 top.jed /;";
    // Bit 27 is the top bit of the part number in a JTAG ID code, just below the version, so this
    // change cannot pass as another version of the same part.
    chip.idcode ^= 1U << 27;
    EXPECT_THAT(pcb.run(entry), ends_saying(1, "(top) ID does not match part ID\nError  : Check port/board"));
    // After "o" a confirmation is asked for. "maybe" is no answer and the question comes again,
    // until "n" declines.
    EXPECT_THAT(pcb.run(entry, {"-z", "4"}, "o\nmaybe\nn\n"), ends_saying(1, "Part ID does not match ID of device"));
    // Input that ends before the confirmation counts as a refusal.
    EXPECT_THAT(pcb.run(entry, {"-z", "4"}, "o\n"), ends_saying(1, "Part ID does not match ID of device"));
    pcb.chain.connected = false;
    EXPECT_THAT(pcb.run(entry), ends_saying(1, "ID does not match"));
    pcb.has_port = false;
    EXPECT_THAT(pcb.run(entry), ends_saying(1, "Parallel port [LPT1:(0x"));
    EXPECT_EQ(pcb.chain.enables(), 0);

    // The ID code is still wrong here; only "o" followed by "Yes" lets the run go on.
    pcb.has_port = pcb.chain.connected = true;
    EXPECT_THAT(pcb.run(entry, {"-z", "4"}, "o\nYes\n"), succeeds());
    EXPECT_TRUE(chip.fuses == wanted);
}

TEST_F(one_chip, a_map_that_its_own_checksum_disowns_is_refused_before_the_chip_is_touched) {
    const auto map = pcb.read("top.jed");
    auto lower_case = map; // as another tool may write it: the letter l is no field of a fuse map
    for (auto at = lower_case.find("\nL"); at != std::string::npos; at = lower_case.find("\nL", at))
        lower_case[++at] = 'l';
    chip.idcode ^= 1U << 27; // the map is judged first
    // Fuse 100 flipped, and a second C field that vouches for it: zoltjed takes the first, so a map with two has
    // none that both programs can trust. The same goes for a C field that is no number, or that runs into ETX.
    auto flipped = map;
    // The six characters of "\nL100 " are skipped, so this is the digit of fuse 100 itself.
    auto& fuse = flipped[flipped.find("\nL100 ") + 6];
    fuse = fuse == '0' ? '1' : '0';
    const auto given = std::stoul(map.substr(map.find("\nC") + 2, 4), nullptr, 16);
    // The checksum adds up the fuses in bytes, lowest fuse in the lowest bit. Fuse 100 = 12 * 8 +
    // 4 is bit 4 of its byte and weighs 16. Flipped to 1 it adds 16; flipped to 0 it takes 16
    // away, done by adding 65520 and keeping 16 bits: 0008 becomes FFF8.
    const auto vouching = support::format("C%04lX*", (given + (fuse == '1' ? 16 : 0x10000 - 16)) & 0xFFFF);
    // The whole field of six characters: C, four digits and the asterisk.
    const auto own = map.substr(map.find("\nC") + 1, 6);
    // With every row in lower case no fuse list is left. With one row in lower case the others
    // still count, and the checksum gives the lost row away.
    const std::pair<std::string, std::string> cases[] = {
        {lower_case, "Error  : Invalid JEDEC map: [top.jed] has no fuse list (L field)"},
        {replaced(map, "\nL100 ", "\nl100 "), "Error  : Fuse checksums do not match\n\t=> Computed ("},
        {replaced(flipped, own, own + "\n" + vouching), "Note   : Specify C field only once"},
        {replaced(flipped, own, vouching + "\n" + own), "Note   : Specify C field only once"},
        {replaced(flipped, own, "CNoCHK*"), "Note   : C field must have four hexadecimal digits"},
        {replaced(map, own, own.substr(0, 5)), "Note   : C field must end with '*'"},
    };
    for (const auto& [damaged, message] : cases) {
        pcb.write("top.jed", damaged);
        for (const auto& options : {std::vector<std::string>{}, {"-s", "A"}})
            EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;", options), ends_saying(1, message));
    }
    // Each map is tried both on the chip and with -s A, which would write chain.svf; a refusal
    // must leave neither trace.
    EXPECT_FALSE(pcb.has("chain.svf"));
    EXPECT_EQ(pcb.chain.enables(), 0);
}

TEST_F(one_chip, takes_the_default_state_only_for_the_fuses_that_no_field_gives_wherever_it_stands) {
    const auto map = pcb.read("top.jed");
    const auto own = map.substr(map.find("\nC") + 1, 6);
    // The F field is put before the E field, before a fuse row and behind the C field. F1 differs
    // from the zeros among the wanted fuses, so a default that overwrote listed fuses would show.
    const std::pair<std::string, std::string> places[] = {
        {"\nE", "\nF1*\nE"}, {"\nL100 ", "\nF1*\nL100 "}, {own, own + "\nF1*"}};
    for (const auto& [before, after] : places) {
        pcb.write("top.jed", replaced(map, before, after));
        EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;"), succeeds()) << after;
        EXPECT_TRUE(chip.fuses == wanted) << after;
    }
    // Where a row is missing, its fuses take the default, and the checksum says so.
    const auto row = map.find("\nL200 ");
    // The row's position was found in the unchanged map. It still holds after the C field is
    // replaced because that field stands behind the rows.
    pcb.write("top.jed", replaced(map, own, "F1*").erase(row, map.find('\n', row + 1) - row));
    auto expected = wanted;
    // A row holds 100 fuses, so the missing L200 row leaves fuses 200 to 299 to the default, which
    // is now 1.
    std::fill(expected.begin() + 200, expected.begin() + 300, true);
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;"), ends_saying(0, "=> In JEDEC file (none)"));
    EXPECT_TRUE(chip.fuses == expected);
}

TEST_F(one_chip, a_map_cut_short_or_without_fuses_is_refused_before_the_chip_is_touched) {
    const auto map = pcb.read("top.jed");
    const auto cut = map.substr(0, map.find("\nL25400")); // where a download stopped: it has no C field either
    chip.idcode ^= 1U << 27;                              // the map is judged first
    // Each case gives the damaged map, the message, and the actions that must refuse it.
    const std::tuple<std::string, std::string, std::vector<std::string>> cases[] = {
        {cut, "Note   : No ETX\nError  : Invalid JEDEC map: [top.jed] ends before ETX", {"p", "s", "v", "t"}},
        {"\2ZOLT845*\nF1*\n\3", "Error  : Invalid JEDEC map: [top.jed] has no fuse list (L field)", {"p", "s", "v"}},
        // ETX placed among the rows: the rest of them and the C field stand where the map has ended.
        {replaced(map, "\nL25400 ", "\n\3\nL25400 "),
         "Error  : Invalid JEDEC map: [top.jed] has a fuse list (L field) after ETX",
         {"p", "s", "v", "t"}},
    };
    for (const auto& [damaged, message, actions] : cases) {
        pcb.write("top.jed", damaged);
        for (const auto& action : actions)
            for (const auto& options : {std::vector<std::string>{}, {"-s", "A"}})
                EXPECT_THAT(pcb.run("zolt845 " + action + " 6 top.jed /;", options), ends_saying(1, message))
                    << action << ' ' << testing::PrintToString(options);
        // Making a condensed map must refuse the same maps, or a damaged map could reach a chip
        // later through -u.
        EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;", {"-c"}), ends_saying(1, message));
    }
    EXPECT_FALSE(pcb.has("chain.svf"));
    EXPECT_FALSE(pcb.has("top.cjf"));
    EXPECT_EQ(pcb.chain.enables(), 0);

    // A whole map that has no C field is taken, with a warning.
    chip.idcode ^= 1U << 27;
    // Only the C field is taken out, so the rows and ETX are whole and the missing checksum is the
    // one thing to warn about.
    pcb.write("top.jed", std::regex_replace(map, std::regex("\nC[0-9A-F]{4}\\*"), ""));
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;"), ends_saying(0, "Warning: Fuse checksums do not match"));
    EXPECT_TRUE(chip.fuses == wanted);
}

// The entry "wire n 0;" declares a part with an instruction width of 0. It adds no instruction
// bits, but its bypass bit still shifts the data of every scan.
TEST_F(one_chip, a_part_without_instruction_bits_is_a_bypass_bit_in_every_data_scan) {
    pcb.register_less_part_at_tdo = true;
    EXPECT_THAT(pcb.run("zolt845 m 6 / -f m.txt;"), ends_saying(1, "Errors detected")) << "the part counts";
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed / -s 1;\nwire n 0;"), succeeds());
    EXPECT_TRUE(chip.fuses == wanted);
    // Programming with -s 1 has secured the chip, so the security is lifted by hand before its
    // fuses are read back.
    chip.security.clear();
    EXPECT_THAT(pcb.run("zolt845 r 6 back.jed /;\nwire n 0;"), succeeds());
    EXPECT_TRUE(fuses_in(pcb.read("back.jed")) == wanted);
}

TEST_F(one_chip, an_interrupt_fails_the_run_and_secures_nothing) {
    constexpr int while_programming = 10, while_verifying = 100;
    for (const int enables : {0, while_programming, while_verifying}) {
        // The count of enables runs on from one run to the next, so each limit is measured from
        // where the run starts.
        const int start = pcb.chain.enables();
        // The lambda refers to variables of this pass of the loop, so it must be replaced before
        // any run that comes after them.
        pcb.interrupt = [&] { return pcb.chain.enables() >= start + enables; };
        EXPECT_THAT(pcb.run("zolt845 p 6 top.jed / -s 1;"), ends_saying(1, "Warning: Program interrupted"));
        // The run need not stop at once but within a few steps: interrupted at 10 enables, it must
        // end before 15.
        EXPECT_LT(pcb.chain.enables(), start + enables + 5);
    }
    const int start = pcb.chain.enables();
    pcb.interrupt = [&] { return pcb.chain.enables() >= start + while_programming; };
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed / -s 1;", {"-s", "P"}), ends_saying(1, "Program interrupted"));
    EXPECT_TRUE(chip.security.empty());
    EXPECT_FALSE(pcb.has("chain.svf"));
}

TEST_F(one_chip, an_error_in_the_middle_of_a_row_leaves_the_board_at_rest) {
    pcb.port_fails_in_a_row = true;
    EXPECT_THAT(pcb.run("zolt845 v 6 top.jed /;"), ends_saying(1, "Error  : the port is gone"));
    // The row cut short is the one violation allowed; a board not brought back to rest would add
    // another to the list. The exchange also leaves the chip's list empty.
    EXPECT_THAT(std::exchange(chip.violations, {}), testing::ElementsAre("a row read without the enable line"));
}

// The pulse must be rounded up to whole timer steps: 31 ms at 2 ms a step takes 16 steps, or 32
// ms, since 15 steps would give only 30.
TEST_F(one_chip, a_pulse_is_never_short_whatever_the_timer_step) {
    pcb.write("zoltpro.stf", "timer_res = 2; ms\nunknown words\ndevice_data = Parts;");
    // The part data are changed to ask for 31 ms, and the setup file above sends zoltpro to this
    // folder for them.
    pcb.write("Parts/zolt845.jdf", replaced(pcb.read("Parts/zolt845.jdf"), "\n1 1 ", "\n1 31 "));
    chip.erase_pulse = std::chrono::milliseconds(31);
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;", {"-z", "7"}), ends_saying(0, "timer provides 2.0000 msec"));
}

TEST_F(one_chip, one_run_copies_it_into_the_next_and_goes_on_after_a_failure_only_when_told) {
    chip.fuses = wanted;
    const auto& copy = pcb.add_chip(845);
    // Entries are worked through in order, so the second may take as its input a file that the
    // first has yet to write.
    EXPECT_THAT(pcb.run("zolt845 r 6 copy.jed /;\nzolt845 p 6 copy.jed / -f 2.out;"), succeeds());
    EXPECT_TRUE(copy.fuses == wanted);

    chip.fuses[0].flip();
    const std::string entries = "zolt845 v 6 top.jed /;\nzolt845 v 6 top.jed / -f 2.out;";
    EXPECT_THAT(pcb.run(entries), ends_saying(1, "==> Errors detected\n====="));
    // Nothing in 2.out shows that the second entry was not reached after the first had failed.
    EXPECT_EQ(pcb.read("2.out"), "");
    // With 8 in -z the second part is verified too, but the run as a whole still ends with 1.
    EXPECT_THAT(pcb.run(entries, {"-z", "8"}), ends_saying(1, "detected; TAPMASTER will continue processing"));
    EXPECT_THAT(pcb.read("2.out"), HasSubstr("No errors"));
}

// Outputs are compared with the inputs of the whole run, whether they are named by -f or -o or
// derived from the map's name, and however the path is spelled.
TEST_F(one_chip, no_file_of_the_user_is_lost) {
    const auto map = pcb.read("top.jed");
    // Programming map.era would put its erase record in map.era as well, over the map itself.
    pcb.write("map.era", map);
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed / -f ./top.jed;"), ends_saying(1, "is an input of this run"));
    EXPECT_THAT(pcb.run("zolt845 p 6 TOP.JED /;", {"-o", "top.jed"}), ends_saying(1, "is an input of this run"));
    EXPECT_THAT(pcb.run("zolt845 p 6 map.era /;"), ends_saying(1, "is an input of this run"));
    // The clash lies between two entries: the first would write the file that the second is yet to
    // read.
    EXPECT_THAT(pcb.run("zolt845 m 6 / -f top.jed;\nzolt845 v 6 top.jed /;"), ends_saying(1, "is an input"));
    for (const char* answers : {"", "what?\nExit\n"})
        EXPECT_THAT(pcb.run("zolt845 r 6 top.jed /;", {}, answers), ends_saying(1, "[top.jed] exists; Overwrite or"));
    // A read that fails on the ID must leave the existing file as it was.
    EXPECT_THAT(pcb.run("zolt846 r 6 top.jed /;"), ends_saying(1, "ID does not match"));
    EXPECT_THAT(pcb.run("zolt845 r 6 nowhere/x.jed / -f x.out;"), ends_saying(1, "cannot open <nowhere/x.jed>"));
    for (const char* entries : {"zolt845 r 6 top.jed / -f top.jed;", "zolt845 r 6 a / -f 1;\nzolt845 r 6 ./a / -f 2;"})
        EXPECT_THAT(pcb.run(entries), ends_saying(1, "cannot be another output of this run"));
    pcb.has_port = false;
    pcb.write("top.cjf", "rows");
    // With -u the condensed map is an input, so the log must not replace it either.
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;", {"-uo", "top.cjf"}), ends_saying(1, "is an input of this run"));
    EXPECT_TRUE(pcb.read("top.jed") == map && pcb.read("map.era") == map && pcb.read("top.cjf") == "rows");
    EXPECT_EQ(pcb.chain.enables(), 0);
}

TEST_F(one_chip, a_run_stopped_before_it_knows_its_inputs_writes_no_log_over_a_file) {
    const auto map = pcb.read("top.jed");
    // The wrong width stops the run before it reaches the name of the map, and the log is to have that name.
    const auto stopped = pcb.run("zolt845 p 7 top.jed /;", {"-o", "top.jed"});
    EXPECT_THAT(stopped, ends_saying(1, "==> Log file [top.jed] not written; the file there is kept"));
    // Even where the screen was to hold nothing but what the log does not.
    EXPECT_THAT(pcb.run("zolt845 p 7 top.jed /;", {"-o", "top.jed", "-z", "512"}),
                ends_saying(1, "==> Log file [top.jed] not written"));
    EXPECT_TRUE(pcb.read("top.jed") == map);
    // A log of a new name tells why the run stopped.
    EXPECT_THAT(pcb.run("zolt845 p 7 top.jed /;", {"-o", "run.log"}), ends_saying(1, "reg width = 6"));
    EXPECT_THAT(pcb.read("run.log"), HasSubstr("Error  : zolt845 instruction reg width = 6"));
}

TEST_F(one_chip, an_svf_file_that_is_not_put_in_place_is_never_said_to_be_written) {
    // A device takes the file only as it is put in place, after the log has ended.
    ASSERT_EQ(::symlink("/dev/full", (pcb.path() + "/chain.svf").c_str()), 0);
    const auto refused = pcb.run("zolt845 p 6 top.jed /;", {"-s", "A", "-o", "run.log"});
    EXPECT_THAT(refused, ends_saying(1, "==> SVF file [chain.svf] not written"));
    // With the link gone chain.svf could be written again, so in the next run it is the log on the
    // full device that holds the SVF file back.
    ASSERT_EQ(::unlink((pcb.path() + "/chain.svf").c_str()), 0);
    const auto unlogged = pcb.run("zolt845 p 6 top.jed /;", {"-s", "A", "-o", "/dev/full"});
    EXPECT_THAT(unlogged, ends_saying(1, "==> SVF file [chain.svf] not written"));
    for (const auto& said : {refused.output(), pcb.read("run.log"), unlogged.output()}) {
        EXPECT_THAT(said, Not(HasSubstr("[chain.svf] written"))) << said;
        EXPECT_THAT(said, HasSubstr("Error  : (zoltpro) cannot write <")) << said;
    }
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;", {"-s", "A", "-o", "run.log"}),
                ends_saying(0, "==> SVF file [chain.svf] written"));
    EXPECT_THAT(pcb.read("run.log"), HasSubstr("==> SVF file [chain.svf] written\n[End  : "));
}

TEST_F(one_chip, the_log_the_trace_and_the_svf_file_each_need_a_file_of_their_own) {
    pcb.write("kept.txt", "kept");
    // Several clashes involve names that zoltpro chooses itself: chain.svf with -s, jtag_ver.txt
    // for the trace with 64 in -z, and top.cjf from top.jed with -c.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"zolt845 m 6 / -f kept.txt;", {"-o", "kept.txt"}},
        {"zolt845 m 6 / -f kept.txt;", {"-s", "A", "-o", "./kept.txt"}},
        {"zolt845 p 6 top.jed / -f kept.txt;", {"-s", "A", "-o", "chain.svf"}},
        {"zolt845 m 6 / -f chain.svf;", {"-s", "A"}},
        {"zolt845 m 6 / -f jtag_ver.txt;", {"-z", "64"}},
        {"zolt845 m 6 / -f m.txt;", {"-z", "64", "-o", "jtag_ver.txt"}},
        {"zolt845 p 6 top.jed / -f kept.txt;", {"-c", "-o", "top.cjf"}},
    };
    for (const auto& [entries, options] : cases)
        EXPECT_THAT(pcb.run(entries, options), ends_saying(1, "is named for two outputs of this run"))
            << entries << ' ' << testing::PrintToString(options);
    EXPECT_EQ(pcb.read("kept.txt"), "kept");
    EXPECT_EQ(pcb.chain.enables(), 0);
}

TEST_F(one_chip, the_memory_report_names_what_a_run_took_and_kept) {
    // A string of 1000 characters does not fit inside the string object, so each takes at least
    // 1000 bytes from the heap.
    std::vector<std::string> kept; // taken while the run polls for an interrupt, and held beyond it
    pcb.interrupt = [&] {
        kept.emplace_back(1000, 'x');
        return false;
    };
    // 5 is 4 + 1, and the run below with 4 alone prints no report, so it is the 1 that asks for
    // it.
    const auto report = pcb.run("zolt845 p 6 top.jed /;", {"-z", "5"});
    // The matches point into report.out, so the report must be kept as long as they are read.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(report.out, found, std::regex("\n\nMemory still allocated \\[([0-9]+)\\]\n$")))
        << report.out;
    EXPECT_GE(std::stoul(found[1]), 1000 * kept.size());
    EXPECT_THAT(pcb.run("zolt845 p 6 top.jed /;", {"-z", "4"}).out, Not(HasSubstr("Memory")));
}

TEST_F(one_chip, the_log_and_the_trace_hold_what_the_screen_does_not) {
    // The joined switches take their values in order: run.log for -o, then the sum for -z, passed
    // in decimal as 4672. Its 0x40 turns on the trace in jtag_ver.txt.
    const auto result = pcb.run("zolt845 m 6 / -f m.txt;", {"-oz", "run.log", std::to_string(0x1000 + 0x200 + 0x40)});
    EXPECT_EQ(result.output(), "");
    EXPECT_THAT(pcb.read("run.log"), HasSubstr("[  No design name (  zolt845)]: Get Part ID code\nPart ID code: 1001"));
    const auto trace = pcb.read("jtag_ver.txt");
    EXPECT_THAT(trace, HasSubstr("/* ------- */\n   00011 0\n   00001 0\n   00011 0\n" // the TRST pulse
                                 "   10011 0\n   10011 1\n   10111 0\n"));
    EXPECT_THAT(trace, HasSubstr("   01111 1 /* Shift IR   */\n"));
}

} // namespace
} // namespace zolt::test
