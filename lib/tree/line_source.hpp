// The lower half of the reader: the lines of a tree file, and the trees that their levels make of them.
#pragma once

#include "lib/files/input.hpp"
#include "lib/tree/file_format.hpp"
#include "lib/tree/node.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace zolt::tree {

/// Stands on one line after the design line. Every fault, the end of the file included, throws `read_error`.
class line_source {
public:
    explicit line_source(files::line_reader lines);

    bool at(token kind) const { return level_ >= 0 && token_ == kind; }
    bool at(end_marker marker) const { return level_ == static_cast<int>(marker); }
    bool at_any_marker() const { return level_ < 0; }
    token current_token() const { return token_; }
    std::string_view current_text() const { return text_; }
    int line_number() const { return static_cast<int>(lines_.line_number()); }

    /// The line as a node without children, of which both fields are checked: its token must be one of the file's,
    /// and its text is checked as `take_plain_text_line` checks it.
    node take_token_line();
    /// A line whose token field may hold any number, as the header value's and a device's do. Its text, a name or a
    /// number, must hold no control character and be no longer than `longest_text`: an edit that leaves either out
    /// of the format would change the design.
    node take_plain_text_line();
    /// A line whose text may hold anything but a line end, as a header item's, which is the designer's own.
    node take_free_text_line();
    /// The blanks between the current line's token and its text, but for the first, as the file has them.
    std::string_view indent() const { return indent_; }
    void take(token kind);
    void take(end_marker marker);

    /// Takes the trees up to `marker`, and the marker. A line is a child of the last one before it that is less deep,
    /// and stands as deep as the first child of that line; the trees themselves stand as deep as the first of them.
    /// A MINIMIZE mark, whose level means nothing, is put before the next statement. `line_numbers`, if given,
    /// receives the line of each other node in pre-order, which is the order of the file.
    std::vector<node> take_trees(end_marker marker, std::vector<int>* line_numbers = nullptr);

    [[noreturn]] void refuse(std::string_view reason) const;

private:
    /// The next line that is not blank, without its leading blanks.
    std::optional<std::string_view> next_written_line();
    void advance();

    files::line_reader lines_;
    int level_ = 0;
    token token_ = token::none;
    std::string_view text_;
    std::string_view indent_;
};

} // namespace zolt::tree
