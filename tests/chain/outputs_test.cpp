// Outputs whose names stand for something other than a regular file of the user's: a device, a pipe, or a file that
// another user put where the output goes; and the inputs that a program names itself, where another user may have
// put a pipe.
#include "lib/files/input.hpp"
#include "lib/support/program.hpp"
#include "tests/support/workspace.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace zolt::chain {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class outputs : public testing::Test {
protected:
    outputs() {
        for (const std::string name : {"counter.zbs", "counter.plc", "counter.jed"})
            folder.write(name, files::read_file(test::source_directory() + "/examples/" + name).value());
    }

    test::run_result shell(const std::string& commands) const {
        return folder.run("sh", {"-c", "PATH=$VORTEN/bin:$PATH; " + commands});
    }

    test::workspace folder;
};

struct writing {
    std::string preparation; ///< makes the inputs
    std::string command;     ///< an output of which is named by `{}`
};

const std::string expanded = "zoltpar counter; zoltbpp; zoltexp";

/// Every program, with each output that is opened in place.
const writing writings[] = {
    {":", "zoltpar counter -log {}"},
    {"zoltpar counter", "zoltbpp -log {}"},
    {"zoltpar counter; zoltbpp", "zoltexp -log {}"},
    {expanded, "zoltmin -log {}"},
    {"zoltpar counter", "zolttpl2 -log {} -zbs back.zbs"},
    {expanded + "; zoltmin", "zoltsimu -log {}"},
    {":", "zoltjed counter -log {}"},
    {":", "zoltbak counter -log {}"},
};

/// Every other output that an option names, which is staged and renamed into place unless it is a device or a pipe.
const writing replacements[] = {
    {":", "zoltpar counter -lis {}"},
    {":", "zoltpar counter -tre {}"},
    {"zoltpar counter", "zoltbpp -tre {}"},
    {"zoltpar counter; zoltbpp", "zoltexp -tre {}"},
    {expanded, "zoltmin -otre {}"},
    {expanded + "; zoltmin", "zoltmin -tre2pla -opla {}"},
    {expanded + "; zoltmin", "zoltmin -tre2pla -pla {}"},
    {expanded + "; zoltmin; zoltmin -tre2pla", "zoltmin -pla2tre -tre {}"},
    {"zoltpar counter", "zolttpl2 -zbs {}"},
    {expanded + "; zoltmin", "zoltsimu -hst {}"},
    {expanded + "; zoltmin", "zoltsimu -plc counter.plc -jdc {}"},
    {":", "zoltjed counter -zb2 {}"},
    {":", "zoltjed counter -jdm {}"},
    {":", "zoltbak -in counter -pbk {}"},
    {":", "zoltbak -in counter -udo {}"},
    {":", "zoltbak -in counter -udn {}"},
};

std::string naming(const writing& each, const std::string& name) {
    auto command = each.command;
    return command.replace(command.find("{}"), 2, name);
}

TEST_F(outputs, a_device_or_a_pipe_is_written_as_it_is_named_with_no_extension_added) {
    std::filesystem::create_symlink("/dev/null", "null"); // as /dev/null itself, but a wrong name lands in this folder
    std::vector<writing> all(std::begin(writings), std::end(writings));
    all.insert(all.end(), std::begin(replacements), std::end(replacements));
    for (const auto& each : all) {
        const auto command = naming(each, "null");
        ASSERT_EQ(shell(each.preparation).status, 0) << each.preparation;
        const auto run = shell(command);
        EXPECT_NE(run.status, support::exit_failure) << command << "\n" << run.output();
        for (const auto& name : folder.listing()) {
            EXPECT_THAT(name, Not(StartsWith("null."))) << command;
            if (name.starts_with("null."))
                std::filesystem::remove(name);
        }
    }

    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK); // so that opening it to write does not wait
    ASSERT_GE(reader, 0);
    ASSERT_EQ(shell("zoltpar counter").status, 0);
    EXPECT_NE(shell("zoltbpp -log pipe").status, support::exit_failure);
    std::string logged(4096, '\0');
    logged.resize(static_cast<std::size_t>(std::max(::read(reader, logged.data(), logged.size()), ssize_t{0})));
    ::close(reader);
    EXPECT_THAT(logged, HasSubstr("ZOLTBPP"));
    EXPECT_FALSE(folder.has("pipe.LOG"));
}

TEST_F(outputs, that_another_user_put_in_a_folder_like_tmp_are_opened_in_place_by_no_program) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t other = 54321;
    ASSERT_EQ(::chmod(".", 01777), 0);
    for (const bool pipe : {false, true}) {
        for (const auto& each : writings) {
            const auto command = naming(each, "theirs.log");
            SCOPED_TRACE(command + (pipe ? ", a pipe" : ", a file"));
            ASSERT_EQ(shell(each.preparation).status, 0) << each.preparation;
            if (pipe)
                ASSERT_EQ(::mkfifo("theirs.log", 0666), 0);
            else
                folder.write("theirs.log", "theirs");
            ASSERT_EQ(::chmod("theirs.log", 0666) + ::chown("theirs.log", other, static_cast<gid_t>(-1)), 0);

            const auto run = shell("timeout 20 " + command); // a pipe that is opened waits for a reader
            EXPECT_EQ(run.status, support::exit_failure) << run.output();
            const auto said = std::regex_replace(run.output(), std::regex("\\s+"), " "); // zoltjed wraps its lines
            EXPECT_THAT(said, HasSubstr("theirs.log is another user's file"));
            struct stat left {};
            ASSERT_EQ(::stat("theirs.log", &left), 0) << "deleted";
            EXPECT_EQ(left.st_uid, other);
            EXPECT_EQ(S_ISFIFO(left.st_mode), pipe);
            if (!pipe) {
                EXPECT_EQ(folder.read("theirs.log"), "theirs");
            }
            std::filesystem::remove("theirs.log");
        }
    }
}

TEST_F(outputs, that_are_renamed_into_place_replace_another_users_file_as_the_sticky_bit_allows_but_no_pipe) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t other = 54321;
    ASSERT_EQ(::chmod(".", 01777), 0);
    for (const bool pipe : {false, true}) {
        for (const auto& each : replacements) {
            const auto command = naming(each, "theirs.x");
            SCOPED_TRACE(command + (pipe ? ", a pipe" : ", a file"));
            ASSERT_EQ(shell(each.preparation).status, 0) << each.preparation;
            if (pipe)
                ASSERT_EQ(::mkfifo("theirs.x", 0666), 0);
            else
                folder.write("theirs.x", "theirs");
            ASSERT_EQ(::chmod("theirs.x", 0666) + ::chown("theirs.x", other, static_cast<gid_t>(-1)), 0);

            // The superuser may replace the file, which a rename writes nothing into; a pipe is written in place.
            constexpr int timed_out = 124;
            const auto run = shell("timeout 20 " + command);
            struct stat left {};
            ASSERT_EQ(::stat("theirs.x", &left), 0) << "deleted";
            if (pipe) { // a warning where the program can do without that output, else an error
                EXPECT_NE(run.status, timed_out) << run.output();
                const auto said = std::regex_replace(run.output(), std::regex("\\s+"), " "); // zoltjed wraps its lines
                EXPECT_THAT(said, HasSubstr("theirs.x is another user's file"));
                EXPECT_TRUE(S_ISFIFO(left.st_mode));
                EXPECT_EQ(left.st_uid, other);
            } else {
                EXPECT_NE(run.status, support::exit_failure) << run.output();
                EXPECT_EQ(left.st_uid, 0U);
                EXPECT_NE(folder.read("theirs.x"), "theirs");
            }
            std::filesystem::remove("theirs.x");
        }
    }
}

/// An input that the program names after the design, with what makes the run reach it and leaves no file there.
struct own_input {
    std::string preparation;
    std::string command;
    std::string name;
};

TEST_F(outputs, an_input_that_a_program_names_itself_is_no_pipe_that_another_user_put_there) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t other = 54321;
    ASSERT_EQ(::chmod(".", 01777), 0);
    const std::string minimised = expanded + "; zoltmin";
    const own_input inputs[] = {
        {minimised, "zoltsimu", "counter.M2S"},
        {minimised + "; rm counter.jed", "zoltsimu -plc counter.plc", "counter.jed"},
        {minimised, "zoltsimu -s", "counter.TRE"},
        {":", "zoltbak counter", "counter.tnc"},
        {"mv counter.plc placed.plc", "zoltbak counter", "counter.plc"},
        // The default tree, and zoltmin's default PLA file and the tree that stands in for it.
        {"rm -f VORTEN2.TRE", "zoltbpp", "VORTEN2.TRE"},
        {":", "zoltexp", "VORTEN2.TRE"},
        {":", "zoltmin", "VORTEN2.TRE"},
        {":", "zoltmin -tre2pla", "VORTEN2.TRE"},
        {":", "zolttpl2", "VORTEN2.TRE"},
        {":", "zoltsimu", "VORTEN2.TRE"},
        {":", "zoltmin -pla2tre", "vorten2.pla"},
        {":", "zoltmin -pla2tre", "vorten2.aux"},
    };
    for (const auto& each : inputs) {
        SCOPED_TRACE(each.command + " reading " + each.name);
        ASSERT_EQ(shell(each.preparation).status, 0) << each.preparation;
        ASSERT_EQ(::mkfifo(each.name.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(each.name.c_str(), 0666) + ::chown(each.name.c_str(), other, static_cast<gid_t>(-1)), 0);
        const auto source = folder.read("counter.zbs");

        const auto run = shell("timeout -s KILL 20 " + each.command); // a pipe that nobody writes holds a read for ever
        EXPECT_EQ(run.status, support::exit_failure) << run.output();
        const auto said = std::regex_replace(run.output(), std::regex("\\s+"), " "); // zoltbpp wraps its lines
        EXPECT_THAT(said, HasSubstr(each.name + " is another user's pipe in a folder that everyone may write"));
        EXPECT_THAT(said, Not(HasSubstr("damaged"))) << "nothing was read that could be";
        EXPECT_TRUE(std::filesystem::is_fifo(each.name));
        EXPECT_EQ(folder.read("counter.zbs"), source);
        std::filesystem::remove(each.name);
        if (folder.has("placed.plc"))
            std::filesystem::rename("placed.plc", "counter.plc");
    }

    // A data file that is looked for in the current folder, where VORTEN is not set, is then missing.
    ASSERT_EQ(shell("cp $VORTEN/dat/ZOLTBAK.MSG .").status, 0);
    ASSERT_EQ(::mkfifo("parse.msg", 0666), 0);
    ASSERT_EQ(::chmod("parse.msg", 0666) + ::chown("parse.msg", other, static_cast<gid_t>(-1)), 0);
    const auto without_installation = shell("timeout -s KILL 20 env -u VORTEN zoltbak counter");
    EXPECT_EQ(without_installation.status, support::exit_failure) << without_installation.output();
    EXPECT_THAT(without_installation.output(), HasSubstr("B180  The device table parse.msg"));
    std::filesystem::remove("parse.msg");
    std::filesystem::remove("ZOLTBAK.MSG");

    // One that the user names is read as it stands, once its writer comes.
    ASSERT_EQ(::mkfifo("theirs.plc", 0666), 0);
    ASSERT_EQ(::chmod("theirs.plc", 0666) + ::chown("theirs.plc", other, static_cast<gid_t>(-1)), 0);
    const auto run = shell("timeout -s KILL 20 zoltbak counter -plc theirs.plc & cat counter.plc >theirs.plc; wait $!");
    EXPECT_EQ(run.status, 0) << run.output();
    EXPECT_THAT(folder.read("counter.zbs"), HasSubstr("PIN 13 CLK"));
}

TEST_F(outputs, that_fail_after_the_log_has_ended_leave_a_log_that_ends_with_the_failure) {
    // A device is written when its result is put in place, after the log has ended: its failure then takes the place
    // of the summary that the log had ahead of it.
    for (const auto& each : replacements) {
        const auto command = naming(each, "/dev/full") + " -log run.log";
        ASSERT_EQ(shell(each.preparation).status, 0) << each.preparation;
        const auto run = shell(command);
        if (run.status != support::exit_failure)
            continue; // an output that the run can do without
        const auto logged = files::read_file("run.log").value_or("");
        EXPECT_THAT(logged, Not(testing::ContainsRegex("[Ss]uccessfully"))) << command << "\n" << logged;
        EXPECT_THAT(logged, testing::ContainsRegex("[Tt]erminated")) << command << "\n" << logged;
        EXPECT_THAT(logged, HasSubstr("/dev/full")) << command;
        std::filesystem::remove("run.log");
    }
}

TEST_F(outputs, that_take_nothing_are_named_for_that_and_not_for_another_failure) {
    folder.write("board.wch", "'counter' zolt845 e 6 counter.jed / -f /dev/full;\n"); // e writes to its results
    folder.write("answers", "o\no\no\no\n");
    const struct {
        std::string command, says, wrong;
    } cases[] = {
        {"zoltjed counter -zb2 /dev/full", "The output /dev/full cannot be written", "cannot be opened"},
        {"zoltpar counter -tre /dev/full", "cannot write /dev/full", "still holds an earlier design"},
        {"zoltpro -i board.wch -s A <answers", "cannot write </dev/full>", "cannot open"},
        {"rm -f counter.out; zoltpro -i counter.wch -s A -o /dev/full <answers", "cannot write </dev/full>",
         "cannot open"},
    };
    folder.write("counter.wch", "'counter' zolt845 p 6 counter.jed / ;\n");
    for (const auto& [command, says, wrong] : cases) {
        const auto run = shell(command);
        const auto said = std::regex_replace(run.output(), std::regex("\\s+"), " "); // zoltjed wraps its lines
        EXPECT_EQ(run.status, support::exit_failure) << command << "\n" << run.output();
        EXPECT_THAT(said, HasSubstr(says)) << command;
        EXPECT_THAT(said, Not(HasSubstr(wrong))) << command;
    }
}

TEST_F(outputs, a_listing_renamed_over_a_third_users_file_in_a_sticky_folder_is_refused_as_theirs) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    constexpr uid_t runner = 54322;
    constexpr uid_t third = 54321;
    const test::shared_installation installed({"zoltpar"});
    ASSERT_EQ(::chmod(".", 01777), 0);
    folder.write("c.zbs", files::read_file("counter.zbs").value());
    folder.write("c.lis", "theirs");
    ASSERT_EQ(::chmod("c.lis", 0666) + ::chown("c.lis", third, third), 0);
    const auto run = folder.run("setpriv",
                                {"--reuid=" + std::to_string(runner), "--regid=" + std::to_string(runner),
                                 "--clear-groups", "--", installed.program("zoltpar"), "c"},
                                {.environment = {{"VORTEN", installed.path()}}});
    EXPECT_EQ(run.status, support::exit_failure) << run.output();
    EXPECT_THAT(run.output(), HasSubstr("c.lis is another user's file"));
    EXPECT_THAT(run.output(), Not(HasSubstr("could not be written to its end")));
    EXPECT_EQ(folder.read("c.lis"), "theirs");
}

} // namespace
} // namespace zolt::chain
