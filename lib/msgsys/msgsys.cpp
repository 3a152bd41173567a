/*
 * Looks up numbered messages, counts them and sends them to where output currently goes. Messages
 * from the file and built-in ones meet in write_message, which lays them out and hands them to
 * write_raw. That prefers the log file, then a chosen stream, and otherwise holds the text until a
 * destination is opened. The first fatal message throws fatal_stop; later ones are only written.
 */
#include "lib/msgsys/msgsys.hpp"

#include "lib/files/input.hpp"
#include "lib/msgsys/layout.hpp"
#include "lib/support/program.hpp"
#include "lib/support/text.hpp"

#include <utility>

namespace zolt::msgsys {

/// A failure of the message system itself, which must be reported without a message file.
struct builtin_message {
    int number;
    severity level;
    std::string_view text;
};

namespace {

constexpr char builtin_prefix = 'S';

constexpr builtin_message file_already_open{1, severity::error, "Input message file already open"};
// The tab is the insertion point, where lay_out puts the path or the reason.
constexpr builtin_message cannot_open_file{2, severity::fatal, "Cannot open input message file\t"};
constexpr builtin_message invalid_format{3, severity::fatal, "Input message file\thas invalid format"};
constexpr builtin_message log_already_open{5, severity::error, "Logfile already opened"};
constexpr builtin_message cannot_open_log{6, severity::fatal, "Unable to open specified logfile\t"};
constexpr builtin_message file_read_error{8, severity::fatal, "Read error on input message file\t"};
constexpr builtin_message record_read_error{9, severity::fatal, "Read error for message #\t"};
constexpr builtin_message no_file_open{10, severity::fatal, "No input message file open"};
constexpr builtin_message invalid_number{11, severity::fatal, "Invalid message number:\t"};
constexpr builtin_message internal_error{14, severity::fatal, "Internal error, aborting"};

// Built-in error 1 gets "|> ERROR S1 - ". The level must not exceed plain, or the index would run
// past the words; issue_from_file checks this for levels from the file.
std::string header_of(severity level, char prefix, int number) {
    constexpr const char* words[] = {"MESSAGE", "INFO", "WARNING", "ERROR", "FATAL"};
    return level == severity::plain ? ""
                                    : support::format("|> %s %c%d - ", words[static_cast<int>(level)], prefix, number);
}

} // namespace

MsgSys::MsgSys(std::ostream& console, std::ostream& errors) : console_(console), error_stream_(errors) {}

MsgSys::~MsgSys() {
    // Text is still held here if no destination was ever opened, or if messages came after
    // close_log.
    error_stream_ << held_;
}

void MsgSys::open_message_file(const std::string& path, char prefix) {
    // A second file is refused and the first stays in use.
    if (index_)
        return issue_builtin(file_already_open);
    std::optional<std::string> bytes;
    try {
        // Each failure below returns with index_ unset. That matters after an earlier fatal stop,
        // when issue_builtin comes back instead of throwing.
        bytes = files::read_file(path, files::named_by::program); // the installation's, as the program found it
    } catch (const files::planted_input& refused) {
        return issue_builtin(cannot_open_file, {refused.what()});
    }
    if (!bytes)
        return issue_builtin(cannot_open_file, {path});
    auto parsed = parse_message_file(*bytes);
    if (const auto* fault = std::get_if<file_fault>(&parsed))
        return issue_builtin(*fault == file_fault::wrong_magic ? invalid_format : file_read_error, {path});
    index_ = std::move(std::get<message_index>(parsed));
    prefix_ = prefix;
}

void MsgSys::open_log(const std::string& path) {
    if (stream_ || log_)
        return issue_builtin(log_already_open);
    if (path.empty())
        return direct_output_to(console_);
    try {
        // When this throws, log_ stays empty, so the fatal message goes with all held text to the
        // error stream.
        log_.emplace(path);
    } catch (const files::planted_output& refused) {
        return issue_builtin(cannot_open_log, {refused.what()}); // with the reason, which the name alone does not show
    } catch (const files::write_error&) {
        return issue_builtin(cannot_open_log, {path});
    }
    // Puts the messages from before the opening at the head of the log.
    write_raw(std::exchange(held_, {}));
}

void MsgSys::close_log() {
    if (auto log = std::move(log_)) {
        // Moving from an optional leaves it engaged. It is emptied before close(), which may
        // throw, so that later text does not go to a closed log.
        log_.reset();
        log->close();
    }
}

bool MsgSys::end_log_ahead(const std::function<void()>& ending) {
    if (!log_ || ahead_)
        return false;
    try {
        ahead_ = true;
        log_->write_ending(ending);
        return true;
    } catch (const files::write_error&) {
        ahead_ = false;
        // The log is removed before the switch to the console because write_raw would still prefer
        // it.
        auto lost = std::exchange(log_, std::nullopt);
        try {
            lost->close();
        } catch (const files::write_error&) { // NOLINT(bugprone-empty-catch): it is reported as the failure below
        }
        direct_output_to(console_);
        // The inner handler has ended by now, so this passes on the first write_error and not one
        // from close().
        throw;
    }
}

bool MsgSys::ending_stands(bool failed) {
    // Clears the mark whatever the outcome, so a second call returns false.
    if (!std::exchange(ahead_, false) || !log_)
        return false;
    log_->settle_ending(failed);
    return !failed;
}

void MsgSys::write_raw(std::string_view text) {
    if (log_)
        log_->write(text);
    else if (stream_)
        *stream_ << text;
    else
        held_ += text;
}

void MsgSys::report_abnormal_termination() {
    // Flushed first, so that the console's text comes before this line where both streams share a
    // terminal.
    console_.flush();
    error_stream_ << support::format("Abnormal program termination; status %d, code %d\n",
                                     static_cast<int>(severity::fatal), support::exit_failure);
}

void MsgSys::issue_from_file(std::optional<severity> level, int number, argument_span values) {
    if (!index_)
        return issue_builtin(no_file_open);
    const auto entry = index_->find(number);
    if (entry == index_->end())
        return issue_builtin(invalid_number, {number});
    const auto& record = entry->second;
    if (!record)
        return issue_builtin(record_read_error, {number});
    // The file's severity is an unchecked byte: a 9, for instance, ends here as internal error 14
    // and never reaches header_of.
    if (level.value_or(record->level) > severity::plain)
        return issue_builtin(internal_error);
    write_message(level.value_or(record->level), prefix_, number, record->text, values);
}

void MsgSys::issue_builtin(const builtin_message& message, argument_list values) {
    write_message(message.level, builtin_prefix, message.number, message.text, values);
}

void MsgSys::write_message(severity level, char prefix, int number, std::string_view text, argument_span values) {
    write_raw(lay_out(header_of(level, prefix, number), text, values));
    warnings_ += level == severity::warning ? 1 : 0;
    errors_ += level == severity::error ? 1 : 0;
    // The exchange runs only for a fatal message. The first finds false and goes on to throw; any
    // later one finds true and returns, which lets a program write its summary.
    if (level != severity::fatal || std::exchange(stopped_, true))
        return;
    // With no log open yet, the held messages, this one last, would otherwise wait for the
    // destructor.
    if (!stream_ && !log_)
        direct_output_to(error_stream_);
    throw fatal_stop{};
}

void MsgSys::direct_output_to(std::ostream& stream) {
    // Set before the write, or write_raw would put the text back into held_. Callers see to it
    // that log_ is empty, since it would take precedence.
    stream_ = &stream;
    write_raw(std::exchange(held_, {}));
}

} // namespace zolt::msgsys
