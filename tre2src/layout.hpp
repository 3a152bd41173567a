// Where lines break. Every word goes out through a `line`, which counts columns and wraps by fixed rules.
//
// The count is not the true column: a name counts one more than it writes, and the margins of statements are not
// counted at all. It decides the layout all the same, and people compare converted sources from run to run, so it
// must not be corrected.
#pragma once

#include "lib/tree/token.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace zolt::tre2src {

constexpr int line_width = 80;
/// The margin of a statement, and what each level of nesting adds to it.
constexpr int margin_step = 5;

/// The tree holds something for which the design language has no words.
class unprintable : public std::runtime_error {
public:
    using runtime_error::runtime_error;
    explicit unprintable(tree::token kind);
};

/// The source written so far, and what carries over from one statement to the next.
struct page {
    std::string text;
    int continuation_column = 0; ///< where the further terms of a sum begin, each on a new line
    // While any of these is set, a sum wraps only when the line is full.
    bool in_heading = false;     ///< of an IF, a CASE or a loop
    bool in_parentheses = false; ///< a flag and no depth: any closing parenthesis clears it
    bool in_index = false;       ///< where a sum is arithmetic, and never wraps before its terms

    void write(std::string_view words) { text += words; }
    void write_blanks(int count) { text.append(static_cast<std::size_t>(count), ' '); }
};

/// One statement being written, over however many lines it takes.
struct line {
    page& sheet;
    int column = 0;
    int indent = 0; ///< where wrapped lines begin

    /// Moves to the indent if the line is short of it.
    void pad();
    /// Wraps if the count has reached `limit`.
    void wrap_from(int limit);
    /// Begins a new line without an indent.
    void end();
    /// Makes wrapped lines begin where the line now stands.
    void hang() { indent = column; }

    void blanks(int count);
    /// The two blanks that part most words.
    void gap() { blanks(2); }

    void keyword(std::string_view word);
    /// Throws `unprintable` for a token without a keyword.
    void keyword(tree::token kind);
    /// A keyword between gaps.
    void spaced(tree::token kind);

    /// A name or a prefix, which moves to a new line unless `width` more columns fit. It counts one column too many.
    void name(std::string_view text, int width);
};

} // namespace zolt::tre2src
