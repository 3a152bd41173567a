// The lines that the scanner reads: those of the source, with the text of a STRING wherever its name is used.
//
// Substitution works on whole lines. The line that uses a name ends there, the lines of the text follow, and then the
// rest of the first line comes as a line of its own, in its old columns. So the listing shows what was really read,
// and a message can point into a STRING's text.
#pragma once

#include "compiler/diagnostics.hpp"
#include "lib/files/input.hpp"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zolt::compiler {

class line_feed {
public:
    /// The listing refers to the source and to the texts kept here, so both must live until it is flushed.
    line_feed(std::string_view source, diagnostics& log) : file_(source), log_(log) {}

    /// Of two definitions of one name the first holds.
    void define(const std::string& name, std::vector<std::string> lines);

    /// Moves on to the next line and records it for the listing. False at the end of the source.
    bool next_line();

    /// What is left of the current line.
    std::string_view rest() const { return line_.text.substr(offset_); }
    position here() const { return {number_, static_cast<int>(offset_) + 1, line_.file_line}; }
    void skip(std::size_t count) { offset_ += count; }

    /// Takes the word just skipped as the name of a STRING, whose text then comes next. False when it is none.
    bool substitute(const std::string& name, position at);

private:
    struct definition {
        std::vector<std::string> lines;
        bool active = false;
    };
    struct substitution {
        definition* text;
        source_line caller; ///< from just after the name
        std::size_t next = 0;
    };

    std::optional<source_line> next_substituted();
    std::optional<source_line> next_of_file();

    files::line_reader file_;
    diagnostics& log_;
    std::unordered_map<std::string, definition> definitions_;
    std::vector<substitution> open_;
    int outermost_use_ = 0; ///< the number of the line on which the open substitutions began
    source_line line_;
    std::size_t offset_ = 0;
    int number_ = 0;
};

} // namespace zolt::compiler
