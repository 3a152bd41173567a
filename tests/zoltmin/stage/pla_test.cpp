// Annotated PLA files, written and read.
#include "lib/files/input.hpp"
#include "tests/support/tool_chain.hpp"
#include "tests/zoltmin/stage/stage_fixture.hpp"

#include <filesystem>

namespace zolt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tree::token;

const std::string header = "#ZYL DEVICE ZOLT835\n#ZYL PIN 3 A:3 B:4 Q:5\n";

class pla_files : public stage_fixture {
protected:
    // The design is taken by value, so the mark for the finished minimize stage goes on a copy and
    // the caller's design can still be compared with what comes back.
    run_result to_pla(tree::design design, const std::string& options = "") const {
        design.header.flags.mark_done(tree::stage::minimize);
        put(design);
        return zoltmin("-tre2pla " + options);
    }

    // The text goes to vorten2.pla, the file that -pla2tre reads when no -ipla is given. The tree
    // goes to back.TRE, where back() looks for it.
    run_result from_pla(const std::string& text, const std::string& options = "") const {
        folder.write("vorten2.pla", text);
        return zoltmin("-pla2tre -otre back " + options);
    }

    // Each call returns a new object, so a reference into it is good only until the end of the
    // full expression.
    tree::design back() const { return result("back.TRE"); }
};

TEST_F(pla_files, a_design_goes_there_and_back) {
    // Mixes what is easily lost on the way: an active-low pin, a name on two pins, a node without
    // a number, a pair, a group, and a latch that is constantly 0.
    auto design = flat_design("ZOLT835", {"PIN 3 A", "PIN 9 /Q", "PIN 21 VCC", "PIN 42 VCC", "NODE 2 N PAIR Q",
                                          "NODE ? D[10]", "GROUP ZOLT_SEG_A Q N", "/Q := A * /B + D[10]", "Q.CLKF = B",
                                          "N.T := A :*: A * /B", "D[10] *= GND"});
    design.header.text(token::title) = "A title";
    design.header.text(token::author) = "Zo\xc3\xab";
    design.top().signature = "CAFE";
    ASSERT_EQ(to_pla(design).status, 0);
    // Equal product terms share a row: A * /B serves both Q and the right side of N, so five uses
    // of terms need only four rows. D[10] is GND, which gives it a column of ~ and no row of its
    // own.
    EXPECT_EQ(folder.read("vorten2.pla"), "#$ TOOL ZYL 2.7\n#ZYL FILENAME TEST.ZBS\n#ZYL TITLE A title\n#ZYL PATTERN \n"
                                          "#ZYL REVISION \n#ZYL AUTHOR Zo\xc3\xab\n#ZYL COMPANY \n#ZYL DATE \n"
                                          "#ZYL CHIP CHIP1\n#ZYL DEVICE ZOLT835\n#ZYL JED_FILE TEST.jed\n"
                                          "#ZYL SIGNATURE CAFE\n"
                                          "#ZYL PIN 4 A:3 Q-:9 VCC:21 VCC:42 \n#ZYL PIN 1 B:0 \n"
                                          "#ZYL NODE 1 N:2/Q \n#ZYL NODE 1 D[10]:0 \n#ZYL GROUP 3 A Q N \n"
                                          ".type f\n.i 3\n.o 5\n.ilb A B D[10]\n"
                                          ".ob  Q.REG- Q.C N.XORL_T% N.XORR_T% D[10].G\n.phase 11111\n.p 4\n"
                                          "10- 1~~1~\n--1 1~~~~\n-1- ~1~~~\n1-- ~~1~~\n.e\n");

    // The name is given without its extension, so this also tests that .pla is added.
    ASSERT_EQ(zoltmin("-pla2tre -ipla ./vorten2 -otre back").status, 0);
    EXPECT_THAT(folder.read("back.TRE"), ::testing::StartsWith("vorten2.pla     NNNNNN\n"));
    // The equations are compared as text, so the order of terms counts. The form of N is new but
    // equal: for A = 1 and B = 0, VCC :+: 1 :+: 1 is 1, as is 1 :*: 1.
    EXPECT_THAT(equations_of(back()),
                ElementsAre("/Q := D[10] + A * /B", "Q.CLKF = B", "N.T := VCC :+: A :+: A * /B", "D[10] *= GND"));
    EXPECT_EQ(tree::block_head(back().top()), tree::block_head(design.top()));
    EXPECT_EQ(back().header.items, design.header.items);
    EXPECT_EQ(back().top().signature, "CAFE");
    EXPECT_THAT(back().top().groups.at(0).signal_names(), ElementsAre("Q", "N"));
}

TEST_F(pla_files, designs_with_little_or_much_in_them_come_back_too) {
    lines wide;
    // Thirty input names come to 230 characters before any spaces, so the label lists cannot fit
    // on one line of 80 and have to be continued.
    for (int i = 0; i < 30; ++i)
        wide.push_back(support::format("OUTPUT_%d = INPUT_%d", i, i));
    // Each entry holds the source and the equations expected back. A pin without equations gives
    // none, and the contradiction A * /A returns as GND.
    const std::pair<lines, lines> cases[] = {
        {{"PIN 3 X"}, {}},
        {{"X = VCC", "/Y = GND"}, {"X = VCC", "/Y = GND"}},
        {{"X = GND"}, {"X = GND"}},
        {{"X = A * /A"}, {"X = GND"}},
        {wide, wide},
    };
    for (const auto& [source, expected] : cases) {
        ASSERT_EQ(to_pla(flat_design("ZOLT510", source)).status, 0);
        const auto text = folder.read("vorten2.pla");
        // The limit holds for each line of the file, and the reader then has to join what the
        // writer broke up.
        for (const auto line : files::split_lines(text))
            EXPECT_LE(line.size(), 80U) << line;
        const auto run = zoltmin("-pla2tre -otre back");
        ASSERT_EQ(run.status, 0) << run.out << text;
        EXPECT_EQ(equations_of(back()), expected);
        EXPECT_TRUE(zoltmin("-verify").says("describe the same logic")) << text;
    }
}

TEST_F(pla_files, what_has_no_column_is_reported) {
    const auto run = to_pla(flat_design("ZOLT510", {"X = A", "X.CMBF = B"}));
    // An equation that cannot be expressed gives status 2, whereas a file that cannot be read
    // gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.out, HasSubstr("M2220  A PLA file has no column for the equation of X.CMBF"));
}

TEST_F(pla_files, the_spellings_of_other_tools_are_understood) {
    // In the first entry the label B- makes the input column the complement of B, so 11 reads A *
    // /B and -0 reads B. The same entry shows that suffixes may be in either case, lines may end
    // in CR LF, and .p may promise more rows than follow before .e. With both A and A- as inputs,
    // row 11 is a contradiction and 10 is just A.
    const std::pair<std::string, lines> cases[] = {
        {".i 2 .o 4 .ilb A B- .ob Q.reg Q.CLK Q.Ar Q.oe 'RE,TH=12' .p 9\r\n11 11~~\r\n-0 0-11\r\n.e\r\n",
         {"Q := A * /B", "Q.CLKF = A * /B", "Q.RSTF = B", "Q.TRST = B"}},
        {".i 1 .o 1 .ilb A .ob Q.LD .p 1\n1 1\n.e", {"Q *= A"}},
        {".i 2 .o 2 .ilb A B .ob Q.xorr@ Q.xorl .p 2\n1- ~1\n-1 1~\n.e", {"Q = VCC :+: A :+: B"}},
        {".i 2 .o 2 .ilb A B .ob Q.T.X1 Q.T.X2 .p 2\n1- 1~\n-1 ~1\n.e", {"Q.T := A :+: B"}},
        {".i 2 .o 1 .ilb A A- .ob Q .p 2\n11 1\n10 1\n.e", {"Q = A"}},
        {".type fr .i 2 .o 1 .ilb A B .ob Q .phase 0 .p 2\n11 1\n0- 0\n.e", {"/Q = /A", "Q = A * B"}},
        {".type fr .i 2 .o 1 .ilb A B .ob Q .p 1\n0- 0\n.e", {"/Q = /A"}},
        // The later programs pass over a '/' before these suffixes.
        {".i 2 .o 3 .ilb A B .ob Q.J- Q.K Q.OE- .p 2\n1- 1~~\n01 ~11\n.e",
         {"Q.J := /A", "Q.K := /A * B", "Q.TRST = /B + A"}},
        {".type fr .i 1 .o 1 .ilb A .ob Q.AR .phase 0 .p 2\n1 1\n0 0\n.e", {"Q.RSTF = A"}},
        {"#$ NODES 1 N:2/B\n.i 3 .o 1 .ilb A.FB B.Q N.FB .ob Q .p 1\n111 1\n.e", {"Q = RN_A * N"}},
        {".i 3 .o 1 .ilb A.R B.L B.L .ob Q .p 1\n11- 1\n.e", {"Q = A_R * B_L", "B_L *= B", "A_R := A"}},
    };
    for (const auto& [text, expected] : cases) {
        const auto run = from_pla(header + text);
        ASSERT_EQ(run.status, 0) << run.out << text;
        EXPECT_EQ(equations_of(back()), expected) << text;
    }
    // The loop leaves the tree of its last entry behind. Positions count from 0, so index 2 is pin
    // 3, which is A, now paired with the register made for A.R.
    EXPECT_EQ(back().top().positions.at(2).pair, "A_R");

    // Covers the #$ spelling of the header lines, a device name in lower case, and a file that
    // ends without a line break.
    ASSERT_EQ(
        from_pla("# comment\n#ZYL TITLE #$ TITLE T\n#$ TITLE Designer Me\n#$ DEVICE zolt510\n#$ PINS A+ A:3 gnd:1\n"
                 ".i 1 .o 0 .ilb A.PIN .p 0 .e")
            .status,
        0);
    // The two texts are joined to check both at once: the title is T, and the title line that
    // starts with Designer has filled the author with Me instead.
    EXPECT_EQ(back().header.text(token::title) + back().header.text(token::author), "TMe");
    EXPECT_EQ(back().top().positions.at(0).name + back().top().positions.at(2).name, "GNDNC");
    EXPECT_EQ(back().top().floating_nodes, (std::vector<tree::declaration>{{.name = "RN_A", .pair = "A"}}));
}

// Where a file gives both sets, 1 marks the on-set and 0 the off-set of a column. A column with only 1s is 0
// elsewhere, one with only 0s is 1 elsewhere, and .phase says only in which form the equation is written.
TEST_F(pla_files, every_kind_of_column_means_what_its_ones_and_zeros_say) {
    // Says what one set of .ob labels stands for, so that the loops below can compute the expected
    // value without reading the equations.
    struct column_kind {
        // A space separates two labels, and the loop takes the number of columns from that.
        std::string labels;
        token suffix = token::none;
        int tested = 0;        ///< the column under test; an exclusive-or has a second one, which is B
        bool inverted = false; ///< the signal is the complement of the column
    };
    const column_kind kinds[] = {
        {"Q"},
        {"Q.REG"},
        {"Q%", token::none, 0, true},
        {"Q.C", token::clkf},
        {"Q.OE", token::trst},
        {"Q.AR", token::rstf},
        {"Q.PR", token::setf},
        {"Q.J", token::j_input},
        {"Q.K", token::k_input},
        {"Q.T", token::t_input},
        {"Q.T%", token::t_input, 0, true},
        {"Q.XORL Q.XORR", token::none, 0},
        {"Q.XORL Q.XORR", token::none, 1},
        {"Q.XORL_T Q.XORR_T", token::t_input, 0},
        {"Q.XORL_T Q.XORR_T", token::t_input, 1},
    };
    // The column is 1 for A * B where it has its 1s, and 0 for /A * /B where it has its 0s.
    for (const auto& kind : kinds) {
        // Fifteen kinds, three choices of rows and two phases make 90 files.
        const int columns = kind.labels.find(' ') == std::string::npos ? 1 : 2;
        for (const bool ones : {true, false})
            for (const bool zeros : {true, false})
                for (const char phase : {'0', '1'}) {
                    // With neither set there would be no row for the tested column and nothing to
                    // judge.
                    if (!ones && !zeros)
                        continue;
                    // Writes one product term that speaks for a single column. The ~ in the other
                    // column leaves that one untouched.
                    const auto row = [&](const char* inputs, int column, char value) {
                        std::string outputs(columns, '~');
                        outputs[column] = value;
                        return support::format("%s %s\n", inputs, outputs.c_str());
                    };
                    std::string phases(columns, '1');
                    // Only the tested column varies its phase. The expected value below never uses
                    // it, which is how the test shows that phase does not change the logic.
                    phases[kind.tested] = phase;
                    std::string cubes =
                        (ones ? row("11", kind.tested, '1') : "") + (zeros ? row("00", kind.tested, '0') : "");
                    // The second side of the exclusive-or gets the row -1, so it equals B whatever
                    // the tested side does.
                    if (columns == 2)
                        cubes += row("-1", 1 - kind.tested, '1');
                    // The .p 3 is an upper bound here: between one and three rows are written, and
                    // .e ends them.
                    const auto text = header + ".type fr\n.i 2\n.o " + std::to_string(columns) + "\n.ilb A B\n.ob " +
                                      kind.labels + "\n.phase " + phases + "\n.p 3\n" + cubes + ".e\n";
                    const auto run = from_pla(text);
                    ASSERT_EQ(run.status, 0) << run.out << text;
                    const tree_evaluator logic(back());
                    for_each_assignment({"A", "B"}, [&](const signal_values& now) {
                        const bool a = now.at("A");
                        const bool b = now.at("B");
                        // Stays empty where both sets are given and neither row applies, such as A
                        // = 1 and B = 0. The value is free there and is not checked.
                        std::optional<bool> column;
                        if (a && b && ones)
                            column = true;
                        else if (!a && !b && zeros)
                            column = false;
                        else if (ones != zeros)
                            column = zeros; // 1 beside 0s alone, 0 beside 1s alone
                        if (!column)
                            return;
                        // On bools != is an exclusive-or: the first flips an inverted column, the
                        // second adds the partner B. With A and B both 1 and only the 1s given, a
                        // tested XORL is 1, B is 1, and Q has to be 0.
                        const bool expected = (*column != kind.inverted) != (columns == 2 && b);
                        EXPECT_EQ(logic.value("Q", kind.suffix, now), expected)
                            << text << "A=" << a << " B=" << b << "\n"
                            << joined(equations_of(back()), "\n");
                    });
                }
    }
}

TEST_F(pla_files, a_file_without_a_chip_line_names_the_design_after_itself) {
    // Whether the compiler takes the name is for the compiler to say: a header word begins free text, even as the
    // start of a longer word, a keyword is no name, and digits alone are a number.
    const std::pair<const char*, const char*> names[] = {
        {"counter", "counter"},
        {"my-design.v2", "my_design_v2"},
        {"pin", "pin_"},
        {"my file", "my_file"},
        {"datefile", "_datefile"},
        {"titlex", "_titlex"},
        {"authorx", "_authorx"},
        {"revisions", "_revisions"},
        {"patterns", "_patterns"},
        {"signature1", "_signature1"},
        {"dates.x", "_dates_x"},
        {"COMPANY", "_COMPANY"},
        {"collector", "_collector"},
        {"date", "_date"},
        {"123", "123_"},
        {"_in", "_in_"},
        {"x@y", "x_y"},
        {"2state", "2state_"},
    };
    for (const auto& [file, name] : names) {
        folder.write(file + std::string(".pla"), header + ".i 2 .o 2 .ilb A B .ob Q.REG Q.C .p 2\n11 1~\n-1 ~1\n.e\n");
        // The arguments go in as a list, which keeps the space in "my file.pla" inside one
        // argument.
        ASSERT_EQ(run_in_process("zoltmin", {"-pla2tre", "-ipla", file + std::string(".pla"), "-otre", "back"}).status,
                  0);
        EXPECT_EQ(back().top().name, name);
        // The tree is turned back into a source and compiled, so the compiler itself decides
        // whether the name is acceptable.
        ASSERT_EQ(run_in_process("zolttpl2", {"back.TRE", "-zbs", "back.zbs"}).status, 0);
        const auto compiled = run_in_process("zoltpar", {"back.zbs", "-nolis"});
        EXPECT_EQ(compiled.status, 0) << compiled.out << folder.read("back.zbs");
    }
}

TEST_F(pla_files, a_bad_file_gives_its_message_and_no_tree) {
    const std::string sizes = header + ".i 1\n.o 1\n";
    const std::string labels = sizes + ".ilb A\n.ob Q\n";
    // Each text is paired with the start of its message, or just the code. The entries with 80
    // characters lie one past the longest accepted name, and a derived name counts too: 78
    // characters plus _L is again 80.
    const std::pair<std::string, std::string> cases[] = {
        {".i 1\n", "M2310  vorten2.pla, line 1"},
        {header + "#ZYL XREF A\n", "M2310  vorten2.pla, line 3"},
        {header + " #ZYL PIN C\n", "M2300  vorten2.pla, line 3: the character '#'"},
        {header + ".mv 2 1\n", "M2300"},
        {header + ".o 1\n.i 1\n", "M2310"},
        {header + ".type fd\n", "M1005"},
        {header + ".i 99999\n.o 1\n", "M11400"},
        {sizes + ".phase 11\n", "M1009"},
        {sizes + ".ilb A B\n", "M2332"},
        {sizes + ".ob Q Q.C\n", "M2330"},
        {sizes + ".ilb A\n.p 0\n.e\n", "M2334"},
        {sizes + ".ilb Z\n.ob Q\n.p 0\n.e\n", "M1024  The input Z"},
        {sizes + ".ilb A\n.ob Z\n.p 0\n.e\n", "M1025  The output Z"},
        {sizes + ".ilb A\n.ob Q.XORL\n.p 0\n.e\n", "M2012"},
        {sizes + ".ilb A\n.ob Q.XORR\n.p 0\n.e\n", "M2010"},
        {header + ".i 0 .o 2 .ob Q Q.REG .p 0 .e", "M820"},
        {labels + ".p 1\n11 1\n.e\n", "M2320  vorten2.pla, line 8: the product term has 2 inputs, but .i says 1"},
        {labels + ".p 1\n1 11\n.e\n", "M2325"},
        {labels + ".p 1\n1 1\n", "M2310"},
        {"#ZYL PIN 1 A:3\n.i 0 .o 0 .p 0 .e", "M2338"},
        {"#ZYL DEVICE ZOLT999\n.i 0 .o 0 .p 0 .e", "M1795"},
        {header + "#ZYL PIN C:85\n.i 0 .o 0 .p 0 .e", "M2336"},
        {header + "#ZYL PIN C:3\n.i 0 .o 0 .p 0 .e", "M2336"},
        {header + "#ZYL PIN " + std::string(80, 'N') + ":6\n.i 0 .o 0 .p 0 .e", "M2340  " + std::string(80, 'N')},
        {header + "#ZYL PIN " + std::string(78, 'N') + ":6\n.i 1 .o 1 .ilb " + std::string(78, 'N') +
             ".L .ob Q .p 1\n1 1\n.e",
         "M2340  " + std::string(78, 'N') + "_L"},
        {header + "#ZYL GROUP 2 SYNC_LIST " + std::string(80, 'N') + "\n.i 0 .o 0 .p 0 .e", "M2340"},
        // What the tree could not hold as the chip's name, and what no reader would take
        {header + "#ZYL CHIP TRAFFI\x03_LIGHT\n.i 0 .o 0 .p 0 .e", "M2342"},
        {header + "#ZYL CHIP PORT[7]\n.i 0 .o 0 .p 0 .e", "M2342"},
        {header + "#ZYL CHIP TL;X\n.i 0 .o 0 .p 0 .e", "M2342"},
        {header + "#ZYL CHIP A-B\n.i 0 .o 0 .p 0 .e", "M2342"},
        {header + "#ZYL CHIP EQUATIONS\n.i 0 .o 0 .p 0 .e", "M2342"},
        {header + "#ZYL CHIP " + std::string(80, 'N') + "\n.i 0 .o 0 .p 0 .e", "M2340"},
        // Groups that the compiler would not have declared
        {header + "#ZYL GROUP 2 G A X\n.i 0 .o 0 .p 0 .e", "M2344  No program would read the design tree made of "
                                                           "this PLA file (line "},
        {header + "#ZYL PIN 1 QQ:6\n#ZYL GROUP 1 QQ A\n.i 0 .o 0 .p 0 .e", "M2344"},
    };
    for (const auto& [text, message] : cases) {
        const auto run = from_pla(text);
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_THAT(run.out, HasSubstr(message)) << text;
        // No tree may be left, not even a partial one. The entries share a folder, so a tree left
        // by an earlier one would show up here as well.
        EXPECT_THAT(folder.listing(), ElementsAre("vorten2.pla"));
    }
}

// A word of 1500 characters or more, a name or a header's text, is more than the scanner holds: the run stops at once.
TEST_F(pla_files, a_word_of_1500_characters_ends_the_run) {
    // The name appears both in the PIN line and in .ilb, so the two have to change together for an
    // accepted file to stay consistent.
    const auto file_with = [](const std::string& name, const std::string& date) {
        return "#ZYL DEVICE ZOLT835\n#ZYL DATE " + date + "\n#ZYL PIN 3 " + name + ":3 Q:5\n.i 1\n.o 1\n.ilb " + name +
               "\n.ob Q\n.p 1\n1 1\n.e\n";
    };
    // The entries sit on both sides of each limit: a name of 79 characters and a date of 1499 are
    // taken, a date of 1500 is not.
    const struct {
        std::string text;
        bool taken;
    } cases[] = {
        {file_with(std::string(79, 'N'), "today"), true},    {file_with(std::string(1500, 'N'), "today"), false},
        {file_with(std::string(3000, 'N'), "today"), false}, {file_with("N", std::string(1499, 'd')), true},
        {file_with("N", std::string(1500, 'd')), false},
    };
    for (const auto& each : cases) {
        // An accepted entry leaves back.TRE behind, which would break the folder listing checked
        // for a later refused one. Removing a file that is absent is no error.
        std::filesystem::remove(folder.path("back.TRE"));
        folder.write("vorten2.pla", each.text);
        const auto run = folder.run("zoltmin", {"-pla2tre", "-otre", "back"});
        EXPECT_EQ(run.status, each.taken ? 0 : 1) << run.output();
        if (each.taken)
            continue;
        EXPECT_EQ(run.err, "yylex: Token buffer overflow\n");
        EXPECT_THAT(run.out, Not(HasSubstr("File Process")));
        EXPECT_THAT(folder.listing(), ElementsAre("vorten2.pla"));
    }
}

TEST_F(pla_files, a_missing_file_is_replaced_by_the_auxiliary_tree) {
    // Neither file exists yet, so the message names the auxiliary tree, the last one tried.
    EXPECT_THAT(zoltmin("-pla2tre").out, HasSubstr("M501  Cannot read vorten2.aux"));
    folder.write("vorten2.aux", "a tree\n");
    EXPECT_EQ(zoltmin("-pla2tre").status, 2);
    // The content is no valid tree and still arrives unchanged, so it is copied without being
    // parsed.
    EXPECT_EQ(folder.read("VORTEN2.TRE"), "a tree\n");
}

TEST_F(pla_files, debugging_output_is_for_the_eye) {
    const auto run = from_pla(header + ".i 1 .o 1 .ilb A .ob Q .p 1\n1 1\n.e", "-debug");
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("3 65\n3  24\n4  1  Q\n4  1  A\n-5 -5\n-9 -9\n"));
    // No tree is written in this mode, even though from_pla passes -otre.
    EXPECT_FALSE(folder.has("back.TRE"));

    to_pla(flat_design("ZOLT510", {"X1 = A * B * C * D + E"}), "-debug");
    // The column names run downwards: X1 has X in the first line and 1 in the second, where the
    // one-letter inputs are filled up with bars.
    EXPECT_THAT(folder.read("vorten2.pla"), ::testing::EndsWith(".p 2\nABCDE|X\n||||||1\n1111:|1\n----1|1\n.e\n"));
}

} // namespace
} // namespace zolt::test
