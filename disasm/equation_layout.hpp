// Sets equations in columns: the signs of all lines stand under each other, and long products are wrapped.
#pragma once

#include "disasm/design.hpp"
#include "disasm/job.hpp"

#include <utility>

namespace zolt::disasm {

class equation_layout {
public:
    equation_layout(const decoded_design& design, msgsys::MsgSys& messages) : design_(design), messages_(messages) {}

    /// The column, from 0, just before the '=' or '+' of the lines that follow.
    void align_at(std::size_t column) { column_ = column; }

    /// Begins a line with a left-hand side. `sign` holds the '=', and whatever goes around it.
    void begin(const std::string& target, std::string_view sign);
    /// Ends the line, and begins the next with an operator that holds a '+'.
    void continue_with(std::string_view sign);
    void add(std::string_view text) { text_ += text; }
    /// A product, VCC or GND. The first that reads an input without a signal is an error.
    void add(const term& product);
    void end_line() { text_ += '\n'; }

    std::string take_text() { return std::exchange(text_, {}); }

private:
    const decoded_design& design_;
    msgsys::MsgSys& messages_;
    std::string text_;
    std::size_t column_ = 0;
    bool reported_loose_fuse_ = false;
};

} // namespace zolt::disasm
