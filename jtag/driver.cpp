#include "jtag/driver.hpp"

#include "jtag/basics/banner.hpp"
#include "jtag/basics/interrupts.hpp"
#include "jtag/flows/actions.hpp"
#include "lib/files/path.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/heap.hpp"
#include "lib/support/text.hpp"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <system_error>
#include <utility>

namespace zolt::jtag {
namespace {

using std::chrono::steady_clock;
using support::format;

constexpr const char* trace_file = "jtag_ver.txt";

std::chrono::nanoseconds clock_resolution() {
    timespec tick{};
    ::clock_getres(CLOCK_MONOTONIC, &tick);
    return std::max<std::chrono::nanoseconds>(std::chrono::nanoseconds(tick.tv_nsec), std::chrono::microseconds(1));
}

/// Runs `work` and reports whatever ends it early. False in that case.
template <class Work>
bool reporting_errors(console& out, Work work) {
    const auto report = [&](const fatal_error& failure) {
        for (const auto& finding : failure.diagnostics())
            out.report(finding);
    };
    try {
        work();
        return true;
    } catch (const fatal_error& failure) {
        report(failure);
    } catch (const files::unfinished_write& failure) {
        report(cannot_write(failure.path()).after(severity::note, failure.what()));
    } catch (const files::write_error& failure) {
        report(cannot_open(failure.path()).after(severity::note, failure.what()));
    } catch (const std::bad_alloc&) {
        report(fatal_error(format("%s: Out of memory [%8lu]", program_name, free_memory())));
    } catch (const exit_requested&) { // NOLINT(bugprone-empty-catch): the operator needs no message
    }
    return false;
}

class programmer {
public:
    programmer(options asked, const host& machine)
        : asked_(std::move(asked)), machine_(machine), out_(machine.streams, asked_.debug, log_),
          interrupt_(machine.poll_interrupt) {}

    bool run() {
        bool succeeded = false;
        const bool completed = reporting_errors(out_, [&] { succeeded = process(); });
        if (!completed)
            reporting_errors(out_, [&] { abandon_chain(); });
        const bool logged = svf_file_ ? put_svf_in_place() : end_logs();
        const bool closed = reporting_errors(out_, [&] { close_logs(); });
        out_.finish_line();
        return succeeded && logged && closed;
    }

private:
    bool process() {
        const auto chain_text = inputs_.read(asked_.chain_file);
        accept_log();
        settings_ = read_settings(inputs_);
        connect();
        out_.say(banner, framing::ends);
        start_ = steady_clock::now();
        out_.detail(format("[Start: %s]", support::date_text().c_str()), framing::starts);
        tap_->reset();

        const auto chain = read_chain(asked_.chain_file, chain_text, chain_actions(), settings_, inputs_, out_);
        check_outputs(chain);
        if (missing_port_ && needs_device(asked_, chain))
            throw fatal_error(*missing_port_);
        create_outputs(chain);
        if (!chain.empty())
            tap_->trace_states();

        svf_writer svf(asked_);
        svf.trst();
        const bool succeeded = process_chain({asked_, settings_, out_, *tap_, svf, interrupt_, results_}, chain);
        tap_->reset();
        svf.trst();
        if (svf.on() && !interrupt_.raised()) // half an SVF file would play like a whole one
            svf_file_.emplace(asked_.svf_file(), svf.finish());
        return succeeded;
    }

    /// The last lines, and whether the logs hold all that was written to them.
    bool end_logs() {
        tell_of_svf();
        say_farewell();
        return reporting_errors(out_, [&] { check_logs(); });
    }

    /// The logs end before the SVF file replaces anything, so that a log that cannot be written to its end leaves the
    /// earlier SVF file, as any other failure does. The screen has that ending only once the file is in place; where
    /// it cannot be, the log's ending is taken back, and both say why and end as a failed run does.
    bool put_svf_in_place() {
        log_.mark();
        out_.hold_screen();
        tell_of_svf();
        say_farewell();
        const auto ending = out_.stop_holding();
        log_.end_passage();
        if (reporting_errors(out_, [&] { check_logs(); }) && reporting_errors(out_, [&] { svf_file_->commit(); })) {
            log_.drop_mark();
            out_.show(ending);
            return true;
        }
        log_.cut();
        svf_file_.reset();
        tell_of_svf();
        say_farewell();
        return false;
    }

    void tell_of_svf() {
        if (asked_.svf == svf_mode::off)
            return;
        const auto path = asked_.svf_file();
        if (svf_file_)
            out_.say("==> SVF file [" + path + "] written", framing::starts);
        else
            out_.say("==> SVF file [" + path + "] not written" +
                         (files::exists(path) ? "; the earlier one is kept" : ""),
                     framing::starts);
    }

    void accept_log() {
        if (asked_.log_file.empty())
            return;
        inputs_.check_output(asked_.log_file);
        out_.confirm_overwrite(asked_.log_file);
        log_.direct_to(asked_.log_file);
    }

    /// Whether a missing port matters is known only when the chain has been read.
    void connect() {
        const int number = settings_.port_number();
        std::unique_ptr<parallel_port> port;
        try {
            port = machine_.open_port(number);
        } catch (const std::system_error& failure) {
            missing_port_ =
                fatal_error(format("Parallel port [LPT%d:(0x%04x)] may not be installed", number, port_address(number)))
                    .after(severity::note, failure.what());
        }
        const auto step = settings_.timer_res > 0 ? std::chrono::milliseconds(settings_.timer_res) : clock_resolution();
        if (asked_.debug.has(debug::port_trace))
            trace_.direct_to(trace_file);
        tap_.emplace(std::move(port), step, asked_.debug, trace_);

        if (!asked_.debug.reports_internals())
            return;
        if (!missing_port_)
            out_.report({severity::plain,
                         format("Using port [%s] (IO addr: 0x%04x)", settings_.port.c_str(), port_address(number))});
        out_.detail(format("System timer provides %2.4f msec resolution",
                           std::chrono::duration<double, std::milli>(step).count()),
                    framing::stands);
    }

    bool reads_back(const jtag_part& part) const {
        return part.what->writes_jedec_file() && !asked_.condense && asked_.svf == svf_mode::off;
    }

    /// Every file that the run may write, once for each time that it is named.
    std::vector<std::string> outputs_of(const jtag_chain& chain) const {
        std::vector<std::string> outputs{log_.path(), trace_.path()};
        if (asked_.svf != svf_mode::off)
            outputs.push_back(asked_.svf_file());
        for (const auto& part : chain) {
            if (!part.what->does_nothing())
                outputs.insert(outputs.end(), {part.results_file, part.erase_results_file()});
            if (reads_back(part))
                outputs.push_back(part.jedec_file);
            if (asked_.condense && part.what->loads_pattern())
                outputs.push_back(condensed_file(asked_, part));
        }
        return outputs;
    }

    void check_outputs(const jtag_chain& chain) {
        for (const auto& part : chain)
            if (asked_.use_condensed && part.what->loads_pattern())
                inputs_.add(condensed_file(asked_, part));

        const auto outputs = outputs_of(chain);
        for (const auto& path : outputs)
            inputs_.check_output(path);

        // Of two outputs in one file, the one written last would take it, and the other would be lost without a word.
        const auto svf_path = asked_.svf != svf_mode::off ? asked_.svf_file() : std::string();
        for (const auto& own : {log_.path(), trace_.path(), svf_path}) {
            const auto is_own = [&](const std::string& path) { return files::same_file(path, own); };
            if (std::ranges::count_if(outputs, is_own) > 1)
                throw fatal_error(
                    format("<%s> is named for two outputs of this run; each needs a file of its own", own.c_str()));
        }
        outputs_checked_ = true;

        // What is read out of a chip may be the only copy of its fuses.
        for (const auto& part : chain) {
            const auto is_its_map = [&](const std::string& path) { return files::same_file(path, part.jedec_file); };
            if (reads_back(part) && std::ranges::count_if(outputs, is_its_map) > 1)
                throw fatal_error(format("<%s> is to hold a chip's fuses and cannot be another output of this run too",
                                         part.jedec_file.c_str()));
        }
    }

    /// Every question is asked, and every refusal of the file system met, before the first chip is touched.
    void create_outputs(const jtag_chain& chain) {
        log_.open();
        trace_.open();
        for (const auto& part : chain) {
            if (reads_back(part))
                reserve(part.jedec_file);
            if (!part.what->does_nothing()) {
                out_.confirm_overwrite(part.results_file);
                results_.replace(part.results_file, ""); // no verdict of an earlier run may stay
            }
        }
        if (asked_.svf != svf_mode::off)
            reserve(asked_.svf_file());
    }

    /// For a file that stays as it is until its replacement is complete.
    void reserve(const std::string& path) {
        out_.confirm_overwrite(path);
        const files::staged_file trial(path, "");
    }

    void abandon_chain() {
        if (!tap_)
            return;
        tap_->lower_enable();
        tap_->reset();
    }

    void say_farewell() {
        out_.detail(format("[End  : %s]", support::date_text().c_str()), framing::starts);
        if (!start_) {
            out_.note("");
            return;
        }
        const std::chrono::hh_mm_ss elapsed(std::chrono::floor<std::chrono::seconds>(steady_clock::now() - *start_));
        out_.detail(format(" Elapsed time     (%02ld:%02ld:%02ld)\t", elapsed.hours().count(),
                           elapsed.minutes().count(), elapsed.seconds().count()),
                    framing::stands);
    }

    /// What is written to the logs so far, where they are open.
    void check_logs() {
        log_.check();
        trace_.check();
    }

    /// A run that ended early has not opened them yet. One that ended before its outputs were found to be neither its
    /// inputs nor each other does not know what a file that is there holds, and leaves it alone.
    void close_logs() {
        log_.write("\n");
        for (auto [log, kind] : {std::pair{&log_, "Log"}, std::pair{&trace_, "Trace"}}) {
            if (inputs_.holds(log->path()))
                continue;
            // On the screen even under -z 512, which counts on the log.
            if (!outputs_checked_ && files::exists(log->path())) {
                out_.show(format("\n==> %s file [%s] not written; the file there is kept", kind, log->path().c_str()));
                continue;
            }
            log->open();
            log->close();
        }
    }

    const options asked_;
    const host& machine_;
    held_log log_;
    console out_;
    held_log trace_;
    interrupt_flag interrupt_;
    input_list inputs_;
    results_files results_;
    programmer_settings settings_;
    std::optional<tap> tap_;
    std::optional<fatal_error> missing_port_;
    std::optional<steady_clock::time_point> start_;
    std::optional<files::staged_file> svf_file_; ///< made whole, and put in place once the logs are known to be
    bool outputs_checked_ = false;
};

/// What the heap held before the run, so that the report can tell what the run did not give back.
struct memory_mark {
    unsigned long free = free_memory();
    std::size_t held = support::heap_figures().held;
};

/// Only once every record of the run is gone and every file closed does the heap say whether the run gave all back.
void report_memory(const memory_mark& start, const terminal& streams, debug_bits debug) {
    if (!debug.has(debug::status))
        return;
    const auto heap = support::heap_figures();
    const unsigned long still_held = heap.held > start.held ? heap.held - start.held : 0;
    held_log files_closed;
    console out(streams, debug, files_closed);
    out.detail(format("System Memory at Start [%8lu] - End [%8lu] = [%8lu]\nMemory used: [%8zu]", start.free,
                      start.free - still_held, still_held, heap.peak),
               framing::ends);
    if (still_held != 0)
        out.detail(format("Memory still allocated [%lu]", still_held), framing::stands);
}

std::optional<options> options_or_usage(const support::arguments& words, const terminal& streams) {
    held_log no_log;
    console out(streams, debug_bits(), no_log);
    std::optional<options> asked;
    try {
        reporting_errors(out, [&] { asked = parse_command_line(words); });
    } catch (const option_error& mistake) {
        streams.err << mistake.what() << '\n';
    }
    out.finish_line();
    return asked;
}

} // namespace

int run_programmer(const support::arguments& words, const host& machine) {
    const auto asked = options_or_usage(words, machine.streams);
    if (!asked)
        return support::exit_failure;
    if (asked->asks_for_usage()) { // a run that did nothing, so that no script takes it for a chip programmed
        machine.streams.out << banner << std::endl;
        machine.streams.err << usage_text();
        return support::exit_failure;
    }
    const memory_mark start;
    const bool succeeded = programmer(*asked, machine).run();
    report_memory(start, machine.streams, asked->debug);
    return succeeded ? support::exit_success : support::exit_failure;
}

int run(const support::arguments& words) {
    catch_interrupts();
    const int status =
        run_programmer(words, {{std::cin, std::cout, std::cerr, signal_received}, open_parallel_port, poll_interrupt});
    // As in the other programs: the status tells what became of the chips and the files, which lost messages do not
    // change.
    if (!std::cout.flush())
        support::report_lost_messages();
    return status;
}

} // namespace zolt::jtag
