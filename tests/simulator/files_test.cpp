// The command line, the inputs beside the tree, and which outputs a run leaves.
#include "lib/support/text.hpp"
#include "tests/simulator/project.hpp"

#include <gmock/gmock.h>

namespace zolt::test {
namespace {

using strings = std::vector<std::string>;
using testing::EndsWith;
using testing::HasSubstr;

TEST(files, that_the_run_needs_are_never_overwritten) {
    project here;
    here.compile(counter_design + "TRACE_ON Q0  SETF RST  TRACE_OFF");
    here.write("d.jed", "the fuse map");
    here.write("d.plc", "the placement");
    // Takes every file by name and content, so that a comparison shows a file that was added,
    // deleted or changed.
    const auto contents = [&] {
        std::map<std::string, std::string> all;
        for (const auto& name : here.listing())
            all[name] = here.read(name);
        return all;
    };
    const auto before = contents();
    // Each case gives an output a name that is already spoken for: an input such as d.jed, the
    // tree under the spelling ./VORTEN2.TRE, the default name of another output, one name for two
    // outputs, or a tree that does not exist and that the log would create. Comparing the names as
    // written would miss the second case.
    for (const strings& arguments : std::vector<strings>{{"-jdc", "d.jed"},
                                                         {"-hst", "./VORTEN2.TRE"},
                                                         {"-log", "d.zbs"},
                                                         {"-trv", "d.plc"},
                                                         {"-trf", "d.HST"},
                                                         {"-hst", "x", "-trf", "x"},
                                                         {"missing.TRE", "-log", "missing.TRE"}}) {
        EXPECT_EQ(here.simulate(arguments).status, 1);
        EXPECT_EQ(here.messages(), "3090") << arguments[1];
        // A refusal must come before any output is opened: neither a listing nor the file x may
        // appear.
        EXPECT_EQ(contents(), before);
    }
}

TEST(files, are_kept_by_the_outcome) {
    // Every output that the run does not keep is deleted, also where an earlier run left it: the trace listings of a
    // run that traced something before, beside those of a run that traces nothing or never begins.
    const struct {
        // Whether the section starts with a traced SETF RST or a plain one. The statements of the
        // case come after TRACE_OFF, so what they do is not traced.
        bool traced;
        const char* statements;
        strings arguments;
        // 0 is a run without complaint, 2 one that finished with warnings or failed checks, and 1
        // one that an error ended.
        int status;
        // Extensions in the fixed order HST, TRF, TRV, JDC, each followed by a space, so an empty
        // string means that nothing is left. TRV is in no case, because the trace names the single
        // signal Q0; the tests further down that trace D[1..0] do get one.
        const char* kept;
    } cases[] = {
        {true, "", {}, 0, "HST TRF JDC "},       {true, "CHECK Q0", {"-unknown"}, 2, "HST TRF JDC "},
        {true, "SETF Q0", {}, 1, "HST "},        {true, "", {"-s", "missing"}, 1, ""},
        {true, "", {"-vectors", "12a"}, 1, ""},  {false, "", {}, 0, "HST JDC "},
        {false, "CHECK Q0", {}, 2, "HST JDC "},  {false, "SETF Q0", {}, 1, "HST "},
        {false, "", {"-vectors", "12a"}, 1, ""},
    };
    // SETF Q0 is an error in the middle of a run, which keeps the history up to that point but
    // neither trace nor copy. A missing stimulus or a bad vector count stops the run before it
    // begins, and then the old history goes as well.
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.traced ? "traced " : "") + each.statements);
        project here;
        here.compile(counter_design + (each.traced ? "TRACE_ON Q0  SETF RST  TRACE_OFF " : "SETF RST ") +
                     each.statements);
        here.write("d.jed", "\2*QP44*C0000*\3");
        // All four names are taken beforehand, so one that is absent afterwards was removed by the
        // run and not merely left unwritten.
        for (const auto* stale : {"d.HST", "d.TRF", "d.TRV", "d.JDC"})
            here.write(stale, "of an earlier run");
        EXPECT_EQ(here.simulate(each.arguments).status, each.status);
        std::string kept;
        for (const std::string extension : {"HST", "TRF", "TRV", "JDC"})
            kept += here.has("d." + extension) ? extension + " " : "";
        EXPECT_EQ(kept, each.kept);
    }
}

TEST(files, are_told_in_the_order_the_listings_the_copy_the_failed_checks_and_the_trace_with_vectors) {
    project here;
    here.compile("CHIP C ZOLT510  PIN 2 D[0]  PIN 3 D[1]  PIN 14 Y  EQUATIONS  Y = D[0] * D[1]"
                 "  SIMULATION  TRACE_ON D[1..0] Y  SETF D[0] D[1]  CHECK /Y  TRACE_OFF");
    here.write("d.jed", "\2*QP44*C0000*\3");
    const auto result = here.simulate();
    EXPECT_EQ(result.status, 2);
    // The lines are compared as one piece, so a changed order fails as much as a changed text.
    // Both inputs are high and Y with them, so CHECK /Y fails; that puts the note between the copy
    // and the trace with vectors.
    EXPECT_THAT(result.out, HasSubstr("\nEnd of the simulation.\n"
                                      "The history listing is in d.HST.\n"
                                      "The trace listing is in d.TRF.\n"
                                      "The fuse map with test vectors is in d.JDC.\n"
                                      "|> NOTE S1310  Failed checks: 1.\n"
                                      "The trace listing with vectors is in d.TRV.\n\n"));
}

TEST(files, that_cannot_be_written_fail_the_run_which_then_keeps_what_it_keeps_after_an_error) {
    const struct {
        // The output sent to a folder that does not exist. An unwritable history leaves nothing,
        // an unwritable trace leaves the history alone, and an unwritable copy costs none of the
        // listings.
        std::string unwritable;
        int status;
        const char* messages;
        const char* kept;
    } cases[] = {
        {"HST", 1, "3040", ""},
        {"TRF", 1, "3040", "HST "},
        {"JDC", 2, "2080", "HST TRF TRV "}, // a copy that cannot be made is only a warning's worth
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.unwritable);
        project here;
        here.compile("CHIP C ZOLT510  PIN 2 D[0]  PIN 3 D[1]  PIN 14 Y  EQUATIONS  Y = D[0] * D[1]"
                     "  SIMULATION  TRACE_ON D[1..0] Y  SETF D[0] D[1]  CHECK Y  TRACE_OFF");
        here.write("d.jed", "\2*QP44*C0000*\3");
        for (const std::string extension : {"HST", "TRF", "TRV", "JDC"})
            if (extension != each.unwritable)
                here.write("d." + extension, "of an earlier run");
        // The option is the extension in lower case, so "HST" becomes -hst.
        const auto result = here.simulate({"-" + support::to_lower(each.unwritable), "no/such/folder"});
        EXPECT_EQ(result.status, each.status);
        EXPECT_EQ(here.all_messages(), each.messages);
        std::string kept;
        for (const std::string extension : {"HST", "TRF", "TRV", "JDC"})
            kept += here.has("d." + extension) ? extension + " " : "";
        EXPECT_EQ(kept, each.kept);
        // That no copy is left is told only when an error ended the run; with status 2 the warning
        // 2080 has already said it.
        EXPECT_EQ(result.says("S1240  No fuse map with test vectors is left in d.JDC"), each.status == 1);
        EXPECT_EQ(result.says("listing is in d.HST"), std::string(each.kept).starts_with("HST"));
        EXPECT_FALSE(result.says("is in no/such/folder"));
        // No file whose name starts with .zolt- may stay behind, whichever output failed.
        for (const auto& name : here.listing())
            EXPECT_FALSE(name.starts_with(".zolt-")) << name;
    }
}

TEST(files, take_their_names_from_the_options) {
    project here;
    here.compile(counter_design + "SETF /RST  CLOCKF", "stimulus.TRE");
    here.compile(counter_design + "SETF RST");
    // The tree and the stimulus are named without an extension, and the tree in lower case as
    // well. The argument after -log starts with a dash, so it is taken as an option and the log
    // gets its default name d.log.
    const auto result = here.simulate({"vorten2", "-s", "stimulus", "-H", "waves", "-log", "-1eqn"});
    // With a log, nothing goes to the console; the line that names the history has to be looked
    // for in d.log.
    EXPECT_EQ(result.output(), "");
    EXPECT_THAT(here.read("d.log"), HasSubstr("The history listing is in waves.HST."));
    // The first L is the design's own SETF RST. The stimulus adds one L for SETF /RST and LHH for
    // its CLOCKF, so the order of the two sections can be read from the row.
    EXPECT_EQ(here.rows("waves.HST")["Q0"], "LLLHH");

    EXPECT_TRUE(here.simulate({"-?"}).says("Usage: zoltsimu"));
    // An unknown option does not suppress the usage text, but it turns the status to 1 and is told
    // first.
    const auto usage = here.simulate({"-foo", "-?"});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(here.messages(), "2010");
    EXPECT_LT(usage.out.find("S2010"), usage.out.find("Usage: zoltsimu"));
}

// A folder stands for its VORTEN2.TRE, and a stimulus tree runs after the design's own section, even where it is the
// design's own tree.
TEST(files, a_tree_is_found_from_a_folder_and_runs_as_a_stimulus_too) {
    const struct {
        strings arguments;
        // Each section takes four steps: fo/ gives LLHH, since its counter is released and
        // clocked, and the design's own gives LLLL, since it stays in reset. Both in turn give
        // LLLLLLHH, and the design's own run twice gives eight L.
        const char* q0;
    } cases[] = {{{"fo/"}, "LLHH"},
                 {{"-in", "fo/"}, "LLHH"},
                 {{"./"}, "LLLL"},
                 {{"./", "-s", "fo/"}, "LLLLLLHH"},
                 {{"-s", "VORTEN2.TRE"}, "LLLLLLLL"},
                 {{"-s", "./"}, "LLLLLLLL"}};
    for (const auto& each : cases) {
        project here;
        here.compile(counter_design + "SETF /RST  CLOCKF", "fo/VORTEN2.TRE");
        here.compile(counter_design + "SETF RST  CLOCKF");
        EXPECT_EQ(here.simulate(each.arguments).status, 2) << each.arguments.back() << ": " << here.all_messages();
        // A run that left no listing compares as an empty row, so the failure names the arguments
        // instead of coming from a file that cannot be read.
        EXPECT_EQ(here.has("d.HST") ? here.rows()["Q0"] : "", each.q0) << each.arguments.back();
    }
}

// A two-state machine beside a vector, up to its SIMULATION line.
const std::string machine_design = R"(CHIP M ZOLT610
PIN ? CLK  PIN ? GO  PIN ? Y COMB  PIN ? D[1..0]  PIN ? E COMB
NODE ? S[1..0] REG
EQUATIONS
E = D[1] * D[0]
STATE
MOORE_MACHINE
CLKF = CLK
DEFAULT_OUTPUT /Y
IDLE = /S[1] * /S[0]
BUSY = /S[1] * S[0]
IDLE := READY -> BUSY +-> IDLE
BUSY := VCC -> IDLE
BUSY.OUTF = Y
CONDITIONS
READY = GO
SIMULATION
)";

/// The commands that a message tells the user to run, as a shell reads them: "Run a, then b." gives "a && b".
std::string advised_commands(const run_result& result) {
    // The output must hold an error: if the marker is missing, find gives npos and substr throws.
    // Starting there keeps an earlier " Run " in the output from being taken for the advice.
    const auto line = result.out.substr(result.out.find("|> ERROR"));
    auto commands = line.substr(line.find(" Run ") + 5);
    // The sentence ends at a full stop with a line break behind it. Looking for the full stop
    // alone would cut the command inside stim.TRE.
    commands.erase(commands.find(".\n"));
    // ", then " has seven characters. With && the second command runs only if the first returns 0,
    // as its input is the tree that the first one writes.
    for (auto then = commands.find(", then "); then != std::string::npos; then = commands.find(", then "))
        commands.replace(then, 7, " && ");
    return "PATH=$VORTEN/bin:$PATH; " + commands;
}

// No stage check reads a stimulus tree, which the post-processor or the expander may not have seen yet, although its
// section needs them. Which stage is missing is told by what the section names, not by the tree's stage flags, which
// are pending wherever the design has a state machine. The message names the stages that the tree must pass before
// the simulator can run it, each in the form that writes the stimulus tree itself and not VORTEN2.TRE, and once they
// have run the section passes.
TEST(files, a_stimulus_tree_that_waits_for_an_earlier_stage_is_named_with_the_commands_that_finish_it) {
    const std::string counter = "CHIP C ZOLT510  PIN 10..11 A[0..1]  PIN 2 Y  EQUATIONS  Y = A[0] * A[1]  SIMULATION ";
    const std::string bpp = "zoltbpp stim.TRE -TRE stim.TRE";
    const std::string expand = "zoltexp stim.TRE -tre stim.TRE";
    const std::string to_bpp = "S3540  The SIMULATION section of stim.TRE has to pass the post-processor first: its ";
    const std::string to_expand = "S3550  The SIMULATION section of stim.TRE has to pass the state-machine expander "
                                  "first: its ";
    const struct {
        // A reference, because the loop tells the two designs apart by address. A case must
        // therefore name `counter` or `machine_design` itself and not a copy of it.
        const std::string& design;
        const char* statements;
        bool post_processed; ///< the stimulus tree has passed zoltbpp
        // The beginning of the message, up to where the case cares about it; empty means that the
        // section has to run as it is. Characters 1 to 4 are the message number.
        std::string message;
        std::string tree = "stim.TRE";
    } cases[] = {
        {counter, "SETF A[1..0] = 3  CHECK Y", false,
         to_bpp + "SETF statement names signals by a vector, a list or a number. Run " + bpp + "."},
        {counter, "SETF A[1], A[0] = 2  CHECK /Y", false, to_bpp + "SETF statement"},
        {counter, "SETF A[1] A[0]  IF A[1..0] = 3 THEN BEGIN CHECK Y END", false, to_bpp + "IF statement"},
        {counter, "SETF A[1] A[0]  FOR I := 1 TO 2 DO BEGIN IF A[1], A[0] = 3 THEN BEGIN CHECK Y END END", false,
         to_bpp + "IF statement"},
        {counter, "SETF A[1] A[0]  WHILE /Y DO BEGIN CHECK A[1..0] = 3 END", false, to_bpp + "CHECK statement"},
        {machine_design, "SETF /CLK /GO  CLOCKF CLK  CHECK IDLE /Y", true,
         to_expand + "CHECK statement names IDLE, a state or condition of a state machine. Run " + expand + "."},
        // zoltexp refuses a tree that zoltbpp has not seen.
        {machine_design, "SETF /CLK /GO  CLOCKF CLK  CHECK IDLE /Y", false,
         to_expand + "CHECK statement names IDLE, a state or condition of a state machine. Run " + bpp + ", then " +
             expand + "."},
        {machine_design, "SETF /CLK GO  CLOCKF CLK  IF BUSY THEN BEGIN CHECK Y END", true,
         to_expand + "IF statement names BUSY,"},
        {machine_design, "SETF /CLK GO  IF READY THEN BEGIN CLOCKF CLK END  CHECK Y", true,
         to_expand + "IF statement names READY,"},
        {machine_design, "SETF /CLK GO  CLOCKF CLK  WHILE /BUSY DO BEGIN CLOCKF CLK END  CHECKQ BUSY  TESTF BUSY", true,
         to_expand + "WHILE statement names BUSY,"},
        {machine_design, "SETF /CLK /GO  TRACE_ON IDLE Y  CLOCKF CLK  TRACE_OFF", true,
         to_expand + "TRACE_ON statement names IDLE,"},
        {machine_design, "SETF /CLK /GO  PRELOAD BUSY  CHECK Y", true, to_expand + "PRELOAD statement names BUSY,"},
        // Both stages: the post-processor's comes first.
        {machine_design, "SETF /CLK /GO  CHECK IDLE  SETF D[1..0] = 3  CHECK E", false,
         to_bpp + "SETF statement names signals by a vector, a list or a number. Run " + bpp + ", then " + expand +
             "."},
        // What names only signals runs as the compiler wrote it, whatever the flags say.
        {machine_design, "SETF /CLK GO  CLOCKF CLK  CHECK Y  SETF D[1] D[0]  CHECK E", false, ""},
        // The commands name the tree as a shell takes it.
        {machine_design, "SETF /CLK /GO  CLOCKF CLK  CHECK IDLE /Y", true,
         "S3550  The SIMULATION section of it's mine.TRE has to pass the state-machine expander first: its CHECK "
         "statement names IDLE, a state or condition of a state machine. Run zoltexp 'it'\\''s mine.TRE' -tre "
         "'it'\\''s mine.TRE'.",
         "it's mine.TRE"},
    };
    for (const auto& [design, statements, post_processed, message, tree_name] : cases) {
        SCOPED_TRACE(statements);
        project here;
        // The stimulus tree is taken from the VORTEN2.TRE that this leaves, so it must be made
        // before the design itself is compiled below and replaces that file.
        here.compile(design + statements, "compiled.TRE");
        if (post_processed)
            here.must_run("zoltbpp", {"VORTEN2.TRE", "-TRE", tree_name});
        else
            here.write(tree_name, here.read("VORTEN2.TRE")); // as zoltpar left it
        // The same design with a harmless section of its own, so that whatever is refused comes
        // from the stimulus tree. Each design needs a signal that it declares: A[0] for the
        // counter, CLK for the machine.
        here.compile_and_minimise(design + (&design == &counter ? "SETF /A[0]" : "SETF /CLK"));
        // Remembered to show that the advised commands rewrite the stimulus tree and leave the
        // design's tree alone.
        const auto tree = here.read("VORTEN2.TRE");
        const auto result = here.simulate({"-s", tree_name});
        if (message.empty()) {
            EXPECT_EQ(here.messages(), "") << result.output();
            continue;
        }
        EXPECT_EQ(result.status, 1);
        // For "S3540  The SIMULATION ..." this takes 3540, skipping the S.
        EXPECT_EQ(here.messages(), message.substr(1, 4)) << result.output();
        EXPECT_TRUE(result.says(message)) << result.output();
        EXPECT_FALSE(result.says("Step 2,")) << result.output();

        // A real shell runs the commands, so the quoting is tested too: 'it'\''s mine.TRE' has to
        // arrive as the one name it's mine.TRE.
        const auto followed = here.run("sh", {"-c", advised_commands(result)});
        // Only status 1 counts as a failure, so a stage may finish with another status; the
        // simulation after it decides whether the tree is ready.
        EXPECT_NE(followed.status, 1) << followed.output();
        EXPECT_EQ(here.read("VORTEN2.TRE"), tree);
        const auto finished = here.simulate({"-s", tree_name});
        EXPECT_EQ(here.messages(), "") << finished.output();
    }
}

TEST(trees, that_cannot_be_simulated_are_refused) {
    const std::string design = "PIN 2 A  PIN 3 Y  EQUATIONS  Y = A ";
    // The vector count has eleven digits and does not fit in 32 bits. The tree bad.TRE holds
    // nothing but ERROR, which stands for a compilation that failed.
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
    // Every edit starts from a fresh copy of the compiled tree, so the cases do not add up. Only
    // the last occurrence of `from` is replaced, and `from` must occur: otherwise rfind gives npos
    // and replace throws.
    const auto edited = [&](const std::string& from, const std::string& to) {
        here.write("VORTEN2.TRE", std::string(tree).replace(tree.rfind(from), from.size(), to));
        here.simulate();
        return here.messages();
    };
    EXPECT_EQ(edited("NNNNNN", "NNNNNX"), "10003");
    EXPECT_EQ(edited("NNNNNN", "NNxNNN"), "3020");
    for (const auto* stage : {"zoltbpp", "zoltmin"}) { // they carry the mark as an X, which no stage reads as one
        // The mark goes into the tree before the stage runs, unlike in the edits above, where the
        // simulator reads it directly and answers with 3020.
        here.write("VORTEN2.TRE", std::string(tree).replace(tree.rfind("NNNNNN"), 6, "NNxNNN"));
        here.must_run(stage);
        const auto rewritten = here.read("VORTEN2.TRE");
        // Only the last four characters of the first line are compared, which leaves open what a
        // stage does to the two marks before the X.
        EXPECT_THAT(rewritten.substr(0, rewritten.find('\n')), EndsWith("XNNN")) << stage;
        here.simulate();
        EXPECT_EQ(here.messages(), "") << stage;
    }
    EXPECT_EQ(edited("2 221 ", "2 999 "), "3080");
    EXPECT_EQ(edited("5 1 A", "5 1 OTHER"), "5029"); // a name that the design does not declare
    EXPECT_EQ(edited("4 48", "4 39"), "5029"); // a token of the tree file, but no statement: the reader refuses it
    EXPECT_EQ(edited("4 48", "4 44"), "5029"); // no token of the tree file
}

TEST(placement, moves_the_signals_and_reports_what_does_not_match) {
    const std::string design =
        "CHIP C ZOLT510  PIN 2 A  PIN 3 Y  PIN ? B  EQUATIONS  Y = A * B  SIMULATION  SETF A B  CHECK Y";
    // Builds a scenario that differs from its neighbours only in d.plc and the messages expected.
    // B is the one signal without a pin in the design, so the lists that are accepted name at
    // least B.
    const auto placed = [&](const char* name, const std::string& text, const char* messages) {
        return scenario{name, design, messages, {"-plc"}, {}, {{"d.plc", text}}};
    };
    auto swapped = placed("two signals change places, one its polarity", "PIN 2 Y\nPIN 3 /A\nPIN 4 B\n", "");
    // A now sits on an active-low pin, so its row is called /A and reads L while SETF A B holds A
    // high. Y is high as before, which shows that the exchange of places does not touch the logic.
    // The single SETF makes one letter.
    swapped.rows = {{"/A", "L"}, {"Y", "H"}};
    auto flagged = placed("a signal list", "PIN 4 B\n", "2320");
    // This second file beside the placement is what draws 2320; the same PIN 4 B together with
    // supply pins, and without this file, draws no message.
    flagged.files["d.M2S"] = "A 0\n/B 1\nOTHER 1\n";
    // The large numbers are chosen for what a narrow integer makes of them: 4294967300 is 2^32 + 4
    // and would turn into the valid pin 4 if cut to 32 bits, and 2147483648 is one more than a
    // signed 32-bit integer holds. Both must be refused with 3450, like a place that the device
    // lacks.
    expect_scenarios({
        swapped,
        flagged,
        placed("a stranger, and a signal left out", "PIN 4 OTHER\n", "2260 2270"),
        placed("one place twice", "PIN 4 B\nPIN 4 A\n", "3510"),
        placed("no such node", "NODE 34 B\n", "3450"),
        placed("a pin above the pins, among the nodes", "PIN 45 B\n", "3450"),
        placed("numbers too large to hold", "PIN 4294967300 B\n", "3450"),
        placed("numbers too large to hold", "PIN 4 B\nNODE 2147483648 A\n", "3450"),
        placed("a ground pin", "PIN 12 B\n", "3450"),
        placed("a supply pin", "PIN 44 B\n", "3450"),
        placed("supply pins listed by their own names, as other readers of the file take them",
               "PIN 4 B\nPIN 12 GND\nPIN 44 VCC\n", ""),
        placed("a ground pin given the other supply", "PIN 4 B\nPIN 12 VCC\n", "3450"),
        placed("no placement line", "a report\n", "3450"),
        {"no file", design, "3440", {"-plc"}},
    });
}

} // namespace
} // namespace zolt::test
