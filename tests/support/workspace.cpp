/*
 * Makes temporary folders and runs programs in them, with their output held in memory. run()
 * forks; the child turns its pipe ends into its standard streams and goes on to become(), which
 * sets up input, environment and limits and then starts the program. The parent meanwhile reads
 * both pipes to their end in drain(), and only then collects the exit status. A workspace also
 * moves the whole process into its folder, so relative names in a test land there, and its
 * destructor moves back before it deletes the folder.
 */
#include "tests/support/workspace.hpp"

#include "lib/support/program.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zolt::test {
namespace {

namespace fs = std::filesystem;

// A pending alarm outlives exec, so a program that hangs dies of SIGALRM, which run() reports as
// 128 + 14 = 142.
constexpr unsigned seconds_before_kill = 300;
constexpr int status_of_failed_start = 127;
constexpr int status_of_signal = 128;

/// A pipe that collects one output stream of a child. Unlike a file it is not subject to a limit on file sizes.
struct capture {
    int ends[2] = {-1, -1};
    std::string text;

    capture() {
        if (::pipe(ends) != 0)
            throw std::runtime_error("no pipe");
    }
};

// Takes whichever stream has data, because a child that blocks on one full pipe would not get to
// close the other. The write ends are closed here first: read() reports the end only when no
// process holds one.
void drain(capture& out, capture& err) {
    capture* captures[] = {&out, &err};
    pollfd streams[] = {{out.ends[0], POLLIN, 0}, {err.ends[0], POLLIN, 0}};
    ::close(out.ends[1]);
    ::close(err.ends[1]);
    while (streams[0].fd >= 0 || streams[1].fd >= 0) {
        if (::poll(streams, 2, -1) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            // poll() leaves revents at 0 for a negative descriptor, so a stream that has ended is
            // passed over.
            if (streams[i].revents == 0)
                continue;
            char block[16384];
            const auto length = ::read(streams[i].fd, block, sizeof block);
            if (length > 0) {
                captures[i]->text.append(block, static_cast<std::size_t>(length));
            } else {
                ::close(streams[i].fd);
                streams[i].fd = -1;
            }
        }
    }
}

[[noreturn]] void become(const std::string& program, const std::vector<std::string>& arguments,
                         const run_options& options) {
    // A file in memory holds the whole input, so nobody has to feed a pipe. pwrite() leaves the
    // offset at 0, where the program starts to read.
    const int input = ::memfd_create("input", 0);
    if (::pwrite(input, options.input.data(), options.input.size(), 0) < 0)
        ::_exit(status_of_failed_start);
    ::dup2(input, STDIN_FILENO);

    ::setenv("ASAN_OPTIONS", "exitcode=99", 1);
    ::setenv("UBSAN_OPTIONS", "exitcode=99:print_stacktrace=1", 1);
    // These come after the sanitizer settings and so can replace them; a name that is also in
    // `unset` ends up absent.
    for (const auto& [name, value] : options.environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    for (const auto& name : options.unset)
        ::unsetenv(name.c_str());
    if (options.file_size_limit) {
        const rlimit limit{*options.file_size_limit, *options.file_size_limit};
        // By default the signal would kill the program. Ignored, which exec preserves, it lets the
        // write fail with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::alarm(seconds_before_kill);

    std::vector<char*> words{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments)
        words.push_back(const_cast<char*>(argument.c_str()));
    words.push_back(nullptr);
    ::execvp(program.c_str(), words.data());
    ::_exit(status_of_failed_start);
}

} // namespace

std::string build_directory() {
    return ZOLT_BUILD_DIR;
}

std::string source_directory() {
    return ZOLT_SOURCE_DIR;
}

void use_build_as_installation() {
    ::setenv("VORTEN", ZOLT_BUILD_DIR, 1);
}

shared_installation::shared_installation(const std::vector<std::string>& programs)
    : root_(fs::temp_directory_path() / "zolt-installation-XXXXXX") {
    // mkdtemp() fills in the Xs in place, so root_ becomes the real name. It makes the folder for
    // its owner alone, hence the permissions below.
    if (!::mkdtemp(root_.data()))
        throw std::runtime_error("cannot make " + root_);
    constexpr auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(root_, readable);
    fs::create_directory(root_ + "/bin");
    for (const auto& name : programs)
        fs::copy_file(build_directory() + "/bin/" + name, program(name));
    fs::copy(build_directory() + "/dat", root_ + "/dat", fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        fs::permissions(entry.path(), entry.is_directory() || entry.path().parent_path() == root_ + "/bin"
                                          ? readable
                                          : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                fs::perms::others_read);
}

shared_installation::~shared_installation() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// previous_directory_ is taken before the move. Two workspaces alive at once must end in reverse
// order, or the current directory is not set back to where it was.
workspace::workspace()
    : root_(fs::temp_directory_path() / "zolt-test-XXXXXX"), previous_directory_(fs::current_path()) {
    if (!::mkdtemp(root_.data()))
        throw std::runtime_error("cannot make " + root_);
    fs::current_path(root_);
}

workspace::~workspace() {
    std::error_code ignored;
    fs::current_path(previous_directory_, ignored);
    fs::remove_all(root_, ignored);
}

std::string workspace::path(const std::string& name) const {
    return name.empty() ? root_ : root_ + "/" + name;
}

void workspace::write(const std::string& name, std::string_view contents) const {
    fs::create_directories(fs::path(path(name)).parent_path());
    if (!(std::ofstream(path(name), std::ios::binary) << contents))
        throw std::runtime_error("cannot write " + name);
}

std::string workspace::read(const std::string& name) const {
    const std::ifstream file(path(name), std::ios::binary);
    if (!file)
        throw std::runtime_error("there is no file " + name);
    std::ostringstream contents;
    // For an empty file this sets only the failbit of `contents`, and the result is an empty
    // string.
    contents << file.rdbuf();
    return contents.str();
}

bool workspace::has(const std::string& name) const {
    return fs::exists(path(name));
}

std::vector<std::string> workspace::listing() const {
    std::vector<std::string> names;
    // Folders are left out, so an empty one does not show.
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        if (!entry.is_directory())
            names.push_back(entry.path().lexically_relative(root_));
    std::ranges::sort(names);
    return names;
}

run_result workspace::run(const std::string& program, const std::vector<std::string>& arguments,
                          const run_options& options) const {
    const auto built = build_directory() + "/bin/" + program;
    const auto& executable = fs::exists(built) ? built : program;
    capture out;
    capture err;
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot start " + program);
    if (child == 0) {
        ::dup2(out.ends[1], STDOUT_FILENO);
        ::dup2(err.ends[1], STDERR_FILENO);
        if (::chdir(root_.c_str()) != 0)
            ::_exit(status_of_failed_start);
        become(executable, arguments, options);
    }
    drain(out, err);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // Exit status 1 stays 1, while a program killed by signal 9 gives 128 + 9 = 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : status_of_signal + WTERMSIG(status), std::move(out.text),
            std::move(err.text), usage.ru_maxrss};
}

void workspace::must_run(const std::string& program, const std::vector<std::string>& arguments) const {
    const auto result = run(program, arguments);
    if (result.status != support::exit_success && result.status != support::exit_warnings)
        throw std::runtime_error(program + " failed:\n" + result.output());
}

} // namespace zolt::test
