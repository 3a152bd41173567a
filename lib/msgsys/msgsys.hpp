// Numbered messages from the binary message file, which gives each its text and its severity.
//
//     MsgSys messages(console);
//     try {
//         messages.open_message_file(support::data_file_path(message_file_name));
//         messages.open_log();
//         messages.issue(message::unknown_field, letter);
//     } catch (const fatal_stop&) {
//         messages.report_abnormal_termination();   // or the program's own closing words
//         return support::exit_failure;
//     }
#pragma once

#include "lib/files/output.hpp"
#include "lib/msgsys/message_file.hpp"
#include "lib/support/reporter.hpp"

#include <functional>
#include <iostream>

namespace zolt::msgsys {

/// Thrown once a FATAL message is written. It is no `std::exception`, so nothing catches it by chance.
struct fatal_stop {};

struct builtin_message;

class MsgSys {
public:
    /// Messages are held until a log is opened. A fatal stop before that sends them to `errors`.
    explicit MsgSys(std::ostream& console, std::ostream& errors = std::cerr);
    MsgSys(const MsgSys&) = delete;
    MsgSys& operator=(const MsgSys&) = delete;
    ~MsgSys();

    /// A missing or damaged file is fatal. `prefix` stands before the numbers of its messages.
    void open_message_file(const std::string& path, char prefix = 'z');

    /// Creates the log, or takes the console when `path` is empty; a failure is fatal. The caller has made sure that
    /// `path` is none of the run's other files.
    void open_log(const std::string& path = {});

    /// Throws `files::write_error` when some of the log could not be written.
    void close_log();
    /// For a run whose results are ready to replace the files: writes `ending` to the log file and makes sure that
    /// the file holds all of the log, before anything is replaced. When it does not, the log is given up for the
    /// console and `files::write_error` is thrown. False without a log file, where the ending follows the results.
    bool end_log_ahead(const std::function<void()>& ending);
    /// Once the results are in place: whether the ending written ahead stands. After a failure since, it is taken
    /// out of the log, and the messages that came after it stay, for the caller to follow with its ending.
    bool ending_stands(bool failed);

    /// Writes a message with the severity that the file gives it. After a fatal stop, messages no longer stop the run,
    /// so that a program can write its summary.
    template <typename... Values>
    void issue(support::message_for<Values...> id, const Values&... values) {
        issue_from_file(std::nullopt, id.number, argument_list{values...});
    }
    /// The same with a severity of the caller's.
    template <typename... Values>
    void issue_as(severity level, support::message_for<Values...> id, const Values&... values) {
        issue_from_file(level, id.number, argument_list{values...});
    }
    template <typename... Values>
    [[noreturn]] void fatal(support::message_for<Values...> id, const Values&... values) {
        issue_from_file(severity::fatal, id.number, argument_list{values...});
        throw fatal_stop{};
    }

    /// Writes to the log as it stands.
    void write_raw(std::string_view text);

    /// The last line after a fatal stop, for a program that has no closing words of its own.
    void report_abnormal_termination();

    int error_count() const { return errors_; }
    int warning_count() const { return warnings_; }

private:
    using argument_list = std::initializer_list<support::message_argument>;
    using argument_span = std::span<const support::message_argument>;

    void issue_from_file(std::optional<severity> level, int number, argument_span values);
    void issue_builtin(const builtin_message& message, argument_list values = {});
    void write_message(severity level, char prefix, int number, std::string_view text, argument_span values);
    void direct_output_to(std::ostream& stream);

    std::ostream& console_;
    std::ostream& error_stream_;
    std::ostream* stream_ = nullptr;
    std::optional<files::log_file> log_;
    std::string held_;
    std::optional<message_index> index_;
    char prefix_ = 'z';
    int errors_ = 0;
    int warnings_ = 0;
    bool stopped_ = false;
    bool ahead_ = false; ///< an ending was written ahead of the results
};

} // namespace zolt::msgsys
