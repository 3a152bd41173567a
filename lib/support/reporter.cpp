/*
 * Turns message numbers into text, counts them by severity and writes them to the log file, or to
 * the console while no log is open. An issued message passes through `count`, `look_up` and
 * `write`, and a `run_stopped` exception then carries a fatal one out to `guard`. The status these
 * steps share decides the summary's wording and the exit status. A log's ending may be written
 * before the results are put in place, and `finish` then settles whether it stands.
 */
#include "lib/support/reporter.hpp"

#include "lib/support/heap.hpp"
#include "lib/support/program.hpp"

#include <algorithm>
#include <ostream>
#include <utility>

namespace zolt::support {
namespace {

// Number 99 is still sought in the table below, 100 in the message file.
constexpr int first_file_message = 100;
constexpr int dots_per_line = 60;

struct builtin_text {
    builtin id;
    severity level;
    std::string_view text;
};

constexpr builtin_text builtin_texts[] = {
    {builtin::cannot_open_message_file, severity::system_error,
     "|> SYSTEM ERROR Z3  Cannot open the input message file %s.\n"},
    {builtin::out_of_memory, severity::system_error, "|> SYSTEM ERROR Z6  OUT OF MEMORY.\n"},
    {builtin::block_too_large, severity::system_error,
     "|> SYSTEM ERROR Z7  ALLOCATING A MEMORY BLOCK SIZE GREATER THAN 64K.\n"},
    {builtin::cannot_close_message_file, severity::fatal,
     "|> SYSTEM ERROR Z4  Cannot close the input message file %s.\n"},
    {builtin::unknown_message, severity::system_error,
     "|> SYSTEM ERROR Z5  Input Message File Read Error. Message number is %d\n"},
    {builtin::cannot_open_log, severity::fatal, "|> SYSTEM ERROR Z1  Cannot open the output message file %s.\n"},
    {builtin::cannot_close_log, severity::fatal, "|> SYSTEM ERROR Z2  Cannot close the output message file %s.\n"},
    {builtin::processed, severity::note,
     "\n %%%%  %s  %%%% File Processed Successfully.  File: %s.\n"
     " %%%%  %s  %%%% ERROR count: %d  WARNING count: %d\n"},
    {builtin::terminated, severity::note,
     "\n %%%%  %s  %%%% File Processing Terminated.  File: %s.\n"
     " %%%%  %s  %%%% ERROR count: %d  WARNING count: %d\n"},
    {builtin::memory_used, severity::note, "\n %%%%  %s  %%%% Maximum memory allocated was: %ld bytes.\n"},
    {builtin::internal_error, severity::fatal,
     "\n|> INTERNAL_ERROR Z9 Call to Ztre function with illegal parameter \n"},
};

} // namespace

// With `reported_in_log` a missing file leaves `messages_` empty, and the run goes on until
// `open_log` reports it.
reporter::reporter(const program_profile& profile, std::ostream& console) : profile_(profile), console_(console) {
    if (const auto file = read_data_file(profile.message_file, profile.search))
        messages_ = parse_catalogue(*file);
    else if (profile.when_missing == missing_message_file::ends_run)
        throw missing_data_file(profile.message_file);
}

void reporter::open_log(const std::string& path) {
    const auto banner = banner_text(profile_.name, profile_.banner) + "\n";
    // No log is open when this runs, so banner and message go to the console. The fatal message
    // throws, which keeps the banner further down from being written a second time.
    const auto refuse = [&](const std::string& named) {
        write(banner);
        issue_number(severity::fatal, static_cast<int>(builtin::cannot_open_log), argument_list{named});
    };
    try {
        if (!path.empty())
            log_.emplace(path);
    } catch (const files::planted_output& refused) {
        refuse(refused.what()); // with the reason, which the name alone does not show
    } catch (const files::write_error&) {
        refuse(path);
    }
    write(banner);
    if (!messages_)
        issue_number(severity::fatal, static_cast<int>(builtin::cannot_open_message_file),
                     argument_list{profile_.message_file});
}

// The order of the handlers matters: `oversized_request` is a `bad_alloc` and `length_error` a
// `logic_error`, so the derived types must come first to get their own message. The two types
// thrown by the reporter itself need no text, since their message is already out. Other
// exceptions, such as a `runtime_error`, pass through to the caller.
bool reporter::guard(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const run_stopped&) {
    } catch (const step_abandoned&) {
    } catch (const oversized_request&) {
        report_without_stopping(builtin::block_too_large);
    } catch (const std::length_error&) {
        report_without_stopping(builtin::block_too_large);
    } catch (const std::bad_alloc&) {
        report_without_stopping(builtin::out_of_memory);
    } catch (const std::logic_error&) {
        report_without_stopping(builtin::internal_error);
    }
    return false;
}

// The status is tested after the text is written because looking the text up can itself stop the
// run. A warning whose number 250 is not in the message file counts as a warning, prints the
// unknown-message text with 250, and then throws. Once the run is stopped, even a note throws
// here.
void reporter::issue_number(severity level, int number, std::span<const message_argument> values) {
    end_progress_line();
    count(level);
    write(filled(number, values));
    if (status_ == run_status::stopped)
        throw run_stopped{};
}

void reporter::issue(severity level, const held_message& message) {
    issue_number(level, message.number_, std::vector<message_argument>(message.texts_.begin(), message.texts_.end()));
}

// The status only moves from clean through warnings and errors to stopped, so a warning after an
// error changes just its counter. The comparison with `fatal` relies on the order of the
// enumerators: whatever is declared from `fatal` on stops the run. A system error stops it without
// raising either counter.
void reporter::count(severity level) {
    errors_ += level == severity::error || level == severity::fatal;
    warnings_ += level == severity::warning || level == severity::system_warning;
    if (level >= severity::fatal)
        status_ = run_status::stopped;
    else if (level == severity::error && status_ != run_status::stopped)
        status_ = run_status::errors;
    else if (level == severity::warning && status_ == run_status::clean)
        status_ = run_status::warnings;
}

void reporter::write(std::string_view text) {
    if (log_)
        log_->write(text);
    else
        console_ << text;
}

// The 61st dot finds the column at 60, ends the line and becomes the first of the next.
void reporter::progress_dot() {
    if (progress_column_ >= dots_per_line)
        end_progress_line();
    write(".");
    ++progress_column_;
}

// Writes nothing when no dots are pending, so it can precede any message without leaving blank
// lines.
void reporter::end_progress_line() {
    if (progress_column_ != 0)
        write("\n");
    progress_column_ = 0;
}

void reporter::summary(std::string_view file_name) {
    end_progress_line();
    // Taken before the summary's own texts are built, so their allocations stay out of the
    // figures.
    const auto heap = heap_figures();
    print_builtin(builtin::memory_used,
                  {profile_.name, profile_.memory == memory_figure::peak ? heap.peak : heap.requested});
    print_builtin(failed() ? builtin::terminated : builtin::processed,
                  {profile_.name, file_name, profile_.name, errors_, warnings_});
    write(profile_.after_summary);
}

bool reporter::end_log_ahead_of_results(std::string_view file_name, const std::function<void()>& announce) {
    return end_log_ahead_of_results([&] {
        if (announce)
            announce();
        summary(file_name);
    });
}

// `ahead_` is set while the ending is written and taken back if the log fails. `lose_log` then
// moves output to the console, where a later `finish` writes the summary afresh.
bool reporter::end_log_ahead_of_results(const std::function<void()>& ending) {
    if (!log_ || failed() || ahead_)
        return false;
    try {
        end_progress_line();
        ahead_ = true;
        log_->write_ending(ending); // and what was written before is checked too
        return true;
    } catch (const files::write_error&) {
        ahead_ = false;
        lose_log();
        throw run_stopped{};
    }
}

// The exchange clears the mark, so an ending is settled once and a second call gives false.
bool reporter::ending_stands() {
    if (!std::exchange(ahead_, false) || !log_)
        return false;
    log_->settle_ending(failed()); // what came after an ending that said all was well takes its place
    return !failed();
}

void reporter::lose_log() {
    // Copied first, because the log is gone by the time its name is reported.
    const auto path = log_->path();
    try {
        // Emptying `log_` is what sends the report to the console.
        std::exchange(log_, std::nullopt)->close();
    } catch (const files::write_error&) { // NOLINT(bugprone-empty-catch): it is reported below
    }
    report_without_stopping(builtin::cannot_close_log, path);
}

void reporter::close_log() {
    if (!log_)
        return;
    // Moved out so that `log_` is empty if closing fails, while `file` still knows its path for
    // the message. The reset is needed because an optional that was moved from still has a value.
    auto file = std::move(*log_);
    log_.reset();
    try {
        file.close();
    } catch (const files::write_error&) {
        report_without_stopping(builtin::cannot_close_log, file.path());
    }
}

// Belongs after `guard`, and before `exit_status` is read: a log that fails to close here turns a
// good run into a failed one.
void reporter::finish(std::string_view file_name) {
    if (!ending_stands())
        summary(file_name);
    close_log();
}

int reporter::exit_status() const {
    return failed() ? exit_failure : status_ == run_status::warnings ? exit_warnings : exit_success;
}

/// The pattern of a message, with the severity of a built-in one applied.
std::string reporter::look_up(int number) {
    // A built-in text applies its own severity as it is looked up, so this can change the counts
    // and stop the run. A number below 100 that the table lacks gives an empty text.
    if (number < first_file_message) {
        const auto* entry = std::ranges::find(builtin_texts, builtin{number}, &builtin_text::id);
        if (entry == std::end(builtin_texts))
            return {};
        count(entry->level);
        return std::string(entry->text);
    }
    // The file's name is filled in here, since the caller's values belong to the message that
    // could not be read.
    if (!messages_)
        return fill_placeholders(look_up(static_cast<int>(builtin::cannot_open_message_file)),
                                 argument_list{profile_.message_file});
    if (const auto found = messages_->find(number); found != messages_->end())
        return found->second;
    return fill_placeholders(look_up(static_cast<int>(builtin::unknown_message)), argument_list{number});
}

std::string reporter::filled(int number, std::span<const message_argument> values) {
    return fill_placeholders(look_up(number), values);
}

// Throws only if this very lookup stopped the run, and writes the text first because the caller
// will not receive it. In a run already stopped the text is simply returned, which lets `print`
// and `summary` work after a fatal message.
std::string reporter::checked_text(int number, std::span<const message_argument> values) {
    const bool stopped_before = status_ == run_status::stopped;
    auto message = filled(number, values);
    if (status_ == run_status::stopped && !stopped_before) {
        write(message);
        throw run_stopped{};
    }
    return message;
}

void reporter::print_builtin(builtin id, argument_list values) {
    write(checked_text(static_cast<int>(id), values));
}

// Counting the fatal severity first marks the run as stopped, so `checked_text` sees no change and
// does not throw; that makes this usable inside exception handlers. The entry's own severity is
// added to it: `cannot_close_log` raises the error count by 2, `out_of_memory` by 1.
void reporter::report_without_stopping(builtin id, std::string_view argument) {
    end_progress_line();
    count(severity::fatal);
    print_builtin(id, {argument});
}
} // namespace zolt::support
