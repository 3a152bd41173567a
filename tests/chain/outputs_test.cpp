// Outputs whose names stand for something other than a regular file of the user's: a device, a pipe, or a file that
// another user put where the output goes.
#include "lib/files/input.hpp"
#include "lib/support/program.hpp"
#include "tests/support/workspace.hpp"

#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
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

// Every program in the order of the chain, each with an output named by `name`.
std::vector<std::string> commands_writing_to(const std::string& name) {
    return {"zoltpar counter -log " + name, "zoltpar counter -lis " + name, "zoltbpp -log " + name,
            "zoltexp -log " + name,         "zoltmin -log " + name,         "zolttpl2 -log " + name + " -zbs back.zbs",
            "zoltsimu -log " + name,        "zoltsimu -hst " + name,        "zoltjed counter -log " + name,
            "zoltbak counter -log " + name};
}

TEST_F(outputs, a_device_or_a_pipe_is_written_as_it_is_named_with_no_extension_added) {
    std::filesystem::create_symlink("/dev/null", "null"); // as /dev/null itself, but a wrong name lands in this folder
    for (const auto& command : commands_writing_to("null")) {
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
    EXPECT_NE(shell("zoltbpp -log pipe").status, support::exit_failure);
    std::string logged(4096, '\0');
    logged.resize(static_cast<std::size_t>(std::max(::read(reader, logged.data(), logged.size()), ssize_t{0})));
    ::close(reader);
    EXPECT_THAT(logged, HasSubstr("ZOLTBPP"));
    EXPECT_FALSE(folder.has("pipe.LOG"));
}

} // namespace
} // namespace zolt::chain
