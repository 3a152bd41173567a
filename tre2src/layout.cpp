/*
 * Appends words to the page and breaks lines by the running column count. Each writer first
 * compares the count with a limit, which may end the line and pad to the indent, and only then
 * writes and advances the count.
 */
#include "tre2src/layout.hpp"

#include "lib/support/text.hpp"

namespace zolt::tre2src {
namespace {

/// No keyword or operator begins here or beyond.
constexpr int keyword_limit = 70;

int length_of(std::string_view text) {
    return static_cast<int>(text.size());
}

} // namespace

unprintable::unprintable(tree::token kind)
    : runtime_error(support::format("a node of kind %d is incomplete or out of place", static_cast<int>(kind))) {}

void line::pad() {
    if (column >= indent)
        return;
    sheet.write_blanks(indent - column);
    column = indent;
}

void line::wrap_from(int limit) {
    if (column < limit)
        return;
    end();
    pad();
}

void line::end() {
    sheet.write("\n");
    column = 0;
}

void line::blanks(int count) {
    wrap_from(line_width - count);
    sheet.write_blanks(count);
    column += count;
}

void line::keyword(std::string_view word) {
    pad();
    wrap_from(keyword_limit);
    // The stricter limit wins: a word of 14 characters wraps from column 66, one of up to 10 from
    // column 70.
    wrap_from(line_width - length_of(word));
    sheet.write(word);
    column += length_of(word);
}

void line::keyword(tree::token kind) {
    const auto word = tree::keyword_of(kind);
    if (word.empty())
        throw unprintable(kind);
    keyword(word);
}

void line::spaced(tree::token kind) {
    gap();
    keyword(kind);
    gap();
}

// Does not pad, so the caller sees to the indent. A `width` of 80 or more makes the name wrap
// wherever it stands.
void line::name(std::string_view text, int width) {
    wrap_from(line_width - width);
    sheet.write(text);
    column += length_of(text) + 1;
}

} // namespace zolt::tre2src
