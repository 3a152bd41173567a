// Errors and warnings, and the listing in which they appear.
//
// Checks find a statement's faults in whatever order suits them. So a message that has a place in the source waits in
// a queue, sorted by that place, and is printed under its line when the listing gets there. Messages about the design
// as a whole are printed at once.
#pragma once

#include "compiler/message_texts.hpp"
#include "compiler/position.hpp"
#include "compiler/transcript.hpp"

#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zolt::compiler {

/// Thrown by a fatal message, after it was printed.
struct compilation_stopped {};

/// A line as the scanner reads it. The use of a STRING splits a line: what follows the name is read as a new one.
struct source_line {
    std::string_view text; ///< must stay valid until the line is listed
    std::size_t start = 0; ///< the characters before this were read as an earlier line
    int file_line = 0;     ///< for the text of a STRING, the line that uses it
    std::size_t depth = 0; ///< how many STRINGs are being substituted
};

class diagnostics {
public:
    diagnostics(const message_texts& texts, transcript& out) : texts_(texts), out_(out) {}

    /// A message without a value, and one with a name at its "%S".
    using plain = support::checked_message<>;
    using naming = support::checked_message<std::string_view>;

    // Queued. One at a token that a repair made up would only echo the syntax error, and is dropped.
    void error(plain what, position at);
    void error(naming what, position at, std::string_view argument);
    void warning(plain what, position at);
    void warning(naming what, position at, std::string_view argument);
    /// An error with a second line, which tells how the parser went on.
    void syntax_error(naming what, position at, std::string_view token, naming repair, std::string_view subject);

    // Printed at once.
    void error_now(plain what);
    void error_now(naming what, std::string_view argument);
    void warning_now(plain what);
    void warning_now(naming what, std::string_view argument);
    void note_now(naming what, std::string_view argument);
    /// A warning whose text runs over several messages.
    void long_warning_now(std::span<const support::message_taking<"">> lines);

    /// Prints all that waits and then the message, and throws `compilation_stopped`.
    [[noreturn]] void fatal(plain what);
    [[noreturn]] void fatal(naming what, std::string_view argument);

    bool failed() const { return errors_ > 0; }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

    /// Gives the line its number, which is the `line` of the positions in it.
    int record_line(const source_line& line);
    /// Ends the line last recorded where the name of a STRING begins.
    void cut_last_line(std::size_t length);

    /// Lists the lines before this one with their messages. The line itself may yet get more.
    void list_before(int line);
    /// Lists all lines, and prints the messages that came too late for theirs.
    void flush();

private:
    struct queued {
        support::message_taking<""> severity;
        position at;
        std::string text;
    };

    void queue_error(position at, std::string text);
    void queue_warning(position at, std::string text);
    void queue(queued entry);
    void print_now(const std::string& text);
    void print_first_queued();

    const message_texts& texts_;
    transcript& out_;
    std::multimap<std::pair<int, int>, queued> queue_; ///< by line and column
    std::deque<source_line> lines_;
    int listed_ = 0;
    int errors_ = 0;
    int warnings_ = 0;
};

} // namespace zolt::compiler
