// The real program, with its own port code, signals and settings file.
#include "tests/jtag/board.hpp"

#include "jtag/basics/interrupts.hpp"
#include "lib/support/text.hpp"

#include <csignal>
#include <filesystem>

namespace zolt::test {
namespace {

// Starts the built zoltpro as a process of its own in a scratch folder and judges it by its exit
// status, its messages and the files it leaves. The fixture writes one fuse map and a chain of one
// part, which a test may replace before its run. Runs through run_on_cable meet a simulated chip,
// whose last state comes back in port.txt; the other runs have no preloaded port. The keyboard
// test calls the check for the escape key directly.
class executable : public testing::Test {
protected:
    executable() {
        pcb.write("top.jed", jedec_text(845, wanted));
        pcb.write("chain.wch", "zolt845 p 6 top.jed / -s 1;\n");
    }

    // The insert leaves a key that is already there, so the caller's value wins over the three
    // given here. workspace::run is named in full because the run of board hides it and takes
    // chain entries, not a program.
    run_result run_on_cable(std::map<std::string, std::string> environment = {}) const {
        environment.insert({{"LD_PRELOAD", FAKE_PPDEV},
                            {"ASAN_OPTIONS", "exitcode=99:verify_asan_link_order=0"},
                            {"FAKE_PINS", pins_of(845)}});
        return pcb.workspace::run("zoltpro", {"-i", "chain.wch"}, {.environment = environment, .input = "o\n"});
    }

    const fuse_list wanted = random_fuses(845, 6);
    board pcb;
};

// The whole of port.txt is compared: a line of state, then a 0 or 1 for each fuse with no line
// end. EXPECT_TRUE keeps a mismatch from printing both long strings.
TEST_F(executable, programs_through_ppdev) {
    EXPECT_THAT(run_on_cable(), ends_saying(0, "==> No errors"));
    std::string report = "enable 0, reset 1, secured 1, violations 0\n";
    for (const bool fuse : wanted)
        report += fuse ? '1' : '0';
    EXPECT_TRUE(pcb.read("port.txt") == report);
}

// The signal comes while the tenth pulse is on, so enable 0 shows that the pulse was still ended.
// Only the head of port.txt is compared, as the array is programmed in part by then.
TEST_F(executable, a_signal_in_a_pulse_ends_the_run_in_good_order) {
    for (const int signal : {SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, SIGRTMIN}) {
        SCOPED_TRACE(signal);
        EXPECT_THAT(run_on_cable({{"FAKE_SIGNAL", std::to_string(signal)}}), ends_saying(1, "Program interrupted"));
        EXPECT_THAT(pcb.read("port.txt"), testing::StartsWith("enable 0, reset 1, secured 0, violations 0"));
    }
}

TEST_F(executable, a_hangup_ends_the_run_unless_it_was_started_under_nohup) {
    const std::map<std::string, std::string> hangup{{"FAKE_SIGNAL", std::to_string(SIGHUP)}};
    // A signal that is ignored stays ignored in a program started from here, which is what nohup
    // relies on. SIG_DFL is set first in case the tests themselves run under nohup. EXPECT lets a
    // failing check go on to the line that puts the old handling back.
    const auto usual = std::signal(SIGHUP, SIG_DFL);
    EXPECT_THAT(run_on_cable(hangup), ends_saying(1, "Program interrupted"));
    std::signal(SIGHUP, SIG_IGN);
    EXPECT_THAT(run_on_cable(hangup), ends_saying(0, "==> No errors"));
    std::signal(SIGHUP, usual);
}

TEST_F(executable, gives_back_all_the_memory_that_it_took) {
    const auto report = pcb.workspace::run("zoltpro", {"-i", "chain.wch", "-s", "A", "-z", "5"});
    EXPECT_THAT(report, ends_saying(0, "= [       0]\nMemory used: ["));
    EXPECT_FALSE(report.says("still allocated"));
}

TEST_F(executable, a_question_that_gets_no_answer_ends_the_run_and_keeps_the_file) {
    pcb.write("top.out", "kept");
    const auto zoltpro = build_directory() + "/bin/zoltpro -i chain.wch -s A";
    const auto questions = [](const run_result& result) {
        std::size_t count = 0;
        for (auto at = result.err.find("Overwrite or Exit"); at != std::string::npos;
             at = result.err.find("Overwrite or Exit", at + 1))
            ++count;
        return count;
    };
    // Neither input ever gives the answer o: yes repeats y, and /dev/zero has no line end. A
    // program that went on asking or reading would be killed after 20 seconds and not end with
    // status 1.
    for (const auto& endless :
         {"yes | timeout -s KILL 20 " + zoltpro, "timeout -s KILL 20 " + zoltpro + " </dev/zero"}) {
        const auto result = pcb.workspace::run("sh", {"-c", endless});
        EXPECT_EQ(result.status, 1) << endless;
        EXPECT_EQ(questions(result), 3) << endless;
    }
    // A signal while the question waits ends the run as it ends one at work.
    const auto stopped =
        pcb.workspace::run("sh", {"-c", "mkfifo answers; " + zoltpro +
                                            " <answers 2>err & exec 3>answers; "
                                            "for i in $(seq 400); do grep -q Overwrite err && break; sleep 0.05; done; "
                                            "kill -TERM $!; wait $!; status=$?; cat err >&2; exit $status"});
    // The shell holds the writing end of the pipe open, so the program waits for an answer and
    // does not meet the end of its input. The loop allows 400 times 0.05, or 20 seconds, for the
    // question to appear.
    EXPECT_THAT(stopped, ends_saying(1, "Warning: Program interrupted"));
    EXPECT_EQ(questions(stopped), 1);
    EXPECT_EQ(pcb.read("top.out"), "kept");
}

TEST_F(executable, says_when_its_messages_are_lost_and_keeps_the_status_that_its_files_have) {
    // Writes to /dev/full fail for want of space, so standard output is lost while standard error
    // and the folder still work.
    const auto full = pcb.workspace::run("sh", {"-c", build_directory() + "/bin/zoltpro -ci chain.wch >/dev/full"});
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.err, "The messages of this run could not all be written to standard output.\n");
    EXPECT_TRUE(pcb.has("top.cjf"));
}

TEST_F(executable, two_runs_at_once_leave_the_whole_report_of_one_in_their_results_file) {
    constexpr int vectors = 6000; // so that the two function tests overlap
    std::string open_pins, fields;
    for (const char pin : pins_of(845))
        open_pins += pin == 'p' ? 'N' : 'X';
    for (int vector = 1; vector <= vectors; ++vector)
        fields += support::format("V%04d ", vector) + open_pins + "*\n";
    pcb.write("top.jed", jedec_text(845, wanted, fields));
    pcb.write("chain.wch", "zolt845 s 6 top.jed /;\n");

    const auto zoltpro = "yes o | " + build_directory() + "/bin/zoltpro -i chain.wch -s A";
    const auto both = pcb.workspace::run(
        "sh", {"-c", "(" + zoltpro + " >one; echo $? >>statuses) & (" + zoltpro + " >two; echo $? >>statuses) & wait"});
    // The bare wait returns 0 whatever the two runs did, so this checks the shell alone; the runs
    // are judged by the statuses file.
    ASSERT_EQ(both.status, 0) << both.output();
    EXPECT_EQ(pcb.read("statuses"), "0\n0\n") << pcb.read("one") << pcb.read("two");

    // One run's report, from its head to its summary, with every vector once and in order.
    const auto report = pcb.read("top.out");
    const auto count = [&](std::string_view text) {
        std::size_t found = 0;
        for (auto at = report.find(text); at != std::string::npos; at = report.find(text, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("* Functional Verification using vectors in [top.jed]"), 1U);
    EXPECT_EQ(count("\n* Vector verification errors:    0"), 1U);
    // Each search starts where the last vector was found, so the numbers must follow in order, and
    // a missing one ends the loop with npos. A vector that stood twice would pass here but not the
    // count of "]: " below.
    std::size_t at = 0;
    for (int vector = 1; vector <= vectors && at != std::string::npos; ++vector)
        at = report.find(support::format("\n[%7d]: ", vector), at);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(count("]: "), static_cast<std::size_t>(vectors));
    EXPECT_THAT(report, testing::EndsWith("Error count:      0   Warning count:      0\n"));
}

TEST(keyboard, esc_stops_a_run_and_a_cursor_key_does_not) {
    // An ESC counts unless it opens a key sequence. In the third text the cursor key is passed
    // over and the ESC after it counts; in the fourth the first ESC is followed by another ESC,
    // not by [ or O.
    for (const char* typed : {"\033", "o\n\033x", "\033[A\033", "\033\033[A"})
        EXPECT_TRUE(jtag::holds_escape_key(typed)) << testing::PrintToString(typed);
    for (const char* typed : {"", "o\n", "\033[A\033[6~", "\033OP"})
        EXPECT_FALSE(jtag::holds_escape_key(typed)) << testing::PrintToString(typed);
}

TEST_F(executable, finds_the_shipped_part_files_by_itself) {
    std::filesystem::remove("zoltpro.stf");
    EXPECT_THAT(pcb.workspace::run("zoltpro", {"-ci", "chain.wch"}), succeeds());
    EXPECT_TRUE(pcb.has("top.cjf"));
}

TEST_F(executable, judges_its_command_line) {
    const std::tuple<std::vector<std::string>, int, std::string> cases[] = {
        // A run that did nothing, because its command line is incomplete or contradictory, has failed.
        {{}, 1, "Usage: zoltpro -i <scan file>"},
        {{"chain.wch"}, 1, "Usage"},
        {{"-z", "1"}, 1, "Usage"},
        {{"word", "-i", "chain.wch"}, 1, "Usage"},
        {{"-c", "-u", "-i", "chain.wch"}, 1, "Usage"},
        {{"-Iug", "chain.wch", "h"}, 1, "Usage"},
        {{"-q"}, 1, "zoltpro: [q] ?"},
        {{"-z"}, 1, "zoltpro: specify debug key"},
        {{"-g", "decimal"}, 1, "zoltpro: Invalid radix [decimal]"},
        {{"-s", ""}, 1, "zoltpro: Invalid SVF option []"},
        {{"-i"}, 1, "Error  : missing InputFile filename"},
        {{"-i", "none"}, 1, "Error  : (zoltpro) cannot open <none>"},
    };
    for (const auto& [arguments, status, text] : cases)
        EXPECT_THAT(pcb.workspace::run("zoltpro", arguments), ends_saying(status, text));
}

} // namespace
} // namespace zolt::test
