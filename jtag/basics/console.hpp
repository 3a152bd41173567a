// What the operator sees and is asked, and its copy in the log.
#pragma once

#include "jtag/basics/command_line.hpp"
#include "jtag/basics/diagnostics.hpp"
#include "jtag/basics/run_files.hpp"

#include <functional>
#include <iosfwd>
#include <optional>

namespace zolt::jtag {

struct terminal {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    /// Whether a signal has asked the run to end. A question waits for no answer after that.
    std::function<bool()> signalled = [] { return false; };
};

/// How a text sits among the lines.
enum class framing {
    continues,  ///< goes on where the last text stopped
    starts,     ///< starts a line and leaves it open
    counter,    ///< writes over the open line, and is not logged
    stands,     ///< starts a line and ends it
    ends,       ///< goes on and ends the line
    overwrites, ///< writes over the open line and ends it
};

/// The operator chose to stop rather than lose a file.
struct exit_requested {};

class console {
public:
    console(terminal streams, debug_bits debug, held_log& log) : streams_(streams), debug_(debug), log_(log) {}

    /// A normal line, which -z 512 keeps off the screen.
    void say(std::string_view text, framing how);
    /// A line that only -z 1 brings to the screen.
    void detail(std::string_view text, framing how);
    /// Text for the screen alone, as it stands.
    void show(std::string_view text);

    void report(const diagnostic& finding);
    void note(std::string text) { report({severity::note, std::move(text)}); }
    void warn(std::string text) { report({severity::warning, std::move(text)}); }

    int warning_count() const { return warning_count_; }
    void reset_warning_count() { warning_count_ = 0; }

    /// Asks before an existing file is replaced, and throws `exit_requested` on a refusal or the end of input.
    void confirm_overwrite(const std::string& path);
    /// The end of input is a no.
    bool confirm(const std::string& question);

    /// A question is asked this often before the lack of a usable answer counts as a no, and an answer is cut after so
    /// many characters, so that no input, however long, keeps the run asking.
    static constexpr int questions_asked = 3;
    static constexpr std::size_t longest_answer = 80;

    /// Ends an open line on the screen.
    void finish_line();

    /// From now on what is for the screen waits, while the log has it at once: for an ending that holds only once the
    /// run's results are in place.
    void hold_screen() { holding_ = true; }
    /// What waited, which the screen then has only when it is shown.
    std::string stop_holding();

private:
    void print(std::string_view text, framing how, bool on_screen);
    bool ask(const std::string& question, char yes, char no);
    std::optional<std::string> read_answer();

    terminal streams_;
    debug_bits debug_;
    held_log& log_;
    int warning_count_ = 0;
    bool line_open_ = false;
    bool holding_ = false;
    std::string held_;
};

} // namespace zolt::jtag
