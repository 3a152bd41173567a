// The settings, chain, BSDL and part data files.
#include "tests/jtag/board.hpp"
#include "tests/jtag/tiny_part.hpp"

#include "jtag/flows/boundary.hpp"
#include "jtag/input/bsdl.hpp"
#include "jtag/input/lexer.hpp"
#include "jtag/input/part_data.hpp"

namespace zolt::test {
namespace {

using testing::ElementsAre;

// The part data must be read first: it creates the type, and the BSDL reader then completes that
// same object.
jtag::part_type tiny_type() {
    auto type = jtag::read_part_data("zolt1.jdf", tiny_part_data);
    jtag::read_bsdl("zolt1.bsm", tiny_bsdl, type);
    return type;
}

// Index 0 comes first in the text, so the ID code 0101 of the BSDL file reads as 1010.
std::string text_of(const jtag::bits& bits) {
    std::string text;
    for (const bool bit : bits)
        text += bit ? '1' : '0';
    return text;
}

TEST(lexer, reads_numbers_in_four_radixes_and_paths_as_they_are_written) {
    jtag::lexer in("f", "12#o Ff#H 101#b 9#d; 7\r\n12ab Sub/My-1.JED/-f /abs/x/ ");
    for (const int value : {10, 255, 5, 9})
        EXPECT_EQ(in.read_number(), value);
    EXPECT_EQ(in.next_after_semicolons(), "12ab");
    EXPECT_EQ(in.kind(), jtag::token_kind::name);
    // A slash inside a path belongs to it, but one before -f or a space ends the name and stays
    // behind as a token of its own.
    EXPECT_EQ(in.read_file_name(), "Sub/My-1.JED");
    in.skip_to("f");
    EXPECT_EQ(in.read_file_name(), "/abs/x");
    in.expect("/");
    EXPECT_TRUE(in.at_end());
}

TEST(part_files, give_each_cell_its_fuse) {
    const auto type = tiny_type();
    const auto row = [&](int number) {
        std::vector<int> fuses;
        for (int column = 0; column < 10; ++column)
            fuses.push_back(type.program_layout.fuse_of_cell(number, column));
        return fuses;
    };
    // Row 0 is the array: two blocks of five columns with stride 2, the first block from fuse 1
    // and the second from 0. The gap moves addresses from 8 on up by 3, so the fifth columns hold
    // 9 + 3 = 12 and 8 + 3 = 11.
    EXPECT_THAT(row(0), ElementsAre(1, 3, 5, 7, 12, 0, 2, 4, 6, 11));
    // E gives 30 and 31, the extra bits 22 and 24, the field without a letter 29, the architecture
    // column 20 and 21, and U runs down from 39 to 32. A cell that no entry claims is -1.
    EXPECT_THAT(row(1), ElementsAre(30, 31, -1, -1, 22, 24, -1, -1, 29, 20));
    EXPECT_THAT(row(2), ElementsAre(39, 38, 37, 36, 35, 34, 33, 32, -1, 21));
    // 8001#h fills 16 of the 20 bits, and the remaining four become ones.
    EXPECT_EQ(text_of(type.enable_value), "10000000000000011111");
    EXPECT_EQ(text_of(type.idcode.value) + text_of(type.idcode.mask), "10101110");

    // The entry has one column number for programming and one for verifying, so changing the
    // second to 8 moves fuse 21 in the verify layout alone.
    const auto moved = jtag::read_part_data("", replaced(std::string(tiny_part_data), "1 9 9", "1 9 8"));
    EXPECT_EQ(moved.verify_layout.fuse_of_cell(2, 8), 21);
    EXPECT_EQ(moved.program_layout.fuse_of_cell(2, 9), 21);
}

TEST(part_files, output_only_pins_are_preset_and_read_by_their_own_cells) {
    const auto type = tiny_type();
    // Z puts into a control cell the value that the BSDL entry gives for disabling its output: 1
    // in cell 4, 0 in cell 9. With all pins at 1 the two are reversed, and the input cells 0 and 1
    // stay 0.
    EXPECT_EQ(text_of(preset_cells(type, "ZZZZZZ")), "0000100000");
    EXPECT_EQ(text_of(preset_cells(type, "111111")), "0011001111");

    jtag::bits cells(10);
    std::string states = "1XXX0N";
    // The 1 reaches cell 0, the undefined clock pin is driven as 1 in cell 1, and an X on the
    // output-only pins leaves their cells at 0.
    drive_inputs(type, states, true, cells);
    EXPECT_EQ(text_of(cells), "1100000000");
    // Cell 4 at its disabling value makes the third pin Z, and cell 6 makes the fourth H.
    cells[4] = cells[6] = true;
    compute_states(type, "1XXX0N", true, cells, states);
    EXPECT_EQ(states, "11ZH0N");
}

struct damage {
    std::string file;
    std::string good;
    std::string bad;
    std::string message;
};

TEST(input_files, a_fault_is_fatal_before_any_file_or_chip_is_touched) {
    const std::string settings = "zoltpro.stf", chain = "chain.wch", bsdl = "zolt1.bsm", data = "zolt1.jdf";
    // These files pass together, as the run after the loop shows, so a failing case fails by its
    // one replacement. In the vector, lower-case letters are not counted: 0 C z Z 1 H N holds six
    // states for six pins, and with z x in place of Z 1 four remain.
    const std::map<std::string, std::string> sound{
        {settings, "port = lpt2;\ndevice_data = x;\n"},
        {chain, "'Top' ZOLT1 e 5 a.jed / -o V(3) -f r.txt;\ncpu n 4 anything;\n+ 3 = 6 0 C z Z 1 H N * ;"},
        {bsdl, std::string(tiny_bsdl)},
        {data, std::string(tiny_part_data)},
    };
    // Some of these would pass a weaker check: 4294967301 is 2^32 + 5 and would wrap to the right
    // width 5, and 7 0 0 keeps the pattern's own count right, so that the comparison with the part
    // has to fail.
    const damage cases[] = {
        {settings, "lpt2", "lpt5", "<4:0:4>\nError  : LPT5: Available ports are LPT[1-4]"},
        {settings, "lpt2", "lpt", "Invalid port [lpt]"},
        {settings, "lpt2", "lptx", "Invalid port number [lptx]"},
        {settings, "lpt2", "lpt2:", "Expecting [;]"},
        {settings, "port", "device_data", "Multiple path declarations"},
        {chain, "cpu n", "\tcpu p",
         "Invalid action code for this part\nFile [chain.wch]\tLine 2  (last item read [p]): \n"
         "\tcpu p 4 anything;\n\t    ^***\n"},
        {chain, "'Top'", "'Top two'", "Expecting [']"},
        {chain, "ZOLT1", "zolt2", "No BSDL datafile for [zolt2]"},
        {chain, " e ", " q ", "Unknown action code [q]"},
        {chain, " 5 ", " 6 ", "zolt1 instruction reg width = 5"},
        {chain, " 5 ", " 19#o ", "Not octal or invalid name"},
        {chain, " 5 ", " 5#x ", "invalid number or name"},
        {chain, " 5 ", " 4294967301 ", "integer expected"},
        {chain, "n 4", "n -4", "Only positive numbers expected"},
        {chain, "e 5 a.jed", "p 5", "JEDEC filename required"},
        {chain, "e 5", "p 5", "cannot open <a.jed>"},
        {chain, "a.jed /", "a.jed ;", "Expecting [/]"},
        {chain, "a.jed / -o V(3) -f r.txt", "/", "Filename for results required"},
        {chain, "-o", "-f x -o", "Redeclaration of JTAG results file"},
        {chain, "-o", "-k", "Unrecognized option [k]"},
        {chain, "V(3)", "H", "Pin state [H]?"},
        {chain, "V(3)", "V(3) -o V(3)", "Pin vector redefinition"},
        {chain, "V(3)", "V(4)", "Output vector pattern (4) not found"},
        {chain, "Z 1", "z x", "(6) bits needed; (4) specified"},
        {chain, "6 0", "7 0 0", "Vector pattern (3) size (7) does not match (zolt1) vector size (6)"},
        {chain, "Z 1", "Z Z", "Pin (4) cannot be tri-stated"},
        {chain, "Z 1", "K 1", "(K): Use X/Z/H/L/0/1/N to preset pin (3)"},
        {chain, "* ;", "", "Unexpected EOF"},
        {chain, "a.jed / -o V(3) -f r.txt;\ncpu n 4 anything;\n+ 3 = 6 0 C z Z 1 H N * ;", "a.jed\n",
         "Error  : Unexpected EOF"},
        {chain, "' ZOLT1 e 5 a.jed / -o V(3) -f r.txt;\ncpu n 4 anything;\n+ 3 = 6 0 C z Z 1 H N * ;", "",
         "Error  : Unexpected EOF"},
        {bsdl, "is 10", "is 11", "Scan Length mismatch [10:11]"},
        {bsdl, "\"8 ", "\"10 ", "<10:0:10>\nError  : BSDfile"},
        {bsdl, "control", "internal", "Must be INPUT,OUTPUTx,CONTROL"},
        {bsdl, "0, Z", "0, weak", "Must be X,Z,0,1"},
        {bsdl, "\"01\";", "\"0X\";", "Only 0/1"},
        {bsdl, "\"01\";", "\"0\";", "Incorrect IDCODE in BSD file"},
        {bsdl, "\"01\";", "\"011\";", "Incorrect IDCODE in BSD file"},
        {bsdl, "port", "signal", "Unknown field [signal]"},
        {data, "-200", "7", "Comp[zolt1.jdf]"},
        {data, "x 3", "x 7", "MapPin"},
        {data, "10 10 ", "10 9 ", "Scan Length mismatch [10:9]"},
        {data, "0 0 1 2 ", "0 0 2 2 ", "Array+Arch"},
        {data, "2 2 0 1 5", "2 2 0 1 0", "Val 0"},
        {data, "2 2 0 1 5", "2 2 0 1 4", "BlkI?"},
        {data, "3 8 ", "31 8 ", "<40:0:40>\nError  : Map"},
        {data, "1 9 9", "1 9 10", "SRC"},
        {data, "2 0 1   ", "1 0 ", "ARW"},
        {data, "1 2 30", "1 0 30", "FuseData[0]?"},
        {data, "2 8 39", "2 7 39", "Ucode[7:8]"},
        {data, "39 -1", "32 1", "needs a U field with a negative fuse step"},
        {data, "2 4 5 0", "2 4 10 0", "ColCnt"},
        {data, "8 9\n", "8 10\n", "V_OOE_2[4:10]"},
        {data, "vcc 115", "vcc 119", "Vector type [119]?"},
        {data, "110 1 -1", "110 2 -1", "DataSync[1 = 2]"},
        {data, "r2 110", "r2 111", "PUP type [111]?"},
        {data, "0 4 1 1", "0 -1 1 1", "<-1:0:40>"},
    };
    board pcb;
    pcb.has_port = false;
    // Taken by value, since operator[] needs a mutable map. All the files are written anew for
    // each run, which removes the damage of the case before.
    const auto run = [&](std::map<std::string, std::string> files) {
        for (const auto& [name, text] : files)
            pcb.write(name, text);
        return pcb.run(files[chain], {"-c"});
    };
    for (const auto& [file, good, bad, message] : cases) {
        auto files = sound;
        files[file] = replaced(files[file], good, bad);
        EXPECT_THAT(run(files), ends_saying(1, message));
    }
    // The chain names r.txt for its results, so this has to be checked before the sound run.
    EXPECT_FALSE(pcb.has("r.txt"));
    // A part of another make needs no BSDL file and is bypassed, while the unknown zolt2 in the
    // cases above is fatal.
    EXPECT_THAT(run(sound), ends_saying(0, "[cpu.bsm] non-ZOLT part; will be put in BYPASS mode"));
    EXPECT_THAT(pcb.run("; nothing"), ends_saying(0, "Note   : JTAG/scan chain is empty"));
}

} // namespace
} // namespace zolt::test
