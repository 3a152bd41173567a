#include "lib/support/heap.hpp"
#include "lib/support/reporter.hpp"
#include "tests/support/workspace.hpp"

#include <cstdlib>
#include <gmock/gmock.h>
#include <sstream>

namespace zolt::support {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

enum class message { two_lines = 100, about_signal = 150, absent = 151 };

/// What the calls below take; the files that they meet may say otherwise.
constexpr message_places places[] = {{100, ""}, {150, "sd"}, {151, ""}};
constexpr std::span<const message_places> places_of(message) {
    return places;
}

constexpr program_profile profile{"PROG", "PROG.MSG"};

class reporter_test : public ::testing::Test {
protected:
    reporter_test() {
        folder.write("home/dat/PROG.MSG", "100   First\r\n100 second\\t\\q\\\n150 Signal %s on pin %d.\n");
        ::setenv("VORTEN", "home", 1);
    }
    ~reporter_test() override { test::use_build_as_installation(); }

    test::workspace folder;
    std::ostringstream console;
};

TEST(placeholders, are_filled_in_order) {
    const auto fill = [](std::string_view pattern, std::initializer_list<message_argument> values) {
        return fill_placeholders(pattern, values);
    };
    EXPECT_EQ(fill("%3d|%12ld|%d", {7, 5, -40000}), "  7|           5|-40000");
    // A field widens for a number that does not fit: no message shows a number other than its own.
    EXPECT_EQ(fill("%2d|%1d|%3ld|%2d", {123, 40000, -1234, 99}), "123|40000|-1234|99");
    EXPECT_EQ(fill("%9s %% %c %s%", {"%d", "x"}), "%d % c x");
    EXPECT_EQ(fill("%s and %d", {std::string(5000, 'n')}), std::string(5000, 'n') + " and ");
}

TEST_F(reporter_test, a_run_reads_from_banner_to_summary) {
    reporter log(profile, console);
    EXPECT_TRUE(log.guard([&] {
        log.open_log("run.log");
        for (int i = 0; i < 61; ++i)
            log.progress_dot();
        log.warning(message::about_signal, "Q", 3);
        EXPECT_EQ(log.exit_status(), 2);
        EXPECT_THROW(log.abandon(message::two_lines), step_abandoned);
        log.warning(message::about_signal, "R", 4);
    }));
    log.finish("a.tre");

    EXPECT_EQ(log.exit_status(), 1);
    EXPECT_EQ(console.str(), "");
    const auto text = folder.read("run.log");
    EXPECT_THAT(text, StartsWith("VORTEN 2.1 R9 PROG (1-24-95)\n"));
    EXPECT_THAT(text, HasSubstr("\n\n" + std::string(60, '.') + "\n.\nSignal Q on pin 3.\nFirst\n second\tq\n"));
    EXPECT_THAT(text, EndsWith(" bytes.\n\n %%  PROG  %% File Processing Terminated.  File: a.tre.\n"
                               " %%  PROG  %% ERROR count: 1  WARNING count: 2\n"));
}

TEST_F(reporter_test, a_system_error_stops_the_run_and_is_never_reported_as_success) {
    struct {
        std::function<void(reporter&)> work;
        const char* says;
        int errors;
    } cases[] = {
        {[](reporter& log) { log.print(message::absent); },
         "Z5  Input Message File Read Error. Message number is 151\n", 0},
        {[](reporter& log) { log.open_log("no/folder"); }, "Z1  Cannot open the output message file no/folder.\n", 2},
        {[](reporter&) { throw std::bad_alloc(); }, "Z6  OUT OF MEMORY.", 1},
        {[](reporter&) { ::operator delete(::operator new (std::size_t{1} << 60)); }, "Z7", 1},
        {[](reporter&) { std::ignore = std::vector<int>().at(0); }, "Z9", 2},
    };
    for (const auto& c : cases) {
        console.str("");
        reporter log(profile, console);
        EXPECT_FALSE(log.guard([&] { c.work(log); }));
        log.finish("a.tre");
        EXPECT_THAT(console.str(), HasSubstr(c.says));
        EXPECT_THAT(console.str(), HasSubstr("Terminated"));
        EXPECT_EQ(log.error_count(), c.errors) << c.says;
        EXPECT_EQ(log.exit_status(), 1);
    }
}

TEST_F(reporter_test, a_log_that_cannot_be_written_fails_the_run) {
    reporter log(profile, console);
    log.open_log("/dev/full");
    log.finish("a.tre");
    EXPECT_THAT(console.str(), HasSubstr("Z2"));
    EXPECT_EQ(log.exit_status(), 1);
}

TEST_F(reporter_test, data_files_are_found_as_the_profile_says) {
    folder.write("prog.msg", "100 Nearby");
    EXPECT_EQ(read_data_file("PROG.MSG", data_search::everywhere), "100 Nearby");
    ::setenv("VORTEN", "home/", 1);
    EXPECT_THAT(require_data_file("PROG.MSG"), HasSubstr("First"));
    ::unsetenv("VORTEN");
    EXPECT_EQ(require_data_file("PROG.MSG"), "100 Nearby");

    EXPECT_THROW(reporter({"PROG", "NONE.MSG"}, console), missing_data_file);
    reporter log({.name = "PROG", .message_file = "NONE.MSG", .when_missing = missing_message_file::reported_in_log},
                 console);
    EXPECT_FALSE(log.guard([&] { log.open_log(); }));
    EXPECT_THAT(console.str(), EndsWith("\n\n|> SYSTEM ERROR Z3  Cannot open the input message file NONE.MSG.\n"));
}

// A mismatch in a call that names its message does not compile; what is left to the run is a number worked out.
static_assert(has_places(places, 150, "sd") && !has_places(places, 150, "ds") && !has_places(places, 150, "s"));
static_assert(!has_places(places, 101, "") && has_places(std::array{message_places{7, "??"}}, 7, "ds"));

TEST_F(reporter_test, a_message_worked_out_or_held_is_checked_before_it_is_issued) {
    reporter log(profile, console);
    log.open_log();
    log.warning(chosen(message::two_lines, 50), "Q", 3);
    const held_message later(message::two_lines);
    EXPECT_EQ(later, held_message(message::two_lines));
    log.issue(severity::warning, later);
    EXPECT_THAT(console.str(), EndsWith("Signal Q on pin 3.\nFirst\n second\tq\n"));
    EXPECT_EQ(log.warning_count(), 2);
    EXPECT_DEATH(log.warning(chosen(message::two_lines, 50), "Q"), "no text or other places");
    EXPECT_DEATH(log.note(chosen(message::two_lines, 1)), "no text or other places");
}

TEST(heap, standard_containers_are_accounted_for) {
    constexpr std::size_t size = 8 << 20;
    const auto before = heap_figures();
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(std::vector<char>(size).size(), size);
    const auto after = heap_figures();
    EXPECT_EQ(after.held, before.held);
    EXPECT_GE(after.peak, before.held + size);
    EXPECT_LT(after.peak, before.peak + 2 * size);
    EXPECT_GE(after.requested, before.requested + 2 * size);
}

} // namespace
} // namespace zolt::support
