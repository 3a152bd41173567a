// Numbered messages with severities, the log, and the summary that ends a run.
//
//     reporter log(profile, console);
//     log.guard([&] {                    // the recovery point of fatal messages
//         log.open_log(log_name);
//         ...
//         log.warning(message::unused_state, name);
//     });
//     log.finish(input_name);
//     return log.exit_status();
#pragma once

#include "lib/files/output.hpp"
#include "lib/support/banner.hpp"
#include "lib/support/catalogue.hpp"
#include "lib/support/data_files.hpp"
#include "lib/support/message_check.hpp"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <type_traits>
#include <vector>

namespace zolt::support {

enum class severity {
    note,           ///< not counted
    error,          ///< counted; the run goes on
    warning,        ///< counted; the run goes on
    fatal,          ///< counted as an error; the run stops
    system_error,   ///< not counted; the run stops
    system_warning, ///< counted as a warning; the run stops
};

enum class run_status { clean, errors, warnings, stopped };

/// The texts that need no message file. Looking one up applies its own severity besides the caller's.
enum class builtin {
    cannot_open_message_file = 0,   ///< Z3
    out_of_memory = 5,              ///< Z6
    block_too_large = 6,            ///< Z7
    cannot_close_message_file = 10, ///< Z4
    unknown_message = 20,           ///< Z5
    cannot_open_log = 40,           ///< Z1
    cannot_close_log = 50,          ///< Z2
    processed = 60,
    terminated = 70,
    memory_used = 80,
    internal_error = 90, ///< Z9
};

/// Thrown by a fatal message; caught by `reporter::guard`. It is no `std::exception`, so nothing catches it by chance.
struct run_stopped {};
/// Thrown by `reporter::abandon`; caught by whoever wants to go on with the next statement.
struct step_abandoned {};

enum class missing_message_file {
    ends_run,        ///< the constructor throws `missing_data_file`
    reported_in_log, ///< `open_log` reports system error Z3
};

enum class memory_figure { peak, requested };

/// What differs between the programs that report through text messages.
struct program_profile {
    std::string_view name; ///< in the banner and the summary
    std::string_view message_file;
    data_search search = data_search::installation;
    missing_message_file when_missing = missing_message_file::ends_run;
    banner_form banner = banner_form::standard;
    memory_figure memory = memory_figure::peak;
    std::string_view after_summary = {}; ///< what ends the log after the counts
};

/// A message with its texts, checked as compiled, to be issued later. Two are equal when they would say the same.
class held_message {
public:
    template <typename... Texts>
    held_message(message_for<Texts...> id, const Texts&... texts) : number_(id.number), texts_{std::string(texts)...} {
        static_assert(((kind_of<Texts> == 's') && ...), "a held message keeps texts only");
    }

    int number() const { return number_; }
    friend bool operator==(const held_message&, const held_message&) = default;

private:
    friend class reporter;

    int number_;
    std::vector<std::string> texts_;
};

class reporter {
public:
    /// Reads the message file. Messages go to `console` until a log is opened.
    reporter(const program_profile& profile, std::ostream& console);

    /// Creates the log, or keeps the console when `path` is empty, and writes the banner. The caller has made sure
    /// that `path` is none of the run's other files.
    void open_log(const std::string& path = {});

    /// Runs `work`, and tells whether it ran to its end. A fatal message ends it; so does an exhausted heap or a
    /// broken invariant, each with its system error.
    bool guard(const std::function<void()>& work);

    /// Counts and writes a message. Stops the run when it is, or has been, fatal.
    template <typename... Values>
    void issue(severity level, message_for<Values...> id, const Values&... values) {
        issue_number(level, id.number, argument_list{values...});
    }

    void issue(severity level, const held_message& message);

    template <typename... Values>
    void note(message_for<Values...> id, const Values&... values) {
        issue_number(severity::note, id.number, argument_list{values...});
    }
    template <typename... Values>
    void warning(message_for<Values...> id, const Values&... values) {
        issue_number(severity::warning, id.number, argument_list{values...});
    }
    template <typename... Values>
    void error(message_for<Values...> id, const Values&... values) {
        issue_number(severity::error, id.number, argument_list{values...});
    }
    /// An error that also gives up the current step, by throwing `step_abandoned`.
    template <typename... Values>
    [[noreturn]] void abandon(message_for<Values...> id, const Values&... values) {
        issue_number(severity::error, id.number, argument_list{values...});
        throw step_abandoned{};
    }
    template <typename... Values>
    [[noreturn]] void fatal(message_for<Values...> id, const Values&... values) {
        issue_number(severity::fatal, id.number, argument_list{values...});
        throw run_stopped{};
    }

    /// Writes a message where the log stands, uncounted. Unlike `note` it also works after a fatal message.
    template <typename... Values>
    void print(message_for<Values...> id, const Values&... values) {
        write(checked_text(id.number, argument_list{values...}));
    }
    /// A message's text, not written.
    template <typename... Values>
    std::string text(message_for<Values...> id, const Values&... values) {
        return checked_text(id.number, argument_list{values...});
    }

    /// Counts as a message of that severity would, without writing or stopping.
    void count(severity level);
    /// Writes to the log as it stands.
    void write(std::string_view text);

    void progress_dot();
    void end_progress_line();

    /// Writes the memory figure and the counts.
    void summary(std::string_view file_name);
    /// For a run that has succeeded so far, and whose results are ready to replace the files: writes `announce`, which
    /// tells of the results as if they were in place, and the summary to the log file, and makes sure that the file
    /// holds them, before anything is replaced. A log that cannot be written to its end is system error Z2, on the
    /// console, which stops the run by throwing `run_stopped`: so the results are left unwritten, as after any error.
    /// When a result then cannot be put in place, the messages that say so take the place of both in the log, and
    /// `finish` writes the summary after them. Without a log file nothing is written ahead, and false is returned.
    bool end_log_ahead_of_results(std::string_view file_name, const std::function<void()>& announce = {});
    /// The same for a program that ends its log in words of its own, which `ending` writes.
    bool end_log_ahead_of_results(const std::function<void()>& ending);
    /// Once the results are in place: whether the log's ending was written ahead and still stands. When the run failed
    /// after it, it is taken back, and false tells the caller to write the ending that the run has now.
    bool ending_stands();
    /// Closes a log file; a failure is system error Z2, on the console. Never throws.
    void close_log();
    /// `summary`, unless the summary written ahead stands, then `close_log`.
    void finish(std::string_view file_name);

    int error_count() const { return errors_; }
    int warning_count() const { return warnings_; }
    run_status status() const { return status_; }
    /// Whether an error was counted or the run was stopped. No result may replace a file then.
    bool failed() const { return status_ == run_status::errors || status_ == run_status::stopped; }
    /// 1 when the run failed, else 2 after warnings, else 0.
    int exit_status() const;
    /// Whether messages go to a log file rather than to the console.
    bool has_log_file() const { return log_.has_value(); }

private:
    using argument_list = std::initializer_list<message_argument>;

    void issue_number(severity level, int number, std::span<const message_argument> values);
    std::string look_up(int number);
    std::string filled(int number, std::span<const message_argument> values);
    std::string checked_text(int number, std::span<const message_argument> values);
    void print_builtin(builtin id, argument_list values);
    void report_without_stopping(builtin id, std::string_view argument = {});
    /// Closes a log that could not be written with system error Z2, on the console.
    void lose_log();

    program_profile profile_;
    std::ostream& console_;
    std::optional<catalogue> messages_;
    std::optional<files::log_file> log_;
    int errors_ = 0;
    int warnings_ = 0;
    int progress_column_ = 0;
    run_status status_ = run_status::clean;
    bool ahead_ = false; ///< `end_log_ahead_of_results` has written the ending
};

} // namespace zolt::support
