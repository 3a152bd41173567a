// The command line, the inputs beside the tree, and which outputs a run leaves.
#include "tests/simulator/project.hpp"

#include <gmock/gmock.h>

namespace zolt::test {
namespace {

using strings = std::vector<std::string>;
using testing::HasSubstr;

TEST(files, that_the_run_needs_are_never_overwritten) {
    project here;
    here.compile(counter_design + "TRACE_ON Q0  SETF RST  TRACE_OFF");
    here.write("d.jed", "the fuse map");
    here.write("d.plc", "the placement");
    const auto contents = [&] {
        std::map<std::string, std::string> all;
        for (const auto& name : here.listing())
            all[name] = here.read(name);
        return all;
    };
    const auto before = contents();
    for (const strings& arguments : std::vector<strings>{{"-jdc", "d.jed"},
                                                         {"-hst", "./VORTEN2.TRE"},
                                                         {"-log", "d.zbs"},
                                                         {"-trv", "d.plc"},
                                                         {"-trf", "d.HST"},
                                                         {"-hst", "x", "-trf", "x"},
                                                         {"missing.TRE", "-log", "missing.TRE"}}) {
        EXPECT_EQ(here.simulate(arguments).status, 1);
        EXPECT_EQ(here.messages(), "3090") << arguments[1];
        EXPECT_EQ(contents(), before);
    }
}

TEST(files, are_kept_by_the_outcome) {
    const struct {
        const char* statements;
        strings arguments;
        int status;
        const char* kept;
    } cases[] = {
        {"", {}, 0, "HST TRF JDC "},    {"CHECK Q0", {"-unknown"}, 2, "HST TRF JDC "}, {"SETF Q0", {}, 1, "HST "},
        {"", {"-s", "missing"}, 1, ""}, {"", {"-vectors", "12a"}, 1, "TRF "},
    };
    for (const auto& each : cases) {
        project here;
        here.compile(counter_design + "TRACE_ON Q0  SETF RST  TRACE_OFF " + each.statements);
        here.write("d.jed", "\2*QP44*C0000*\3");
        for (const auto* stale : {"d.HST", "d.TRF", "d.JDC"})
            here.write(stale, "of an earlier run");
        EXPECT_EQ(here.simulate(each.arguments).status, each.status);
        std::string kept;
        for (const std::string extension : {"HST", "TRF", "JDC"})
            kept += here.has("d." + extension) ? extension + " " : "";
        EXPECT_EQ(kept, each.kept);
    }
}

TEST(files, that_cannot_be_written_fail_the_run) {
    project here;
    here.compile(counter_design + "FOR I := 1 TO 30 DO BEGIN CLOCKF END");
    here.write("d.jed", "\2*QP44*C0000*\3");
    const auto before = here.listing();
    const auto result = here.simulate({"-hst", "no/such/folder"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(here.messages(true), "3040");
    EXPECT_FALSE(result.says("listing is in"));
    EXPECT_EQ(here.listing(), before);
}

TEST(files, take_their_names_from_the_options) {
    project here;
    here.compile(counter_design + "SETF /RST  CLOCKF", "stimulus.TRE");
    here.compile(counter_design + "SETF RST");
    const auto result = here.simulate({"vorten2", "-s", "stimulus", "-H", "waves", "-log", "-1eqn"});
    EXPECT_EQ(result.output(), "");
    EXPECT_THAT(here.read("d.log"), HasSubstr("The history listing is in waves.HST."));
    EXPECT_EQ(here.rows("waves.HST")["Q0"], "LLLHH");

    EXPECT_TRUE(here.simulate({"-?"}).says("Usage: zoltsimu"));
}

TEST(trees, that_cannot_be_simulated_are_refused) {
    const std::string design = "PIN 2 A  PIN 3 Y  EQUATIONS  Y = A ";
    expect_scenarios({
        {"no statements", "CHIP C ZOLT510 " + design, "3110"},
        {"an empty section", "CHIP C ZOLT510 " + design + "SIMULATION", "3430"},
        {"a device without a model", "CHIP C HDX40 " + design + "SIMULATION SETF A", "3030"},
        {"too many vectors", counter_design + "SETF RST", "3210", {"-vectors", "99999999999"}},
        {"no tree", counter_design, "5002", {"missing"}},
        {"a failed compilation", counter_design, "5029", {"bad"}, {}, {{"bad.TRE", "ERROR\n"}}},
    });

    project here;
    here.compile("CHIP C ZOLT510 " + design + "SIMULATION SETF A");
    const auto tree = here.read("VORTEN2.TRE");
    const auto edited = [&](const std::string& from, const std::string& to) {
        here.write("VORTEN2.TRE", std::string(tree).replace(tree.rfind(from), from.size(), to));
        here.simulate();
        return here.messages();
    };
    EXPECT_EQ(edited("NNNNNN", "NNNNNX"), "10003");
    EXPECT_EQ(edited("NNNNNN", "NNxNNN"), "3020");
    EXPECT_EQ(edited("2 221 ", "2 999 "), "3080");
    EXPECT_EQ(edited("5 1 A", "5 1 OTHER"), "3520");
    EXPECT_EQ(edited("4 48", "4 39"), "5029"); // a token of the tree file, but no statement: the reader refuses it
    EXPECT_EQ(edited("4 48", "4 44"), "5029"); // no token of the tree file
}

TEST(placement, moves_the_signals_and_reports_what_does_not_match) {
    const std::string design =
        "CHIP C ZOLT510  PIN 2 A  PIN 3 Y  PIN ? B  EQUATIONS  Y = A * B  SIMULATION  SETF A B  CHECK Y";
    const auto placed = [&](const char* name, const std::string& text, const char* messages) {
        return scenario{name, design, messages, {"-plc"}, {}, {{"d.plc", text}}};
    };
    auto swapped = placed("two signals change places, one its polarity", "PIN 2 Y\nPIN 3 /A\nPIN 4 B\n", "");
    swapped.rows = {{"/A", "L"}, {"Y", "H"}};
    auto flagged = placed("a signal list", "PIN 4 B\n", "2320");
    flagged.files["d.M2S"] = "A 0\n/B 1\nOTHER 1\n";
    expect_scenarios({
        swapped,
        flagged,
        placed("a stranger, and a signal left out", "PIN 4 OTHER\n", "2260 2270"),
        placed("one place twice", "PIN 4 B\nPIN 4 A\n", "3510"),
        placed("no such node", "NODE 34 B\n", "3450"),
        placed("no placement line", "a report\n", "3450"),
        {"no file", design, "3440", {"-plc"}},
    });
}

} // namespace
} // namespace zolt::test
