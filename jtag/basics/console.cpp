/*
 * Frames each message once and passes it to the screen and the log, so the log also gets lines
 * that the debug bits keep off the screen. Screen text goes through show, which tracks whether a
 * line is open and can hold text back. Questions go directly to the error stream and are not
 * logged.
 */
#include "jtag/basics/console.hpp"

#include "lib/files/path.hpp"
#include "lib/support/text.hpp"

#include <istream>
#include <ostream>
#include <utility>

namespace zolt::jtag {
namespace {

struct frame {
    std::string_view before;
    std::string_view after;
};

constexpr std::string_view to_line_start = "\r";

frame frame_of(framing how) {
    switch (how) {
    case framing::starts: return {"\n", ""};
    case framing::counter: return {to_line_start, ""};
    case framing::stands: return {"\n", "\n"};
    case framing::ends: return {"", "\n"};
    case framing::overwrites: return {to_line_start, "\n"};
    case framing::continues: break;
    }
    return {};
}

std::string prefix_of(severity level) {
    switch (level) {
    case severity::error: return "Error  : ";
    case severity::warning: return "Warning: ";
    case severity::note: return "Note   : ";
    case severity::plain: break;
    }
    return {};
}

} // namespace

void console::say(std::string_view text, framing how) {
    print(text, how, !debug_.has(debug::quiet));
}

void console::detail(std::string_view text, framing how) {
    print(text, how, debug_.has(debug::details));
}

void console::print(std::string_view text, framing how, bool on_screen) {
    const auto [before, after] = frame_of(how);
    const auto line = std::string(before).append(text).append(after);
    if (on_screen)
        show(line);
    // The log gets no carriage return: an overwriting "\rdone\n" is logged as "done\n".
    if (how != framing::counter)
        log_.write(std::string_view(line).substr(before == to_line_start ? before.size() : 0));
}

void console::show(std::string_view text) {
    if (text.empty())
        return;
    // Returns before line_open_ is touched, because that flag tells what the screen really shows.
    if (holding_) {
        held_.append(text);
        return;
    }
    streams_.out << text << std::flush;
    line_open_ = text.back() != '\n';
}

void console::report(const diagnostic& finding) {
    if (finding.level == severity::warning)
        ++warning_count_;
    // Findings reach the screen even when quiet is set.
    print(prefix_of(finding.level) + finding.text + finding.context, framing::starts, true);
}

void console::confirm_overwrite(const std::string& path) {
    if (files::exists(path) && !ask("[" + path + "] exists; Overwrite or Exit (o/e)? ", 'O', 'E'))
        throw exit_requested{};
}

bool console::confirm(const std::string& question) {
    return ask(question, 'Y', 'N');
}

/// An interrupt ends the run here as anywhere else: with nothing overwritten, and with status 1.
bool console::ask(const std::string& question, char yes, char no) {
    finish_line();
    for (int asked = 0; asked < questions_asked; ++asked) {
        streams_.err << question << std::flush;
        const auto answer = read_answer();
        // Tested before the answer, since read_answer also returns nothing when a signal cuts it
        // short, and that must not pass for the end of input.
        if (streams_.signalled()) {
            streams_.err << '\n';
            warn("Program interrupted");
            throw exit_requested{};
        }
        if (!answer)
            break;
        // An empty line becomes '\n', which matches neither letter, so the question is asked
        // again.
        const char letter = support::to_upper(answer->empty() ? '\n' : answer->front());
        if (letter == yes || letter == no)
            return letter == yes;
    }
    streams_.err << '\n';
    return false;
}

/// What follows the first `longest_answer` characters of a line is read as the next answer.
std::optional<std::string> console::read_answer() {
    std::string answer;
    char c = 0;
    // The length is tested before get, so the character after the eightieth stays in the stream.
    while (answer.size() < longest_answer && !streams_.signalled() && streams_.in.get(c) && c != '\n')
        answer += c;
    // A newline in c tells an empty line from the end of input. Text that ends without a newline
    // still counts as an answer.
    if (answer.empty() && c != '\n')
        return std::nullopt;
    return answer;
}

std::string console::stop_holding() {
    holding_ = false;
    return std::exchange(held_, {});
}

void console::finish_line() {
    if (line_open_)
        show("\n");
}

} // namespace zolt::jtag
