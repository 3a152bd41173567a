// Runs stopped by Ctrl-C, SIGTERM, SIGHUP or another signal that would end them: what they leave, and that the shell
// learns of the signal. Each program is held at a known point by an input or output that is a named pipe, which it
// waits on until the signal comes.
#include "tests/support/workspace.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zolt::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

struct start_options {
    std::optional<uid_t> user; ///< the user to run as, which only the superuser can ask
    /// Where the program and VORTEN are taken from, if not from the build: a user other than the build's must have one.
    const shared_installation* installed = nullptr;
    std::string errors;    ///< the file that standard error goes to; by default it is thrown away, as the rest
    int output = -1;       ///< the descriptor that standard output goes to
    int error_output = -1; ///< the descriptor that standard error goes to, in place of `errors`
};

/// A program, started in the current folder with its output thrown away.
class background_run {
public:
    background_run(const std::string& program, const std::vector<std::string>& arguments,
                   const start_options& options = {}) {
        const auto executable =
            options.installed ? options.installed->program(program) : build_directory() + "/bin/" + program;
        std::vector<char*> words{const_cast<char*>(executable.c_str())};
        for (const auto& argument : arguments)
            words.push_back(const_cast<char*>(argument.c_str()));
        words.push_back(nullptr);
        child_ = ::fork();
        if (child_ == 0) {
            const rlimit no_core{0, 0}; // Ctrl-\ and others dump one
            ::setrlimit(RLIMIT_CORE, &no_core);
            const int nowhere = ::open("/dev/null", O_RDWR);
            for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                ::dup2(nowhere, stream);
            if (options.output >= 0)
                ::dup2(options.output, STDOUT_FILENO);
            if (options.error_output >= 0)
                ::dup2(options.error_output, STDERR_FILENO);
            if (!options.errors.empty())
                ::dup2(::open(options.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDERR_FILENO);
            if (options.installed)
                ::setenv("VORTEN", options.installed->path().c_str(), 1);
            if (options.user && (::setgid(*options.user) != 0 || ::setuid(*options.user) != 0))
                ::_exit(126);
            ::execv(executable.c_str(), words.data());
            ::_exit(127);
        }
    }
    background_run(const background_run&) = delete;
    background_run& operator=(const background_run&) = delete;
    ~background_run() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }

    pid_t process() const { return child_; }

    /// The signal that ended the program, or nothing when it ended by itself, with `exit_status`. SIGKILL when it
    /// would not stop.
    std::optional<int> stop_with(int signal) {
        ::kill(child_, signal);
        int status = 0;
        for (int wait = 0; wait < 2000 && ::waitpid(child_, &status, WNOHANG) == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::kill(child_, SIGKILL) == 0) // still there: reap it before asking how it ended
            ::waitpid(child_, &status, 0);
        child_ = -1;
        exit_status_ = WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
        return WIFSIGNALED(status) ? std::optional(WTERMSIG(status)) : std::nullopt;
    }

    std::optional<int> exit_status() const { return exit_status_; }

private:
    pid_t child_ = -1;
    std::optional<int> exit_status_;
};

constexpr auto patience = std::chrono::seconds(60);

/// Waits until the program has opened the named pipe `input` and waits for its first byte, which never comes while
/// the result lives.
class held_input {
public:
    explicit held_input(const std::string& path) {
        for (const auto give_up = std::chrono::steady_clock::now() + patience;
             std::chrono::steady_clock::now() < give_up; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
            end_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); // refused until there is a reader
            if (end_ >= 0)
                return;
        }
        throw std::runtime_error("nobody came to read " + path);
    }
    held_input(const held_input&) = delete;
    held_input& operator=(const held_input&) = delete;
    ~held_input() { ::close(end_); }

private:
    int end_ = -1;
};

std::vector<std::string> temporaries(const workspace& folder) {
    std::vector<std::string> found;
    for (const auto& name : folder.listing())
        if (name.ends_with(".tmp"))
            found.push_back(name);
    return found;
}

void wait_for_a_temporary(const workspace& folder) {
    for (const auto give_up = std::chrono::steady_clock::now() + patience; temporaries(folder).empty();
         std::this_thread::sleep_for(std::chrono::milliseconds(5)))
        if (std::chrono::steady_clock::now() > give_up)
            throw std::runtime_error("no temporary was made");
}

TEST(stopped_run, the_compiler_leaves_a_tree_that_says_error_and_the_earlier_listing) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU}) {
        SCOPED_TRACE(signal);
        const workspace folder;
        folder.write("VORTEN2.TRE", "an older design");
        folder.write("t.lis", "the listing of an earlier run"); // the run has begun its listing when the source waits
        ASSERT_EQ(::mkfifo("t.zbs", 0600), 0);
        background_run compiler("zoltpar", {"t"});
        std::optional<int> ended_by;
        {
            const held_input source("t.zbs");
            ended_by = compiler.stop_with(signal);
        }
        EXPECT_EQ(ended_by, signal);
        EXPECT_EQ(folder.read("VORTEN2.TRE"), "ERROR\n");
        EXPECT_EQ(folder.read("t.lis"), "the listing of an earlier run");
        EXPECT_THAT(temporaries(folder), IsEmpty());
    }
}

/// A source that is a pipe, beside an older tree that `user` may not write, in a folder that `user` owns but cannot
/// write either: the compiler run as `user` waits for its source, and cannot mark the tree when it is stopped.
void leave_a_tree_that_nobody_may_mark(const workspace& folder, uid_t user) {
    folder.write("VORTEN2.TRE", "an older design");
    ASSERT_EQ(::mkfifo("t.zbs", 0666), 0);
    ASSERT_EQ(::chmod("t.zbs", 0666) + ::chmod("VORTEN2.TRE", 0444), 0);
    ASSERT_EQ(::chown(".", user, user) + ::chown("VORTEN2.TRE", user, user), 0);
    ASSERT_EQ(::chmod(".", 0555), 0);
}

TEST(stopped_run, the_compiler_says_so_when_it_cannot_mark_the_tree) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the superuser writes any file, so the run is made as another user";
    constexpr uid_t nobody = 65534;
    const workspace folder;
    ASSERT_NO_FATAL_FAILURE(leave_a_tree_that_nobody_may_mark(folder, nobody));
    const auto errors = "../" + fs::current_path().filename().string() + ".err"; // where the run cannot write
    const shared_installation installed({"zoltpar"});
    background_run compiler("zoltpar", {"t"}, {.user = nobody, .installed = &installed, .errors = folder.path(errors)});
    std::optional<int> ended_by;
    {
        const held_input source("t.zbs");
        ended_by = compiler.stop_with(SIGTERM);
    }
    ::chmod(".", 0755);
    EXPECT_EQ(ended_by, SIGTERM);
    EXPECT_EQ(folder.read("VORTEN2.TRE"), "an older design");
    EXPECT_THAT(folder.read(errors), testing::HasSubstr("VORTEN2.TRE still holds an earlier design"));
    fs::remove(folder.path(errors));
}

TEST(stopped_run, the_compiler_does_not_wait_for_the_reader_of_a_tree_that_is_a_pipe) {
    const workspace folder;
    ASSERT_EQ(::mkfifo("t.zbs", 0600) + ::mkfifo("piped.TRE", 0600), 0);
    background_run compiler("zoltpar", {"t", "-tre", "piped"});
    std::optional<int> ended_by;
    {
        const held_input source("t.zbs");
        ended_by = compiler.stop_with(SIGTERM);
    }
    EXPECT_EQ(ended_by, SIGTERM);
    EXPECT_TRUE(fs::is_fifo("piped.TRE"));
}

TEST(stopped_run, the_simulator_deletes_its_listings_and_copy_also_of_an_earlier_run) {
    const workspace folder;
    for (const auto* name : {"counter.zbs", "counter.plc", "counter.jed"})
        fs::copy_file(source_directory() + "/examples/" + name, name);
    folder.must_run("zoltpar", {"counter"});
    folder.must_run("zoltbpp");
    folder.must_run("zoltmin", {"-tre2tre"});
    folder.must_run("zoltsimu", {"-plc", "counter.plc"});
    fs::rename("counter.plc", "placed.plc");
    const std::vector<std::string> outputs{"counter.HST", "counter.JDC", "counter.TRF", "counter.TRV"};
    for (const int signal : {SIGTERM, SIGQUIT, SIGUSR2}) {
        SCOPED_TRACE(signal);
        fs::remove("counter.plc");
        fs::copy_file("placed.plc", "counter.plc");
        folder.must_run("zoltsimu", {"-plc", "counter.plc"});
        for (const auto& name : outputs)
            ASSERT_TRUE(folder.has(name)) << name;

        fs::remove("counter.plc");
        ASSERT_EQ(::mkfifo("counter.plc", 0600), 0);
        background_run simulator("zoltsimu", {"-plc", "counter.plc"});
        std::optional<int> ended_by;
        {
            const held_input placement("counter.plc");
            ended_by = simulator.stop_with(signal);
        }
        EXPECT_EQ(ended_by, signal);
        for (const auto& name : outputs)
            EXPECT_FALSE(folder.has(name)) << name;
        EXPECT_THAT(temporaries(folder), IsEmpty());
    }
}

/// A pipe that is full before the program starts, so that the program waits at its first write to standard output,
/// which for a run of few messages is the last thing it does.
class full_pipe {
public:
    full_pipe() {
        if (::pipe2(ends_, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        const int flags = ::fcntl(ends_[1], F_GETFL);
        ::fcntl(ends_[1], F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (::write(ends_[1], block.data(), block.size()) > 0) {
        }
        ::fcntl(ends_[1], F_SETFL, flags); // the program's standard output must block
    }
    full_pipe(const full_pipe&) = delete;
    full_pipe& operator=(const full_pipe&) = delete;
    ~full_pipe() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }

    int input() const { return ends_[1]; }

private:
    int ends_[2] = {-1, -1};
};

/// Until a thread of the process sits in the system call whose line in /proc begins with `call`, twice in a row a
/// little apart, so that it is not only passing through. The run may have a thread of its own for a deep stack.
void wait_for_a_call(pid_t process, const std::string& call) {
    const auto in_it = [&] {
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
            std::ifstream line_of(task.path() / "syscall");
            std::string line;
            if (std::getline(line_of, line) && line.starts_with(call))
                return true;
        }
        return false;
    };
    bool seen = false;
    for (const auto give_up = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < give_up;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        const bool now = in_it();
        if (now && seen)
            return;
        seen = now;
    }
    throw std::runtime_error("the program did not come to the call " + call);
}

/// Until the process waits in a write to its standard output.
void wait_for_a_write_to_standard_output(pid_t process) {
    wait_for_a_call(process, std::to_string(SYS_write) + " 0x1 ");
}

/// What a run of `program` as it stands in the folder leaves in the files `results`, and its status; then the same
/// run, with its messages held up by a full pipe when all else is done and a stop coming then. Its results are whole,
/// so its status must be its own and its files the same.
void stop_while_the_last_messages_wait(const workspace& folder, const std::string& program,
                                       const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& results) {
    SCOPED_TRACE(program);
    const auto unstopped = folder.run(program, arguments);
    std::vector<std::string> expected;
    for (const auto& name : results) {
        expected.push_back(folder.read(name));
        fs::remove(name);
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const full_pipe messages;
        background_run run(program, arguments, {.output = messages.input()});
        wait_for_a_write_to_standard_output(run.process());
        EXPECT_EQ(run.stop_with(signal), std::nullopt);
        EXPECT_EQ(run.exit_status(), unstopped.status);
        for (std::size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(folder.read(results[i]), expected[i]) << results[i];
        EXPECT_THAT(temporaries(folder), IsEmpty());
    }
}

TEST(stopped_run, a_stop_while_the_last_messages_wait_for_a_full_pipe_leaves_the_run_its_status) {
    const workspace folder;
    for (const auto* name : {"counter.zbs", "counter.plc", "counter.jed"})
        fs::copy_file(source_directory() + "/examples/" + name, name);
    stop_while_the_last_messages_wait(folder, "zoltpar", {"counter"}, {"VORTEN2.TRE", "counter.lis"});
    folder.must_run("zoltbpp");
    folder.must_run("zoltmin", {"-tre2tre"});
    stop_while_the_last_messages_wait(folder, "zoltsimu", {"-plc", "counter.plc"},
                                      {"counter.HST", "counter.JDC", "counter.TRF", "counter.TRV"});
}

TEST(stopped_run, the_back_annotator_leaves_the_source_and_no_temporary) {
    const workspace folder;
    const std::string source = "CHIP a ZOLT510\r\nPIN ? A\r\nNODE 4 B\r\n";
    folder.write("a.zbs", source);
    folder.write("a.plc", "PIN 2 A\nNODE 5 B\n");
    ASSERT_EQ(::mkfifo("a.bak", 0600), 0); // the backup waits for a reader, after the new source is made
    background_run annotator("zoltbak", {"a"});
    wait_for_a_temporary(folder);
    EXPECT_EQ(annotator.stop_with(SIGHUP), SIGHUP);
    EXPECT_EQ(folder.read("a.zbs"), source);
    EXPECT_THAT(folder.listing(), ElementsAre("a.bak", "a.plc", "a.zbs"));
}

void copy_example(const std::string& name) {
    fs::copy_file(source_directory() + "/examples/" + name, name);
}

TEST(stopped_run, the_compiler_stopped_while_its_log_waits_for_a_pipe_leaves_error_and_the_earlier_listing) {
    const workspace folder;
    copy_example("counter.zbs");
    folder.write("VORTEN2.TRE", "an older design");
    folder.write("counter.lis", "an earlier listing");
    ASSERT_EQ(::mkfifo("x.log", 0600), 0);
    const int log = ::open("x.log", O_RDWR | O_NONBLOCK | O_CLOEXEC); // a reader that never reads: the pipe fills
    const std::string block(4096, 'x');
    while (::write(log, block.data(), block.size()) > 0) {
    }
    background_run compiler("zoltpar", {"counter", "-log", "x"});
    wait_for_a_call(compiler.process(), std::to_string(SYS_write) + " "); // standard output cannot hold it up
    EXPECT_EQ(compiler.stop_with(SIGTERM), SIGTERM);
    ::close(log);
    EXPECT_EQ(folder.read("VORTEN2.TRE"), "ERROR\n");
    EXPECT_EQ(folder.read("counter.lis"), "an earlier listing");
    EXPECT_THAT(temporaries(folder), IsEmpty());
}

TEST(stopped_run, the_compiler_stopped_while_it_opens_a_log_that_nobody_reads_marks_the_tree) {
    const workspace folder;
    copy_example("counter.zbs");
    folder.write("VORTEN2.TRE", "an older design");
    ASSERT_EQ(::mkfifo("p.log", 0600), 0);
    background_run compiler("zoltpar", {"counter", "-log", "p"});
    wait_for_a_call(compiler.process(), std::to_string(SYS_openat) + " ");
    EXPECT_EQ(compiler.stop_with(SIGINT), SIGINT);
    EXPECT_EQ(folder.read("VORTEN2.TRE"), "ERROR\n");
    EXPECT_THAT(temporaries(folder), IsEmpty());
}

TEST(stopped_run, the_compiler_that_cannot_mark_its_tree_stops_at_once_with_standard_error_full) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the superuser writes any file, so the run is made as another user";
    constexpr uid_t nobody = 65534;
    const workspace folder;
    ASSERT_NO_FATAL_FAILURE(leave_a_tree_that_nobody_may_mark(folder, nobody));
    const shared_installation installed({"zoltpar"});
    const full_pipe errors;
    background_run compiler("zoltpar", {"t"},
                            {.user = nobody, .installed = &installed, .error_output = errors.input()});
    std::optional<int> ended_by;
    {
        const held_input source("t.zbs");
        ended_by = compiler.stop_with(SIGTERM);
    }
    ::chmod(".", 0755);
    EXPECT_EQ(ended_by, SIGTERM); // and not SIGKILL, which ends a run that would not stop
    EXPECT_EQ(folder.read("VORTEN2.TRE"), "an older design");
}

} // namespace
} // namespace zolt::test
