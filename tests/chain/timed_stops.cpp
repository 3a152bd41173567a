// timed_stops [RUNS [SEED [PROGRAM...]]]   stops each program RUNS times (300 by default) at a random moment
//
// Each run is stopped by a signal that would end it, chosen at random: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM,
// SIGXCPU and the other signals that end a process by default and that it may catch, at a random moment between its
// start and a little after the time that an unstopped run takes, on inputs large enough that most signals land mid-run.
// Since the results are put in place at the end, a third of the moments are drawn around that: from a little before the
// first change that the unstopped run makes to its folder, which the tool watches for, to a little after its end. A
// quarter of the runs get a pipe as standard output that is full when they start and is read only from a random moment
// on, so that some stops come while the last messages wait. What it leaves is then held against the two states that the
// manual allows: the files as they were, and the files as the unstopped run leaves them. A run that ends by itself must
// end with the unstopped run's status and leave its files; a run that dies of the signal must leave what its program's
// page says a stopped run leaves. Anything else, a temporary or a result cut short among them, is printed with the
// signal and the moment, and the tool ends with 1.
//
// zoltpro is left out: its stop is its own, as it must leave the chip and the cable in a known state, and
// tests/jtag test it.
//
// It takes minutes, so it is run by hand, not by ctest: build/tests/chain/timed_stops
#include "lib/support/program.hpp"
#include "lib/support/text.hpp"
#include "tests/support/workspace.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zolt::chain {
namespace {

namespace fs = std::filesystem;
using steady = std::chrono::steady_clock;

/// Every file of a folder, by its name in the folder, with its contents.
using folder_state = std::map<std::string, std::string>;

/// zoltjed dates the source that it writes, which is all that differs between two of its runs.
std::string without_date(std::string text) {
    if (const auto date = text.find("\nDATE "); date != std::string::npos)
        text.erase(date, text.find('\n', date + 1) - date);
    return text;
}

folder_state state_of(const std::string& folder) {
    folder_state files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_directory())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        const auto name = entry.path().lexically_relative(folder).string();
        files[name] = name.ends_with(".zb2") ? without_date(contents.str()) : contents.str();
    }
    return files;
}

void restore(const std::string& folder, const folder_state& files) {
    fs::remove_all(folder);
    for (const auto& [name, contents] : files) {
        fs::create_directories(fs::path(folder + "/" + name).parent_path());
        std::ofstream(folder + "/" + name, std::ios::binary) << contents;
    }
    fs::create_directories(folder);
}

/// What a stopped run must leave, by its program's page.
enum class stopped_leaves {
    each_old_or_new, ///< every result is the old file or the whole new one
    error_tree,      ///< zoltpar: the tree says ERROR, and the listing is the old one
    outputs_gone,    ///< zoltsimu: its outputs deleted, or all as they were when it was stopped reading the tree
    both_or_neither, ///< zoltbak: the source and its backup both replaced, or neither
};

struct stage {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> results; ///< files that an older run left, which this run may replace
    stopped_leaves rule;
};

/// The source with the body of its SIMULATION section, what follows TRACE_ON, repeated.
std::string enlarged(const std::string& source, int repeats) {
    const auto start = source.find("\nTRACE_ON");
    const auto body_start = source.find('\n', start + 1) + 1;
    auto body = source.substr(body_start);
    if (const auto off = body.find("TRACE_OFF"); off != std::string::npos)
        body.erase(off);
    std::string text = source.substr(0, body_start);
    for (int i = 0; i < repeats; ++i)
        text += body;
    return text + "TRACE_OFF\n";
}

struct outcome {
    std::optional<int> signal; ///< that ended the run
    int status = 0;            ///< when it ended by itself
    double seconds = 0;
    double first_change = -1; ///< seconds from the start to the first change seen in the folder, if watched
    bool hung = false;        ///< still running long after the signal, and killed
};

/// Names and inode numbers of a folder's files but temporaries, with their sizes and times: what tells that a result
/// was changed.
std::map<std::string, std::string> identities(const std::string& folder) {
    std::map<std::string, std::string> found;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing)) {
        struct stat seen {};
        if (entry.path().extension() != ".tmp" && ::stat(entry.path().c_str(), &seen) == 0)
            found[entry.path().filename().string()] = std::to_string(seen.st_ino) + ' ' + std::to_string(seen.st_size) +
                                                      ' ' + std::to_string(seen.st_mtim.tv_nsec);
    }
    return found;
}

/// How standard output is given to a run.
struct output_pipe {
    bool used = false;
    std::chrono::microseconds read_from{}; ///< when the tool begins to read what the pipe holds
};

/// Runs the program in `folder`, stopped by `signal` after `delay` unless `signal` is 0. An unstopped run is watched
/// for its first change to the folder.
outcome run(const std::string& folder, const stage& step, int signal, std::chrono::microseconds delay,
            const output_pipe& output = {}) {
    const auto executable = test::build_directory() + "/bin/" + step.program;
    std::vector<char*> words{const_cast<char*>(executable.c_str())};
    for (const auto& argument : step.arguments)
        words.push_back(const_cast<char*>(argument.c_str()));
    words.push_back(nullptr);
    int ends[2] = {-1, -1};
    if (output.used) {
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error("no pipe");
        const std::string block(4096, 'x');
        while (::write(ends[1], block.data(), block.size()) > 0) {
        }
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) & ~O_NONBLOCK); // the program's writes must block
    }
    const auto watched = signal == 0 ? identities(folder) : std::map<std::string, std::string>{};
    const auto started = steady::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit no_core{0, 0}; // SIGQUIT, SIGABRT and SIGXCPU dump one
        ::setrlimit(RLIMIT_CORE, &no_core);
        // A run keeps a signal ignored that was ignored when it started, as a shell leaves SIGINT and SIGQUIT for a
        // job in the background; and this tool holds its own stop signals off.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (signal != 0)
            std::signal(signal, SIG_DFL);
        const int nowhere = ::open("/dev/null", O_RDWR);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::dup2(nowhere, stream);
        if (output.used)
            ::dup2(ends[1], STDOUT_FILENO);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execv(executable.c_str(), words.data());
        ::_exit(127);
    }
    if (output.used)
        ::close(ends[1]);
    outcome ended;
    bool signalled = signal == 0;
    int status = 0;
    char drained[65536];
    for (;;) {
        const auto now = steady::now();
        if (!signalled && now >= started + delay) {
            ::kill(child, signal);
            signalled = true;
        }
        if (signalled && signal != 0 && now > started + delay + std::chrono::seconds(20)) {
            ::kill(child, SIGKILL);
            ended.hung = true;
        }
        if (::waitpid(child, &status, WNOHANG) == child)
            break;
        if (output.used && now >= started + output.read_from)
            while (::read(ends[0], drained, sizeof drained) > 0) {
            }
        if (signal == 0 && ended.first_change < 0 && identities(folder) != watched)
            ended.first_change = std::chrono::duration<double>(steady::now() - started).count();
        if (signal == 0 || !signalled)
            std::this_thread::sleep_for(std::chrono::microseconds(signal == 0 ? 200 : 50));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (output.used)
        ::close(ends[0]);
    ended.seconds = std::chrono::duration<double>(steady::now() - started).count();
    if (WIFSIGNALED(status))
        ended.signal = WTERMSIG(status);
    else
        ended.status = WEXITSTATUS(status);
    return ended;
}

std::optional<std::string> state(const folder_state& files, const std::string& name) {
    const auto found = files.find(name);
    return found == files.end() ? std::nullopt : std::optional(found->second);
}

/// What is wrong with what a stopped run left, or nothing.
std::optional<std::string> fault(const stage& step, const outcome& ended, const outcome& unstopped,
                                 const folder_state& before, const folder_state& after, const folder_state& left) {
    std::vector<std::string> names;
    for (const auto* files : {&before, &after, &left})
        for (const auto& [name, contents] : *files)
            names.push_back(name);
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());

    if (!ended.signal) {
        if (ended.status != unstopped.status)
            return "it ended by itself with status " + std::to_string(ended.status) +
                   ", where an unstopped run gives " + std::to_string(unstopped.status);
        for (const auto& name : names)
            if (state(left, name) != state(after, name))
                return name + " is not what the unstopped run leaves, though the run ended with its status";
        return std::nullopt;
    }
    if (left == before) // stopped as it started, or while it read: every page allows it
        return std::nullopt;
    int kept = 0;     // results as they were
    int replaced = 0; // results that are the whole new file
    int deleted = 0;
    for (const auto& name : names) {
        const auto now = state(left, name);
        const bool old = now == state(before, name);
        const bool fresh = now == state(after, name);
        if (!state(before, name) && !state(after, name))
            return "it left " + name + ", which no run leaves";
        if (old && fresh)
            continue;
        if (state(before, name) == state(after, name))
            return name + " was changed, and is none of the results";
        switch (step.rule) {
        case stopped_leaves::error_tree:
            if (name == "VORTEN2.TRE" && now != "ERROR\n")
                return "the tree does not say ERROR";
            if (name != "VORTEN2.TRE" && !old)
                return name + " is not the old file";
            break;
        case stopped_leaves::outputs_gone:
            if (now && !old)
                return name + " is kept";
            ++(now ? kept : deleted);
            break;
        case stopped_leaves::each_old_or_new:
        case stopped_leaves::both_or_neither:
            if (!old && !fresh)
                return name + (now ? " is neither the old file nor the whole new one" : " is gone");
            ++(old ? kept : replaced);
            break;
        }
    }
    if (step.rule == stopped_leaves::outputs_gone && kept != 0 && deleted != 0)
        return "some outputs were deleted and others kept";
    if (step.rule == stopped_leaves::both_or_neither && kept != 0 && replaced != 0)
        return "some results were replaced and others kept";
    return std::nullopt;
}

struct tally {
    int runs = 0;
    int killed = 0;     ///< by the signal after the run had changed a file, leaving what a stopped run leaves
    int untouched = 0;  ///< by the signal before the run had changed a file: as it started, or while it read
    int at_renames = 0; ///< of those that died of the signal, stopped between the first change and the end
    int ended = 0;      ///< by itself, the signal having come too late or once the run was over
    int piped = 0;      ///< with a full pipe as standard output
    int faults = 0;
};

tally stop_often(const stage& step, const std::string& prepared, int runs, std::mt19937& random,
                 std::ostream& console) {
    const auto before = state_of(prepared);
    const auto work = prepared + ".run";
    restore(work, before);
    const auto unstopped = run(work, step, 0, {});
    const auto after = state_of(work);
    console << step.program << ": an unstopped run takes " << std::fixed << std::setprecision(2) << unstopped.seconds
            << " s and ends with " << unstopped.status << std::endl;

    const std::vector<int> signals{SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGABRT, SIGUSR1,  SIGUSR2, SIGALRM,
                                   SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGPWR,  SIGRTMIN, SIGRTMAX};
    const auto microseconds = [](double seconds) { return static_cast<long>(seconds * 1e6); };
    const long span = microseconds(unstopped.seconds * 1.1);
    // Around the renames: from a little before the first change seen to a little after the end.
    const double first_change = unstopped.first_change < 0 ? unstopped.seconds * 0.8 : unstopped.first_change;
    const long renames_from = std::max(0L, microseconds(first_change - unstopped.seconds * 0.05));
    const long renames_to = microseconds(unstopped.seconds * 1.05);
    console << "  its first change to the folder comes after " << first_change << " s" << std::endl;
    tally counted;
    for (int i = 0; i < runs; ++i) {
        restore(work, before);
        const int signal = signals[random() % signals.size()];
        const bool near_renames = random() % 3 == 0;
        const auto delay = std::chrono::microseconds(
            near_renames ? renames_from + static_cast<long>(random() % (renames_to - renames_from + 1))
                         : static_cast<long>(random() % (span + 1)));
        output_pipe output;
        output.used = random() % 4 == 0;
        output.read_from = std::chrono::microseconds(random() % (span * 3 / 2 + 1));
        const auto ended = run(work, step, signal, delay, output);
        const auto left = state_of(work);
        ++counted.runs;
        counted.piped += output.used ? 1 : 0;
        ++(!ended.signal ? counted.ended : left == before ? counted.untouched : counted.killed);
        if (ended.signal && left != before && delay.count() >= microseconds(first_change))
            ++counted.at_renames;
        auto wrong = fault(step, ended, unstopped, before, after, left);
        if (ended.hung)
            wrong = "it was still running 20 s after the signal";
        if (wrong) {
            ++counted.faults;
            console << "  " << step.program << " stopped by signal " << signal << " after " << delay.count() << " us"
                    << (output.used ? ", its output a full pipe read from " : "")
                    << (output.used ? std::to_string(output.read_from.count()) + " us" : "") << ": " << *wrong
                    << std::endl;
        }
    }
    fs::remove_all(work);
    console << step.program << ": " << counted.runs << " runs (" << counted.piped
            << " into a full pipe): " << counted.killed << " died of the signal after a file had changed, "
            << counted.at_renames << " of them stopped at the renames, " << counted.untouched
            << " died of it before they had changed a file, " << counted.ended << " ended by themselves; "
            << counted.faults << " faults" << std::endl;
    return counted;
}

/// Each program's inputs, made by the chain from two examples whose simulations are repeated until every program takes
/// a moment; each stage's folder holds what it reads and what an older run left of its results.
std::vector<std::pair<stage, std::string>> prepare(const test::workspace& folder) {
    const auto examples = test::source_directory() + "/examples/";
    const auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    folder.write("counter.zbs", enlarged(read(examples + "counter.zbs"), 6000));
    folder.write("counter.plc", read(examples + "counter.plc"));
    folder.write("counter.jed", read(examples + "counter.jed"));
    folder.write("traffic_light.zbs", enlarged(read(examples + "traffic_light.zbs"), 2000));

    std::vector<std::pair<stage, std::string>> stages;
    const auto keep = [&](stage step, const std::vector<std::string>& inputs) {
        const auto place = folder.path("stages/" + step.program);
        fs::create_directories(place);
        for (const auto& name : inputs)
            fs::copy_file(folder.path(name), place + "/" + name);
        for (const auto& name : step.results)
            if (!fs::exists(place + "/" + name))
                std::ofstream(place + "/" + name) << "what an older run left in " << name << '\n';
        stages.emplace_back(std::move(step), place);
    };
    keep({"zoltpar", {"counter"}, {"VORTEN2.TRE", "counter.lis"}, stopped_leaves::error_tree}, {"counter.zbs"});
    folder.must_run("zoltpar", {"counter", "-nolis"});
    keep({"zoltbpp", {}, {"VORTEN2.TRE"}, stopped_leaves::each_old_or_new}, {"counter.zbs", "VORTEN2.TRE"});
    folder.must_run("zoltbpp");
    keep({"zoltmin", {"-tre2tre"}, {"VORTEN2.TRE"}, stopped_leaves::each_old_or_new}, {"counter.zbs", "VORTEN2.TRE"});
    folder.must_run("zoltmin", {"-tre2tre"});
    keep({"zolttpl2", {"VORTEN2.TRE", "-zbs", "back.zbs"}, {"back.zbs"}, stopped_leaves::each_old_or_new},
         {"counter.zbs", "VORTEN2.TRE"});
    keep({"zoltsimu",
          {"-plc", "counter.plc", "-vectors", "32000"},
          {"counter.HST", "counter.TRF", "counter.TRV", "counter.JDC"},
          stopped_leaves::outputs_gone},
         {"counter.zbs", "VORTEN2.TRE", "counter.plc", "counter.jed"});
    folder.must_run("zoltsimu", {"-plc", "counter.plc", "-vectors", "32000"});
    fs::copy_file(folder.path("counter.JDC"), folder.path("vectors.jed"));
    keep({"zoltjed", {"vectors.jed"}, {"vectors.zb2"}, stopped_leaves::each_old_or_new}, {"vectors.jed"});
    keep({"zoltbak", {"counter"}, {"counter.zbs", "counter.bak"}, stopped_leaves::both_or_neither},
         {"counter.zbs", "counter.plc"});

    folder.must_run("zoltpar", {"traffic_light", "-nolis"});
    folder.must_run("zoltbpp");
    keep({"zoltexp", {}, {"VORTEN2.TRE", "traffic_light.tbl"}, stopped_leaves::each_old_or_new},
         {"traffic_light.zbs", "VORTEN2.TRE"});
    return stages;
}

int timed_stops(const support::arguments& words, std::ostream& console) {
    test::use_build_as_installation();
    const auto runs = words.empty() ? std::optional(300) : support::parse_number<int>(words[0]);
    const auto seed = words.size() < 2 ? std::optional(1U) : support::parse_number<unsigned>(words[1]);
    if (!runs || !seed) {
        console << "usage: timed_stops [RUNS [SEED [PROGRAM...]]]\n"
                   "zoltpro is left out: its stop is its own, as it must leave the chip and the cable in a known "
                   "state, and tests/jtag test it.\n";
        return support::exit_failure;
    }
    const std::vector<std::string> chosen(words.begin() + std::min<std::size_t>(words.size(), 2), words.end());
    const test::workspace folder;
    std::mt19937 random(*seed);
    tally total;
    for (const auto& [step, place] : prepare(folder)) {
        if (!chosen.empty() && std::ranges::find(chosen, step.program) == chosen.end())
            continue;
        const auto counted = stop_often(step, place, *runs, random, console);
        total.runs += counted.runs;
        total.faults += counted.faults;
    }
    console << total.runs << " runs, " << total.faults << " faults\n";
    return total.faults == 0 ? support::exit_success : support::exit_failure;
}

} // namespace
} // namespace zolt::chain

int main(int argc, char** argv) {
    return zolt::support::program_main(argc, argv, zolt::chain::timed_stops);
}
