#include "lib/tree/line_source.hpp"

#include "lib/support/text.hpp"
#include "lib/tree/result.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <iterator>

namespace zolt::tree {
namespace {

/// The path from the roots down to the line last read. A node joins its parent once all of its lines have been read.
class open_nodes {
public:
    void close_down_to(int level) {
        while (!path_.empty() && path_.back().level >= level) {
            node finished = std::move(path_.back().tree);
            path_.pop_back();
            siblings().push_back(std::move(finished));
        }
    }

    /// Whether a line at this level stands as deep as the siblings before it. A line deleted by hand would
    /// otherwise give its children to its parent, or to a sibling of its own.
    bool fits(int level) const {
        const int depth = path_.empty() ? root_level_ : path_.back().child_level;
        return depth == no_level || depth == level;
    }

    void open(int level, node line) {
        assert(fits(level));
        (path_.empty() ? root_level_ : path_.back().child_level) = level;
        if (!path_.empty() && path_.back().tree.children.empty())
            path_.back().tree.children.reserve(2); // most operators have two operands
        path_.push_back({level, std::move(line)});
    }

    /// Whether a line opened now would be a statement. The group right under a CASE holds its labels.
    bool expects_statement() const {
        if (path_.empty())
            return true;
        const bool under_case = path_.size() > 1 && path_[path_.size() - 2].tree.token == token::case_statement;
        return path_.back().tree.token == token::statement_group && !under_case;
    }

    std::vector<node>& siblings() { return path_.empty() ? roots_ : path_.back().tree.children; }

private:
    static constexpr int no_level = -1;
    struct entry {
        int level;
        node tree;
        int child_level = no_level;
    };
    std::vector<entry> path_;
    std::vector<node> roots_;
    int root_level_ = no_level;
};

/// Decimal digits, perhaps with blanks after them, which a number's value leaves out.
bool is_decimal(std::string_view text) {
    const auto digits = support::trim(text);
    return !digits.empty() && std::ranges::all_of(digits, support::is_digit);
}

void move_all(std::vector<node>& from, std::vector<node>& to) {
    std::ranges::move(from, std::back_inserter(to));
    from.clear();
}

} // namespace

/// No program sets a locale, so `std::iscntrl` takes the C locale's: the codes below 32, and DEL.
bool holds_control_character(std::string_view text) {
    return std::ranges::any_of(text, [](unsigned char c) { return std::iscntrl(c) != 0 && c != '\t'; });
}

line_source::line_source(files::line_reader lines) : lines_(lines) {
    advance();
}

node line_source::take_token_line() {
    if (!at_any_marker() && !is_defined(token_))
        refuse("the token " + std::to_string(static_cast<int>(token_)) + " is none of the tree file's");
    // Every stage reads a number's value and no more, so "3x", "-2" or no digits at all would be read as whatever
    // each one makes of them
    if (at(token::number) && !is_decimal(text_))
        refuse("a number holds something that is no decimal digit");
    return take_plain_text_line();
}

node line_source::take_plain_text_line() {
    if (holds_control_character(text_))
        refuse("a name holds a control character");
    // A stage writes no more of a text back, and two names that begin alike would become one signal
    if (text_.size() > longest_text)
        refuse("a name or number holds more than " + std::to_string(longest_text) + " characters");
    return take_free_text_line();
}

node line_source::take_free_text_line() {
    if (at_any_marker())
        refuse("an end marker stands where a line is needed");
    node line = leaf(token_, std::string(text_));
    std::ranges::replace(line.text, '\t', ' ');
    advance();
    return line;
}

void line_source::take(token kind) {
    if (!at(kind))
        refuse("a part is missing or out of order");
    advance();
}

void line_source::take(end_marker marker) {
    if (!at(marker) || static_cast<int>(token_) != level_)
        refuse("a part is out of order, or its end marker is missing");
    if (marker != end_marker::design)
        advance();
    else if (next_written_line())
        refuse("a line follows the end of the design");
}

std::vector<node> line_source::take_trees(end_marker marker, std::vector<int>* line_numbers) {
    open_nodes open;
    std::vector<node> marks;
    while (!at_any_marker()) {
        const int level = level_;
        if (is_minimize_mark(token_) && marker == end_marker::equations) {
            marks.push_back(take_token_line());
            continue;
        }
        if (token_ == token::else_keyword)
            refuse("an ELSE stands alone; in a tree it is known only by its place in an IF");
        open.close_down_to(level);
        if (!marks.empty() && open.expects_statement())
            move_all(marks, open.siblings());
        if (!open.fits(level))
            refuse("this line stands at another depth than the lines beside it: one above it may be missing");
        if (line_numbers)
            line_numbers->push_back(line_number());
        open.open(level, take_token_line());
    }
    take(marker);
    open.close_down_to(0);
    move_all(marks, open.siblings());
    return std::move(open.siblings());
}

void line_source::refuse(std::string_view reason) const {
    throw read_error(result::unusable, "line " + std::to_string(lines_.line_number()) + ": " + std::string(reason));
}

std::optional<std::string_view> line_source::next_written_line() {
    while (const auto line = lines_.next())
        if (const auto rest = support::trim_left(line->text); !rest.empty())
            return rest;
    return std::nullopt;
}

void line_source::advance() {
    const auto next = next_written_line();
    if (!next)
        refuse("the tree is cut short");
    std::string_view rest = *next;
    const auto level = support::parse_number<std::int16_t>(support::take_word(rest));
    const auto code = support::parse_number<std::int16_t>(support::take_word(rest));
    if (!level || !code)
        refuse("a line must begin with a level and a token");
    level_ = *level;
    token_ = token{*code};
    text_ = support::trim_left(rest);
    indent_ = rest.substr(0, rest.size() - text_.size());
    if (!indent_.empty())
        indent_.remove_prefix(1);
}

} // namespace zolt::tree
